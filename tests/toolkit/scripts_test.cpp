// Tests of recording and playing back event scripts.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/core/input.h"
#include "platform/core/message_queue.h"
#include "platform/ui/menu.h"
#include "support/toolkit_fixture.h"
#include "toolkit/state.h"

using kavro::state;

namespace {

// The four values await_event reports; the defaulted comparison lets whole sequences be compared.
struct Event {
    int kind = 0;
    int x = 0;
    int y = 0;
    int key = 0;
    bool operator==(const Event&) const = default;
};

// Printing lets a failing comparison show each event's fields.
std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << "{" << e.kind << ", " << e.x << ", " << e.y << ", " << e.key << "}";
}

class Scripts : public test_support::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The script file is named KAVRO.SCR relative to the current folder, so each test moves to
        // a scratch folder first.
        enter_scratch_directory();
        open_toolkit();
        KAVRO_logging(0);
        // Raised well above the 500'000 ms at which play_all schedules its closing key.
        headless->set_time_limit(1'000'000'000);
    }
    void TearDown() override {
        // Closes any script left open by recording or playback before the shared state is torn
        // down.
        kavro::close_script_file();
        ToolkitTest::TearDown();
    }

    Event next() {
        Event e;
        char key = 0;
        e.kind = KAVRO_await_event(&e.x, &e.y, &key);
        // Taking the key as unsigned keeps codes above 127 positive, e.g. a key of -23 reads back
        // as 233.
        e.key = static_cast<unsigned char>(key);
        return e;
    }
    // Input arriving shortly after now, while the next wait runs.
    void soon(std::function<void()> action) { headless->schedule(headless->now() + 10, std::move(action)); }
    void click_at(int x, int y) {
        // Canvas x grows right from the centre and canvas y grows upward, so the screen y is
        // centre minus y.
        int px = state.centre_x + x;
        int py = state.centre_y - y;
        soon([px, py] { platform::inject_click(state.graphics_window, px, py); });
    }
    void type(char c) {
        std::string text(1, c);
        soon([text] { platform::inject_text(text.c_str()); });
    }
    void write_script(const std::string& text) {
        std::ofstream out("KAVRO.SCR", std::ios::binary);
        out << text;
    }
    std::string script_text() {
        std::ifstream in("KAVRO.SCR", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool checked(unsigned identifier) {
        platform::MenuEntry entry;
        return platform::find_menu_entry(state.run_menu, identifier, entry) &&
               (entry.flags & platform::MENU_CHECKED) != 0;
    }
    std::string last_message() { return messages().empty() ? std::string() : messages().back(); }
    // Playback of whole script; the events until playback stops by itself.
    std::vector<Event> play_all(int limit = 1000) {
        // Playback is turned on here, so callers may use this with a script file written just
        // before.
        kavro::run_command(kavro::CMD_PLAYBACK);
        // Once playback stops the wait blocks: a key long after every script event ends it.
        headless->schedule(headless->now() + 500'000, [] { platform::inject_text("!"); });
        // The limit guards against a playback that never stops.
        std::vector<Event> events;
        while (static_cast<int>(events.size()) < limit) {
            Event e = next();
            // A '!' read while playback is still on belongs to the script and is kept.
            if (!state.playing && e == Event{KAVRO_KBD, 0, 0, '!'}) break;
            events.push_back(e);
        }
        return events;
    }
};

}  // namespace

TEST_F(Scripts, RecordingWritesTheFourLineExampleAndPlaysBackSeventeenEvents) {
    // Recording is switched on before animation starts, so every event delivered below is
    // recorded.
    kavro::run_command(kavro::CMD_RECORD);
    EXPECT_TRUE(checked(kavro::CMD_RECORD));
    // With the animation running, each wait returns a periodic event.
    KAVRO_animate(2);
    std::vector<Event> delivered;
    // Twelve periodic events in a row are written as one line with a count of 12.
    for (int i = 0; i < 12; ++i) delivered.push_back(next());
    click_at(-250, 100);
    delivered.push_back(next());
    for (int i = 0; i < 3; ++i) delivered.push_back(next());
    // Stopping the animation makes the next event the typed key.
    KAVRO_animate(0);
    type('q');
    delivered.push_back(next());
    kavro::run_command(kavro::CMD_RECORD);
    EXPECT_FALSE(checked(kavro::CMD_RECORD));
    // 12 periodic, one click, 3 periodic and one key give four lines; 113 is the code of 'q'.
    EXPECT_EQ(script_text(), "KAVRO_PERIODIC(12);\nKAVRO_MOUSE(-250, 100);\nKAVRO_PERIODIC(3);\nKAVRO_KBD(113);\n");

    kavro::run_command(kavro::CMD_PLAYBACK);
    EXPECT_TRUE(checked(kavro::CMD_PLAYBACK));
    std::vector<Event> played;
    // 12 + 1 + 3 + 1 = 17 events, matching the delivered sequence.
    for (int i = 0; i < 17; ++i) played.push_back(next());
    EXPECT_EQ(played, delivered);
    EXPECT_EQ(played[12], (Event{KAVRO_MOUSE, -250, 100, 0}));
    EXPECT_EQ(state.running, 0) << "playback halts the animation";
}

TEST_F(Scripts, PendingPeriodicCountIsWrittenWhenRecordingStopsOrAQuitArrives) {
    kavro::run_command(kavro::CMD_RECORD);
    KAVRO_animate(2);
    for (int i = 0; i < 5; ++i) next();
    // Stopping the recording writes the periodic count that was still pending.
    kavro::run_command(kavro::CMD_RECORD);
    EXPECT_EQ(script_text(), "KAVRO_PERIODIC(5);\n");

    kavro::run_command(kavro::CMD_RECORD);
    for (int i = 0; i < 4; ++i) next();
    soon([] { platform::inject_menu_choice(state.graphics_window, kavro::CMD_QUIT); });
    // A quit chosen from the menu ends the wait with QUIT.
    EXPECT_EQ(next().kind, KAVRO_QUIT);
    KAVRO_close();
    // Closing writes the four periodic events still pending.
    EXPECT_EQ(script_text(), "KAVRO_PERIODIC(4);\n");
}

TEST_F(Scripts, StoppingAnEmptyRecordingOpensNothingButAQuitLeavesAnEmptyFile) {
    // An existing script shows whether an empty recording touches the file.
    write_script("KAVRO_KBD(65);\n");
    kavro::run_command(kavro::CMD_RECORD);
    kavro::run_command(kavro::CMD_RECORD);
    // No event arrived while recording, so the old file was kept.
    EXPECT_EQ(script_text(), "KAVRO_KBD(65);\n");

    kavro::run_command(kavro::CMD_RECORD);
    soon([] { platform::inject_close(state.graphics_window); });
    EXPECT_EQ(next().kind, KAVRO_QUIT);
    // A quit while recording, with no event, leaves an existing but empty file.
    KAVRO_close();
    EXPECT_TRUE(std::filesystem::exists("KAVRO.SCR"));
    EXPECT_EQ(script_text(), "");
}

TEST_F(Scripts, ReaderAcceptsTheLooseGrammar) {
    write_script(
        "KAVRO_KBD(-23);\nXXXXXXM 5 6\n\n\nKAVRO_MOUSE(-5,-6);\nKAVRO_MOUSE(12-3, --5);\nKAVRO_PERIODIC(2);\n");
    // -23 comes back as 233, its low 8 bits; the line with other letters before M is expected to
    // read as a mouse event; reading "12-3" stops at the minus, and "--5" reads as 0.
    std::vector<Event> expected = {{KAVRO_KBD, 0, 0, 233},  {KAVRO_MOUSE, 5, 6, 0},    {KAVRO_MOUSE, -5, -6, 0},
                                   {KAVRO_MOUSE, 12, 0, 0}, {KAVRO_PERIODIC, 0, 0, 0}, {KAVRO_PERIODIC, 0, 0, 0}};
    EXPECT_EQ(play_all(), expected);
    EXPECT_EQ(last_message(), "EOF encountered in script file KAVRO.SCR\n");
}

TEST_F(Scripts, ALineOfBlanksOrALowerCaseLetterEndsPlaybackSilently) {
    // Ten blanks, or a lower-case letter in the kind, end playback at that line with no message.
    for (const char* stopper : {"          \n", "KAVRO_mOUSE(1, 2);\n"}) {
        // Closes the handle so each round reads its new file from the start.
        kavro::close_script_file();
        write_script(std::string("KAVRO_KBD(65);\n") + stopper + "KAVRO_KBD(66);\n");
        std::size_t before = messages().size();
        EXPECT_EQ(play_all(), (std::vector<Event>{{KAVRO_KBD, 0, 0, 65}})) << stopper;
        EXPECT_EQ(messages().size(), before);
        EXPECT_FALSE(checked(kavro::CMD_PLAYBACK));
    }
}

TEST_F(Scripts, ALastLineWithoutLineEndIsDroppedWithTheEndOfFileMessage) {
    write_script("KAVRO_KBD(65);\nKAVRO_KBD(66);");
    // The last line has no line end, so only the first key is played.
    EXPECT_EQ(play_all(), (std::vector<Event>{{KAVRO_KBD, 0, 0, 65}}));
    EXPECT_EQ(last_message(), "EOF encountered in script file KAVRO.SCR\n");
}

TEST_F(Scripts, PlayOneThreeTimesOnTwoLines) {
    write_script("KAVRO_KBD(65);\nKAVRO_MOUSE(1, 2);\n");
    // Each Play One command takes one line.
    kavro::run_command(kavro::CMD_PLAY_ONE);
    EXPECT_EQ(next(), (Event{KAVRO_KBD, 0, 0, 65}));
    kavro::run_command(kavro::CMD_PLAY_ONE);
    EXPECT_EQ(next(), (Event{KAVRO_MOUSE, 1, 2, 0}));
    // The file has no third line, so the end-of-file message is printed and the live key typed
    // next is delivered.
    kavro::run_command(kavro::CMD_PLAY_ONE);
    type('z');
    EXPECT_EQ(next(), (Event{KAVRO_KBD, 0, 0, 'z'}));
    EXPECT_EQ(last_message(), "EOF encountered in script file KAVRO.SCR\n");
}

TEST_F(Scripts, EndOfFileAgainUntilTheHandleIsClosedThenAFreshStart) {
    write_script("KAVRO_KBD(65);\n");
    EXPECT_EQ(play_all().size(), 1u);
    std::size_t before = messages().size();
    // The handle is still at the end, so another playback gives no events and one more end-of-file
    // message.
    EXPECT_TRUE(play_all().empty());
    EXPECT_EQ(messages().size(), before + 1);
    EXPECT_EQ(last_message(), "EOF encountered in script file KAVRO.SCR\n");
    // Playback on and off closes the handle: the next playback starts afresh.
    kavro::run_command(kavro::CMD_PLAYBACK);
    // Turning playback on and off closes the handle.
    kavro::run_command(kavro::CMD_PLAYBACK);
    EXPECT_EQ(play_all(), (std::vector<Event>{{KAVRO_KBD, 0, 0, 65}}));
}

TEST_F(Scripts, RecordingOnAndOffAfterAnEmptyPlaybackRestartsFromTheFirstLine) {
    write_script("KAVRO_KBD(65);\n");
    EXPECT_EQ(play_all().size(), 1u);
    // Recording on and off with no events also starts the next playback from the first line.
    kavro::run_command(kavro::CMD_RECORD);
    kavro::run_command(kavro::CMD_RECORD);
    EXPECT_EQ(play_all(), (std::vector<Event>{{KAVRO_KBD, 0, 0, 65}}));
}

TEST_F(Scripts, OpenFailuresPrintTheirMessages) {
    kavro::run_command(kavro::CMD_PLAYBACK);
    type('a');
    // The file does not exist: the typed key is delivered live.
    EXPECT_EQ(next(), (Event{KAVRO_KBD, 0, 0, 'a'}));
    EXPECT_EQ(last_message(), "Cannot open script file KAVRO.SCR for reading\n");
    EXPECT_FALSE(state.playing);
    EXPECT_EQ(state.script_file, nullptr);

    // A folder in the script's place makes opening for writing fail.
    std::filesystem::create_directory("KAVRO.SCR");
    kavro::run_command(kavro::CMD_RECORD);
    type('b');
    next();
    EXPECT_EQ(last_message(), "Cannot open script file KAVRO.SCR for writing\n");
    // Recording stays on, and the next event tries to open the file again.
    EXPECT_TRUE(state.recording) << "recording stays on and tries again";
    std::size_t before = messages().size();
    type('c');
    next();
    // Each failed attempt prints the message once more.
    EXPECT_EQ(messages().size(), before + 1);
}

TEST_F(Scripts, MalformedLinesStopPlaybackInsteadOfReplayingGarbage) {
    for (const char* bad :
         {"KAV\n", "KAVRO_\n", "KAVRO_M\n", "KAVRO_MOUSE(7);\n", "KAVRO_KBD();\n", "KAVRO_PERIODIC(-);\n"}) {
        // Closes the handle so each malformed file is read from its start.
        kavro::close_script_file();
        write_script(std::string("KAVRO_KBD(65);\n") + bad + "KAVRO_KBD(66);\n");
        // Only the line before the malformed one is played, and playback stops there.
        EXPECT_EQ(play_all(), (std::vector<Event>{{KAVRO_KBD, 0, 0, 65}})) << bad;
    }
}

TEST_F(Scripts, ALineWritesOnlyTheKindAndItsOwnFields) {
    write_script("KAVRO_KBD(113);\nKAVRO_MOUSE(5, 6);\nKAVRO_PERIODIC(1);\n");
    kavro::run_command(kavro::CMD_PLAYBACK);
    // A message already queued is taken in the same pass as the line, before it.
    platform::post_message(state.graphics_window, platform::MSG_LEFT_BUTTON_DOWN, 0,
                           platform::make_position(state.centre_x + 3, state.centre_y - 4));
    // The click queued before the line supplies x and y; the script line sets only the kind and
    // its key.
    EXPECT_EQ(next(), (Event{KAVRO_KBD, 3, 4, 'q'}));
    platform::post_message(state.graphics_window, platform::MSG_CHARACTER, 'z', 0);
    // Likewise the queued character supplies the key while the mouse line sets kind, x and y.
    EXPECT_EQ(next(), (Event{KAVRO_MOUSE, 5, 6, 'z'}));
    EXPECT_EQ(next(), (Event{KAVRO_PERIODIC, 0, 0, 0}));
}

TEST_F(Scripts, LongNumberRunsAreCutToTheirFieldWithoutOverrun) {
    std::string digits(600, '7');
    // Numbers too large for an int, and a run of 600 digits, are read without overrunning any
    // buffer.
    write_script("KAVRO_MOUSE(123456789012345, -99999999999999999);\nKAVRO_KBD(" + digits + ");\n");
    std::vector<Event> played = play_all();
    ASSERT_GE(played.size(), 1u);
    EXPECT_EQ(played[0].kind, KAVRO_MOUSE);
    // Values past the int range are held at its limits: INT_MAX for the first, INT_MIN for the
    // second.
    EXPECT_EQ(played[0].x, 2147483647);
    EXPECT_EQ(played[0].y, -2147483647 - 1);
}

TEST_F(Scripts, APeriodicCountOfZeroGivesOneEvent) {
    write_script("KAVRO_PERIODIC(0);\nKAVRO_KBD(65);\n");
    // A count of 0 is played as a single periodic event.
    EXPECT_EQ(play_all(), (std::vector<Event>{{KAVRO_PERIODIC, 0, 0, 0}, {KAVRO_KBD, 0, 0, 65}}));
}

TEST_F(Scripts, StoppingPlaybackMidLineDropsTheRestOfThePeriodicRun) {
    write_script("KAVRO_PERIODIC(10);\n");
    kavro::run_command(kavro::CMD_PLAYBACK);
    next();
    next();
    // Turning playback off after 2 of the 10 events drops the remaining 8.
    kavro::run_command(kavro::CMD_PLAYBACK);
    EXPECT_EQ(state.periodic_count, 0);
    kavro::run_command(kavro::CMD_RECORD);
    type('x');
    next();
    kavro::run_command(kavro::CMD_RECORD);
    // The recording made afterwards holds only the key, 120 for 'x', with no periodic line left
    // over.
    EXPECT_EQ(script_text(), "KAVRO_KBD(120);\n");
}

TEST_F(Scripts, RecordingAndPlaybackAreKeptApart) {
    write_script("KAVRO_PERIODIC(3);\n");
    kavro::run_command(kavro::CMD_PLAYBACK);
    next();
    // Starting a recording during playback stops the playback.
    kavro::run_command(kavro::CMD_RECORD);
    EXPECT_FALSE(state.playing);
    EXPECT_FALSE(checked(kavro::CMD_PLAYBACK));
    type('y');
    EXPECT_EQ(next(), (Event{KAVRO_KBD, 0, 0, 'y'}));
    // Starting playback completes the recording first.
    kavro::run_command(kavro::CMD_PLAYBACK);
    EXPECT_FALSE(state.recording);
    // Starting playback first completes the recording, so its line is in the file; 121 is 'y'.
    EXPECT_EQ(script_text(), "KAVRO_KBD(121);\n");
    EXPECT_EQ(next(), (Event{KAVRO_KBD, 0, 0, 'y'}));
}

TEST_F(Scripts, RandomEventStreamsComeBackIdentical) {
    // A fixed seed makes every run use the same event streams.
    std::mt19937 random(12345);
    platform::Rect client;
    platform::get_client_rect(state.graphics_window, client);
    const std::string keys = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ,.;/-=[]'`";
    for (int round = 0; round < 5; ++round) {
        // Closes the handle so each round's playback starts from the file's first line.
        kavro::close_script_file();
        kavro::run_command(kavro::CMD_RECORD);
        std::vector<Event> delivered;
        // Between 20 and 79 events per round.
        int count = 20 + static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) {
            switch (random() % 3) {
            case 0: KAVRO_animate(1); break;
            case 1:
                // The click is at a random point of the client area, turned into canvas
                // coordinates.
                click_at(static_cast<int>(random() % static_cast<unsigned>(client.right)) - state.centre_x,
                         state.centre_y - static_cast<int>(random() % static_cast<unsigned>(client.bottom)));
                break;
            default: type(keys[random() % keys.size()]); break;
            }
            delivered.push_back(next());
        }
        kavro::run_command(kavro::CMD_RECORD);
        // Playback must give back the delivered events in the same order.
        EXPECT_EQ(play_all(), delivered) << "round " << round;
    }
}

