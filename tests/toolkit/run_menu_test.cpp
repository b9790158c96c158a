// Tests of the Run menu: its bar, its commands and the graphics window's input.
#include "platform/core/input.h"
#include "platform/core/message_queue.h"
#include "platform/drawing/system_look.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_layout.h"
#include "platform/ui/menu_loop.h"
#include "support/toolkit_fixture.h"
#include "toolkit/kavro.h"
#include "toolkit/state.h"

using kavro::state;
using test_support::AwaitedEvent;

namespace {

// Each test starts with the windows open and logging off.
class RunMenuTest : public test_support::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        open_toolkit();
        KAVRO_logging(0);
    }
    // A key-down as the platform hands it to the graphics window.
    void key_down(int key) { platform::send_message(state.graphics_window, platform::MSG_KEY_DOWN, key, 0); }
    // Tests read the toolkit state right after these calls, so a sent message must be handled
    // before send_message returns.
    void key_up(int key) { platform::send_message(state.graphics_window, platform::MSG_KEY_UP, key, 0); }
    // The command is taken on the letter's key-down while Ctrl is held; the letter is never
    // released.
    void ctrl(int key) {
        key_down(platform::KEY_CONTROL);
        key_down(key);
        key_up(platform::KEY_CONTROL);
    }
};

}  // namespace

using MenuBar = test_support::ToolkitTest;

// This fixture does not turn logging off, so the Logging entry is expected to start checked.
TEST_F(MenuBar, HoldsTheRunPopupWithItsEntriesInOrder) {
    open_toolkit();
    platform::MenuEntry bar_entry;
    // Position 0 of the window's menu bar is the Run popup.
    ASSERT_TRUE(platform::menu_entry(platform::get_menu(state.graphics_window), 0, bar_entry));
    EXPECT_EQ(bar_entry.text, "&Run");
    EXPECT_EQ(bar_entry.popup, state.run_menu);
    // An identifier of 0 marks a separator; a null text means any non-empty text is accepted.
    struct Expected {
        unsigned identifier;
        const char* text;  // null: separator
        bool grayed;
    };
    const Expected expected[] = {
        {1, "&Animate\tCtrl+A", false},
        {2, "&Halt animation\tCtrl+H", false},
        {3, "Advance one &frame\tCtrl+F", false},
        {0, nullptr, false},
        {4, "&Logging\tCtrl+L", false},
        {0, nullptr, false},
        {5, "&Record Script\tCtrl+R", false},
        {6, "&Playback Script\tCtrl+P", false},
        {7, "Play &One Script\tCtrl+O", false},
        {0, nullptr, false},
        {8, "&Quit\tCtrl+Q", false},
        {0, nullptr, false},
        {9, "KAVRO v2.2 July 1997", true},
        {9, nullptr, true},
        {9, nullptr, true},
        {9, nullptr, true},
    };
    // Sixteen entries, separators included.
    ASSERT_EQ(platform::menu_entry_count(state.run_menu), 16);
    for (int i = 0; i < 16; ++i) {
        platform::MenuEntry entry;
        ASSERT_TRUE(platform::menu_entry(state.run_menu, i, entry));
        const Expected& e = expected[i];
        bool separator = e.identifier == 0;
        // Positions in failure messages are counted from 1.
        EXPECT_EQ((entry.flags & platform::MENU_SEPARATOR) != 0, separator) << "position " << i + 1;
        if (separator) continue;
        EXPECT_EQ(entry.identifier, e.identifier) << "position " << i + 1;
        if (e.text)
            EXPECT_EQ(entry.text, e.text);
        else
            EXPECT_FALSE(entry.text.empty()) << "contact line at position " << i + 1;
        EXPECT_EQ((entry.flags & platform::MENU_GRAYED) != 0, e.grayed) << "position " << i + 1;
        // Only the Logging entry, identifier 4, is checked.
        EXPECT_EQ((entry.flags & platform::MENU_CHECKED) != 0, e.identifier == 4) << "position " << i + 1;
    }
}

using Commands = RunMenuTest;

TEST_F(Commands, CtrlLettersActWhateverTheCaseOfTheReportedKey) {
    for (int key : {'A', 'a'}) {
        state.running = 0;
        ctrl(key);
        // The reported key may come in either case, and both start the animation.
        EXPECT_EQ(state.running, 1) << static_cast<char>(key);
    }
    for (int key : {'H', 'h'}) {
        state.running = 1;
        ctrl(key);
        EXPECT_EQ(state.running, 0) << static_cast<char>(key);
    }
    // ctrl() released Ctrl, so a plain 'a' leaves running at 0 from the loop above.
    key_down('a');
    EXPECT_EQ(state.running, 0) << "a letter without Ctrl is no command";
}