TEST_F(Scripts, PlaybackDeliversEventsWithoutWaitingOrMovingTheClock) {
    write_script("KAVRO_PERIODIC(300);\nKAVRO_MOUSE(1, 2);\nKAVRO_KBD(65);\n");
    kavro::run_command(kavro::CMD_PLAYBACK);
    std::int64_t before = headless->now();
    int waits = headless->wait_count();
    // 300 periodic events, one click and one key make 302 events.
    for (int i = 0; i < 302; ++i) next();
    EXPECT_EQ(headless->now(), before);
    // Neither the clock nor the count of waits moves, so playback events are delivered without
    // waiting.
    EXPECT_EQ(headless->wait_count(), waits);
    EXPECT_EQ(state.script_counts.events, 302);
}

namespace {

// A point of the canvas in the window-surface coordinates presses are injected in.
platform::Point surface_point(int x, int y) {
    // Adds the client area's origin, because presses are injected in window-surface coordinates,
    // and flips y as canvas y grows upward.
    platform::Point origin = platform::client_origin(state.graphics_window);
    return platform::Point{origin.x + state.centre_x + x, origin.y + state.centre_y - y};
}

void press(platform::MouseButton button, bool down, int x, int y) {
    platform::Point p = surface_point(x, y);
    if (down)
        platform::inject_mouse_down(state.graphics_window, p.x, p.y, button);
    else
        platform::inject_mouse_up(state.graphics_window, p.x, p.y, button);
}

void move_to(int x, int y) {
    platform::Point p = surface_point(x, y);
    platform::inject_mouse_move(state.graphics_window, p.x, p.y);
}

}  // namespace

using MoreInput = Scripts;

TEST_F(MoreInput, NothingNewComesUntilAskedFor) {
    // With no extra kinds asked for, none of these press, move, wheel or key actions produces an
    // event.
    soon([] {
        press(platform::MouseButton::RIGHT, true, 5, 6);
        press(platform::MouseButton::RIGHT, false, 5, 6);
        move_to(1, 2);
        platform::Point p = surface_point(0, 0);
        platform::inject_mouse_wheel(state.graphics_window, p.x, p.y, 1);
        platform::inject_key_press(platform::KEY_LEFT);
        platform::inject_key_press(platform::KEY_F1);
    });
    click_at(3, 4);
    // The first event is the left click scheduled after them.
    EXPECT_EQ(next(), (Event{KAVRO_MOUSE, 3, 4, 0}));
    // The arrow key is not reported as held when key events were not asked for.
    EXPECT_EQ(KAVRO_key_held(KAVRO_KEY_LEFT), 0);
}

TEST_F(MoreInput, KeysHeldTogetherEveryButtonTheLatestMoveAndTheWheel) {
    // The call returns the mask in effect before it, 0 here; the later call's result shows the
    // 0x100 bit was not kept.
    EXPECT_EQ(KAVRO_want_events(KAVRO_WANT_ALL | 0x100), 0);
    soon([] {
        platform::inject_key_down('W');
        // A repeated key-down gives one press and two characters, lower case since Shift is not
        // held.
        platform::inject_key_down('W');  // a repeat: one press, two characters
        platform::inject_key_down(platform::KEY_UP);
    });
    // A key press carries the key code in x.
    EXPECT_EQ(next(), (Event{KAVRO_KEY_PRESS, 'W', 0, 0}));
    EXPECT_EQ(next(), (Event{KAVRO_KBD, 0, 0, 'w'}));
    EXPECT_EQ(next(), (Event{KAVRO_KBD, 0, 0, 'w'}));
    EXPECT_EQ(next(), (Event{KAVRO_KEY_PRESS, KAVRO_KEY_UP, 0, 0}));
    EXPECT_TRUE(KAVRO_key_held('W') && KAVRO_key_held(KAVRO_KEY_UP));
    soon([] { platform::inject_key_up('W'); });
    EXPECT_EQ(next(), (Event{KAVRO_KEY_RELEASE, 'W', 0, 0}));
    EXPECT_FALSE(KAVRO_key_held('W'));
    EXPECT_TRUE(KAVRO_key_held(KAVRO_KEY_UP));

    soon([] {
        press(platform::MouseButton::MIDDLE, true, 5, 6);
        move_to(1, 1);
        move_to(-7, 8);
        platform::Point p = surface_point(-7, 8);
        platform::inject_mouse_wheel(state.graphics_window, p.x, p.y, -2);
        press(platform::MouseButton::LEFT, true, 0, 0);
        press(platform::MouseButton::LEFT, false, 0, 0);
    });
    EXPECT_EQ(next(), (Event{KAVRO_BUTTON_DOWN, 5, 6, KAVRO_BUTTON_MIDDLE}));
    // Of the two moves only the latest position is reported.
    EXPECT_EQ(next(), (Event{KAVRO_MOTION, -7, 8, 0}));
    // The wheel amount is reported in the key field, so -2 reads as 254.
    EXPECT_EQ(next(), (Event{KAVRO_WHEEL, -7, 8, static_cast<unsigned char>(-2)}));
    EXPECT_EQ(next(), (Event{KAVRO_BUTTON_DOWN, 0, 0, KAVRO_BUTTON_LEFT}));
    EXPECT_EQ(next(), (Event{KAVRO_BUTTON_UP, 0, 0, KAVRO_BUTTON_LEFT}));
    // Clearing the mask returns the full mask asked for above.
    EXPECT_EQ(KAVRO_want_events(0), KAVRO_WANT_ALL);
    // Once the mask is cleared, the arrow no longer reports as held, though no key-up came.
    EXPECT_FALSE(KAVRO_key_held(KAVRO_KEY_UP));
}