TEST_F(Commands, CtrlWithAFunctionKeyRunsNoCommand) {
    // F1 to F3 share their codes with the lower-case p, q and r.
    state.running = 1;
    // Ctrl with each of F1 to F12 must start no command, even for the keys whose codes match
    // letters.
    for (int key = platform::KEY_F1; key <= platform::KEY_F12; ++key) ctrl(key);
    // None of the script or step flags may have been set.
    EXPECT_EQ(state.playing | state.recording | state.play_one | state.single_step, 0);
    EXPECT_EQ(state.running, 1);
    platform::Message message;
    bool quit_posted = false;
    // Posted messages come first; timers and paints after them may repeat.
    while (platform::has_pending_messages() && platform::peek_message(message, false))
        quit_posted |= message.message == platform::MSG_QUIT;
    // Ctrl+F2 must not post a quit message.
    EXPECT_FALSE(quit_posted) << "Ctrl+F2 posted a quit";
}

TEST_F(Commands, AnimationCommandsMoveOnlyTheirFlags) {
    // single_step starts at 1 so the test shows which commands change it.
    state.single_step = 1;
    ctrl('A');
    EXPECT_EQ(state.running, 1);
    EXPECT_EQ(state.single_step, 1);
    // Advance one frame stops the animation and leaves single_step as it was.
    ctrl('F');
    EXPECT_EQ(state.running, 0);
    EXPECT_EQ(state.single_step, 1);
    ctrl('H');
    EXPECT_EQ(state.single_step, 1);
    state.running = 1;
    ctrl('O');
    EXPECT_EQ(state.play_one, 1);
    // Play One turns off both running and single_step.
    EXPECT_EQ(state.running | state.single_step, 0);
    // None of these entries is checked after the commands.
    for (unsigned identifier : {1u, 2u, 3u, 7u, 8u}) EXPECT_FALSE(menu_checked(identifier)) << identifier;
}

TEST_F(Commands, LoggingFromTheMenuTogglesItsMarkButNotTheTextWindow) {
    // The text window is hidden first, so the test can show that the Logging command does not show
    // it again.
    KAVRO_show_text(0);
    platform::inject_menu_choice(state.graphics_window, kavro::CMD_LOGGING);
    // settle() processes the queued menu choice before the state is read.
    settle();
    EXPECT_EQ(state.logging, 1);
    EXPECT_TRUE(menu_checked(kavro::CMD_LOGGING));
    EXPECT_FALSE(platform::is_visible(state.text_window));
    ctrl('L');
    EXPECT_EQ(state.logging, 0);
    EXPECT_FALSE(menu_checked(kavro::CMD_LOGGING));
}

// Ctrl stays down while R goes down twice without a key-up; each key-down, repeats included,
// toggles recording.
TEST_F(Commands, EveryRepeatedKeyDownTogglesRecording) {
    key_down(platform::KEY_CONTROL);
    key_down('R');
    EXPECT_EQ(state.recording, 1);
    EXPECT_TRUE(menu_checked(kavro::CMD_RECORD));
    key_down('R');
    EXPECT_EQ(state.recording, 0);
    EXPECT_FALSE(menu_checked(kavro::CMD_RECORD));
    // Nothing was recorded between the two toggles, so no script file was opened.
    EXPECT_EQ(state.script_file, nullptr) << "an empty recording opens no file";
}

TEST_F(Commands, PlaybackHaltsTheAnimationAndStoppingItDoesNotRestart) {
    // The animation runs before playback starts.
    KAVRO_animate(2);
    ctrl('P');
    EXPECT_EQ(state.playing, 1);
    EXPECT_EQ(state.running, 0);
    EXPECT_TRUE(menu_checked(kavro::CMD_PLAYBACK));
    ctrl('P');
    EXPECT_EQ(state.playing, 0);
    // Stopping playback leaves the animation halted.
    EXPECT_EQ(state.running, 0);
    EXPECT_FALSE(menu_checked(kavro::CMD_PLAYBACK));
}

TEST_F(Commands, OtherKeysAndCommandValuesDoNothing) {
    key_down(platform::KEY_CONTROL);
    key_down('B');
    key_down(platform::KEY_F10);
    // The grayed About identifier, 0 and 200 all send commands that must change nothing.
    platform::send_message(state.graphics_window, platform::MSG_COMMAND, kavro::CMD_ABOUT, 0);
    platform::send_message(state.graphics_window, platform::MSG_COMMAND, 0, 0);
    platform::send_message(state.graphics_window, platform::MSG_COMMAND, 200, 0);
    EXPECT_EQ(state.running | state.single_step | state.recording | state.playing | state.play_one, 0);
    EXPECT_EQ(state.logging, 0);
    // Choosing a grayed entry is refused.
    EXPECT_FALSE(platform::choose_menu_command(state.graphics_window, kavro::CMD_ABOUT)) << "grayed";
}

using GraphicsWindowInput = RunMenuTest;