TEST_F(MoreInput, NewEventsRecordAsNewFormsAndPlayBackAsTheSameEvents) {
    KAVRO_want_events(KAVRO_WANT_ALL);
    kavro::run_command(kavro::CMD_RECORD);
    soon([] {
        platform::inject_key_down('A');
        press(platform::MouseButton::RIGHT, true, 5, -6);
        move_to(2, 3);
        platform::Point p = surface_point(2, 3);
        platform::inject_mouse_wheel(state.graphics_window, p.x, p.y, 1);
        platform::inject_key_up('A');
    });
    std::vector<Event> live;
    for (int i = 0; i < 6; ++i) live.push_back(next());
    kavro::run_command(kavro::CMD_RECORD);
    // Each new kind has its own line form, in the order the six events were delivered.
    EXPECT_EQ(script_text(),
              "KAVRO_DOWN(65);\nKAVRO_KBD(97);\nKAVRO_BUTTON(5, -6, 3, 1);\nKAVRO_AT(2, 3);\nKAVRO_WHEEL(2, 3, 1);\n"
              "KAVRO_UP(65);\n");
    // Playback from the file's start; the keys of play_all's closing "!" are no part of it.
    auto replay = [this] {
        kavro::close_script_file();
        std::vector<Event> events = play_all();
        // '!' is typed with Shift and 1, so with key events asked for its presses and releases are
        // removed before comparing.
        std::erase_if(events, [](const Event& e) {
            return (e.kind == KAVRO_KEY_PRESS || e.kind == KAVRO_KEY_RELEASE) && (e.x == '1' || e.x == KAVRO_KEY_SHIFT);
        });
        return events;
    };
    EXPECT_EQ(replay(), live);
    // For a program that asks for none of them a new line is an unknown one:
    // playback ends there, with no message.
    KAVRO_want_events(0);
    std::size_t messages_before = messages().size();
    EXPECT_EQ(replay(), (std::vector<Event>{}));
    EXPECT_EQ(state.script_counts.stopped_at_line, 1);
    EXPECT_EQ(messages().size(), messages_before);
    // One that asks for other kinds passes over the lines it did not ask for.
    KAVRO_want_events(KAVRO_WANT_MOTION);
    // Asking for motion only, the key and move lines are played and the other new lines are passed
    // over.
    EXPECT_EQ(replay(), (std::vector<Event>{{KAVRO_KBD, 0, 0, 'a'}, {KAVRO_MOTION, 2, 3, 0}}));
    // A malformed new line ends playback as any other does.
    KAVRO_want_events(KAVRO_WANT_ALL);
    write_script("KAVRO_DOWN(65);\nKAVRO_BUTTON(1, 2, 9, 1);\nKAVRO_UP(65);\n");
    // Button number 9 makes the line malformed, so only the key press before it is played.
    EXPECT_EQ(replay(), (std::vector<Event>{{KAVRO_KEY_PRESS, 'A', 0, 0}}));
}

TEST_F(MoreInput, KeysHeldWhenTheFocusLeavesAreReleasedAsRecordedEvents) {
    KAVRO_want_events(KAVRO_WANT_KEYS);
    kavro::run_command(kavro::CMD_RECORD);
    soon([] { platform::inject_key_down(KAVRO_KEY_LEFT); });
    EXPECT_EQ(next(), (Event{KAVRO_KEY_PRESS, KAVRO_KEY_LEFT, 0, 0}));
    EXPECT_EQ(KAVRO_key_held(KAVRO_KEY_LEFT), 1);
    soon([] { platform::inject_focus_lost(); });
    // Losing focus releases the held key as an event.
    EXPECT_EQ(next(), (Event{KAVRO_KEY_RELEASE, KAVRO_KEY_LEFT, 0, 0}));
    EXPECT_EQ(KAVRO_key_held(KAVRO_KEY_LEFT), 0);
    kavro::run_command(kavro::CMD_RECORD);
    // The release is recorded like a real key-up, with 37 as the left arrow's code.
    EXPECT_EQ(script_text(), "KAVRO_DOWN(37);\nKAVRO_UP(37);\n");
}

TEST_F(MoreInput, TheTickIntervalIsBoundedAndTakesEffectAtOnce) {
    // The interval is held between 10 and 1000 ms, and the value in effect is returned.
    EXPECT_EQ(KAVRO_set_tick(1), 10);
    EXPECT_EQ(KAVRO_set_tick(5000), 1000);
    EXPECT_EQ(KAVRO_set_tick(16), 16);
    KAVRO_animate(2);
    std::int64_t before = headless->now();
    EXPECT_EQ(next().kind, KAVRO_PERIODIC);
    EXPECT_EQ(next().kind, KAVRO_PERIODIC);
    // Two ticks of 16 ms move the virtual clock by 32 ms.
    EXPECT_EQ(headless->now() - before, 32);
}