TEST_F(GraphicsWindowInput, TypedLetterIsItsCharacterCode) {
    platform::inject_text("a");
    AwaitedEvent event = await_event();
    EXPECT_EQ(event.kind, KAVRO_KBD);
    // A typed 'a' reports its character code, 97, with x and y left at 0.
    EXPECT_EQ(event.key, 97);
    EXPECT_EQ(event.x | event.y, 0);
}

TEST_F(GraphicsWindowInput, CharactersWhileCtrlIsHeldAreIgnored) {
    key_down(platform::KEY_CONTROL);
    // The pending event is cleared so any new event would show.
    state.pending.kind = kavro::NO_EVENT;
    platform::send_message(state.graphics_window, platform::MSG_CHARACTER, 'x', 0);
    EXPECT_EQ(state.pending.kind, kavro::NO_EVENT);
    key_up(platform::KEY_CONTROL);
    // A character code above 255 is sent to check which bits are kept.
    platform::send_message(state.graphics_window, platform::MSG_CHARACTER, 0x1E9, 0);
    EXPECT_EQ(state.pending.kind, KAVRO_KBD);
    EXPECT_EQ(static_cast<unsigned char>(state.pending.key), 0xE9) << "the low 8 bits";
}

TEST_F(GraphicsWindowInput, AnyTimerSetsTheTick) {
    state.tick = 0;
    // Timer id 77 is arbitrary: any timer id sets the tick.
    platform::send_message(state.graphics_window, platform::MSG_TIMER, 77, 0);
    EXPECT_EQ(state.tick, 1u);
}

// The platform composes the open menu, so a headless run presents it as the
// screen shows it, and closing it leaves the window's own pixels as they were.
TEST_F(RunMenuTest, TheOpenMenuIsPresentedOverTheWindowAndLeavesNoTrace) {
    platform::Bitmap shown;
    // Keeps the last picture presented for the graphics window.
    headless->set_present_observer([&](platform::Window window, const platform::Bitmap& picture) {
        if (window == state.graphics_window) shown = picture;
    });
    KAVRO_clear();
    settle();
    // The picture after clearing, before any menu is open.
    platform::Bitmap before = shown;
    platform::Bitmap open;
    // Times are relative to now: the menu opens at once, Down comes 10 ms later and the capture
    // with Escape at 20 ms.
    std::int64_t now = headless->monotonic_ms();
    platform::inject_open_menu(state.graphics_window);
    headless->schedule(now + 10, [] { platform::inject_key_press(platform::KEY_DOWN); });
    // The picture is captured while the menu is still open, then Escape closes it; both run inside
    // settle().
    headless->schedule(now + 20, [&] {
        open = shown;
        platform::inject_key_press(platform::KEY_ESCAPE);
    });
    settle();
    ASSERT_EQ(open.width, before.width);
    // Saves the captured picture to a file.
    test_support::save_picture(open, "open_run_menu.png");

    auto at = [](const platform::Bitmap& picture, int x, int y) { return picture.row(y)[x]; };
    platform::Rect title = platform::menu_bar_item_rect(state.graphics_window, 0);
    platform::Rect popup = platform::popup_rect(state.graphics_window, 0);
    // The Run title is highlighted while open and plain face colour before.
    EXPECT_EQ(at(open, title.left + 1, title.top + 1), platform::HIGHLIGHT);
    EXPECT_EQ(at(before, title.left + 1, title.top + 1), platform::FACE);
    // The first entry is highlighted, the rest of the popup is the menu face with dark text on it.
    int first_row = popup.top + platform::MENU_POPUP_BORDER + 1;
    // The first row inside the popup's border is the first entry, expected highlighted.
    EXPECT_EQ(at(open, popup.left + platform::MENU_POPUP_BORDER, first_row), platform::HIGHLIGHT);
    int text_pixels = 0;
    int face_pixels = 0;
    // Scans from the second entry down to the popup border, inside the left and right borders.
    for (int y = first_row + platform::MENU_ITEM_HEIGHT; y < popup.bottom - platform::MENU_POPUP_BORDER; ++y)
        for (int x = popup.left + platform::MENU_POPUP_BORDER; x < popup.right - platform::MENU_POPUP_BORDER; ++x) {
            platform::Pixel pixel = at(open, x, y);
            face_pixels += pixel == platform::FACE;
            text_pixels += pixel == 0x000000;
        }
    EXPECT_GT(text_pixels, 200);
    // The 200 black text pixels and a face at least five times larger show that entries are drawn
    // as text on the face.
    EXPECT_GT(face_pixels, text_pixels * 5);
    // A point inside the popup differs from the window before, so the popup covers the window's
    // pixels.
    EXPECT_NE(at(before, popup.left + 40, popup.top + 40), at(open, popup.left + 40, popup.top + 40));
    // After Escape the last picture presented equals the one from before the menu opened.
    EXPECT_EQ(shown.pixels, before.pixels);
    // No menu view is left open.
    EXPECT_EQ(platform::open_menu_view(), nullptr);
}