TEST_F(Scripts, CrLfLineEndsReadAsOneNewlineAndALastLineWithoutOneIsStillDropped) {
    // Each carriage return and line feed reads as one line end; the blank CRLF line is passed
    // over, and the last line without an end is dropped.
    write_script("KAVRO_KBD(65);\r\n\r\nKAVRO_MOUSE(-5, 6);\r\nKAVRO_PERIODIC(2);\r\nKAVRO_KBD(66);");
    EXPECT_EQ(
        play_all(),
        (std::vector<Event>{
            {KAVRO_KBD, 0, 0, 65}, {KAVRO_MOUSE, -5, 6, 0}, {KAVRO_PERIODIC, 0, 0, 0}, {KAVRO_PERIODIC, 0, 0, 0}}));
    EXPECT_EQ(last_message(), "EOF encountered in script file KAVRO.SCR\n");
    // The one empty line is counted.
    EXPECT_EQ(state.script_counts.blank_lines, 1);
    // A lone carriage return is no line end: the line is one of blanks.
    kavro::close_script_file();
    // A carriage return alone starts a line of blanks, which ends playback after the first key.
    write_script("KAVRO_KBD(65);\n\rKAVRO_KBD(66);\n");
    EXPECT_EQ(play_all(), (std::vector<Event>{{KAVRO_KBD, 0, 0, 65}}));
}

TEST_F(Scripts, AScriptThatIsNoRegularFileIsRefusedWithoutBlocking) {
    // A FIFO nobody writes to would hold the open, and the program with it.
    ASSERT_EQ(mkfifo("KAVRO.SCR", 0600), 0);
    // A FIFO at the script's path is refused for reading, so playback gives no events instead of
    // blocking.
    EXPECT_EQ(play_all(), (std::vector<Event>{}));
    EXPECT_EQ(last_message(), "Cannot open script file KAVRO.SCR for reading\n");
    EXPECT_FALSE(checked(kavro::CMD_PLAYBACK));
    kavro::run_command(kavro::CMD_RECORD);
    type('a');
    next();
    // It is refused for writing too, with the writing message.
    EXPECT_EQ(last_message(), "Cannot open script file KAVRO.SCR for writing\n");
    kavro::run_command(kavro::CMD_RECORD);
    EXPECT_TRUE(std::filesystem::is_fifo("KAVRO.SCR")) << "the FIFO is left as it was";
    std::filesystem::remove("KAVRO.SCR");
    std::filesystem::create_directory("KAVRO.SCR");
    // A folder at the path is refused by Play One as well, and the typed key comes through live.
    kavro::run_command(kavro::CMD_PLAY_ONE);
    type('b');
    EXPECT_EQ(next(), (Event{KAVRO_KBD, 0, 0, 'b'}));
    EXPECT_EQ(last_message(), "Cannot open script file KAVRO.SCR for reading\n");
}
