// Tests of the lines that tell a programmer the toolkit is being misused.
#include <cstring>
#include <string>

#include "support/toolkit_fixture.h"
#include "toolkit/kavro.h"
#include "toolkit/state.h"

using kavro::state;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

using Misuse = test_support::ToolkitTest;

// The real clock as the toolkit reads it, moved by hand.
std::int64_t real_now = 0;
// A plain function, so it can stand in for state.real_clock_ms; it returns the value the tests set
// by hand.
std::int64_t read_real_now() { return real_now; }

// The clock is swapped before open_toolkit, so the toolkit takes its starting real time from
// read_real_now, at 0.
class NeverWaiting : public test_support::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        real_now = 0;
        state.real_clock_ms = read_real_now;
        open_toolkit();
        KAVRO_logging(0);
        // Logging is turned off and the canvas cleared before any test starts capturing, so their
        // output is not in the captured text.
        KAVRO_clear();
    }
};

// Counts newline characters; each message is expected to take exactly one line.
int lines(const std::string& text) {
    int count = 0;
    for (char c : text) count += c == '\n';
    return count;
}

TEST_F(Misuse, CallsBeforeOpenSayOneLineEachDoNothingAndTheLoopEnds) {
    CaptureStderr();
    EXPECT_EQ(KAVRO_circle(KAVRO_RED, 0, 0, 5), 0);
    EXPECT_EQ(KAVRO_circle(KAVRO_RED, 0, 0, 5), 0);
    EXPECT_EQ(KAVRO_text(KAVRO_RED, 0, 0, 12, "hi"), 0);
    EXPECT_EQ(KAVRO_clear(), 0);
    EXPECT_EQ(KAVRO_animate(KAVRO_RUN), 0);
    int x = 7, y = 7;
    char key = 'k';
    // Before open, waiting reports QUIT at once, so a program's event loop ends instead of
    // spinning.
    EXPECT_EQ(KAVRO_await_event(&x, &y, &key), KAVRO_QUIT);
    // Printing before open still returns the 8 characters of "early 1\n".
    EXPECT_EQ(KAVRO_printf("early %d\n", 1), 8);
    std::string said = GetCapturedStderr();
    // Seven calls give six lines because the second circle call repeats a function already
    // reported.
    EXPECT_EQ(lines(said), 6) << said;
    for (const char* call :
         {"KAVRO_circle", "KAVRO_text", "KAVRO_clear", "KAVRO_animate", "KAVRO_await_event", "KAVRO_printf"})
        EXPECT_NE(said.find(std::string("kavro: ") + call + " "), std::string::npos) << call;
    EXPECT_NE(said.find("call KAVRO_open(NULL, NULL, NULL, KAVRO_SHOW_NORMAL) first"), std::string::npos);
    // The refused wait does not count as a call to await_event.
    EXPECT_EQ(state.awaited, false);

    // The early text is kept and shown once the windows exist.
    open_toolkit();
    // The text printed before open is expected first among the messages once the windows exist.
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().front(), "early 1\n");
}

TEST_F(Misuse, SecondOpenAndHiddenShowModeAreSaidAndTheFirstWindowsStay) {
    CaptureStderr();
    // A hidden show mode is reported, as "show mode 0", and the windows are still created.
    KAVRO_open(nullptr, nullptr, nullptr, KAVRO_SHOW_HIDDEN);
    platform::Window first = state.graphics_window;
    // The second open returns 1 and leaves the first windows in place.
    EXPECT_EQ(KAVRO_open(nullptr, nullptr, nullptr, KAVRO_SHOW_NORMAL), 1);
    std::string said = GetCapturedStderr();
    EXPECT_EQ(state.graphics_window, first);
    EXPECT_EQ(lines(said), 2) << said;
    EXPECT_NE(said.find("show mode 0"), std::string::npos);
    EXPECT_NE(said.find("KAVRO_open was called again"), std::string::npos);
}

TEST_F(NeverWaiting, IsSaidOnceAfterAGraceOnTheRealClockAndAtClose) {
    CaptureStderr();
    // The virtual clock moves 5000 ms while the real clock stays at 0, so no warning is printed.
    EXPECT_EQ(KAVRO_circle(KAVRO_RED, 0, 0, 5), 1);
    headless->advance_clock(5000);
    EXPECT_EQ(KAVRO_circle(KAVRO_RED, 0, 0, 5), 1);
    std::string early = GetCapturedStderr();
    EXPECT_EQ(early, "") << "start-up drawing is fine, however far the virtual clock moves";
    // At 5000 ms on the real clock the grace has passed: the first line call prints the warning
    // and the other 99 print nothing more.
    real_now = 5000;
    CaptureStderr();
    for (int i = 0; i < 100; ++i) KAVRO_line(KAVRO_RED, 0, 0, i, i, 1);
    // Closing adds the second line, saying the program never waited for an event.
    KAVRO_close();
    std::string said = GetCapturedStderr();
    EXPECT_EQ(lines(said), 2) << said;
    EXPECT_NE(said.find("KAVRO_await_event was never called"), std::string::npos);
    EXPECT_NE(said.find("KAVRO_await_event has not been called for a second"), std::string::npos);
}

TEST_F(NeverWaiting, AfterASecondTheDrawingCallsShowTheCanvasAtMostEvery100Ms) {
    // 999 ms is one short of the second after which drawing calls start to present the canvas.
    real_now = 999;
    int before = headless->present_count();
    KAVRO_circle(KAVRO_RED, 0, 0, 40);
    EXPECT_EQ(headless->present_count(), before) << "not yet a second";
    CaptureStderr();
    real_now = 1000;
    KAVRO_circle(KAVRO_BLUE, 0, 0, 20);
    int shown = headless->present_count();
    EXPECT_GT(shown, before);
    // 1099 ms is within 100 ms of the present at 1000, so fifty pixels add no present.
    real_now = 1099;
    for (int i = 0; i < 50; ++i) KAVRO_pixel(KAVRO_BLACK, i, 0);
    EXPECT_EQ(headless->present_count(), shown) << "again within 100 ms";
    // At exactly 100 ms after the last present the canvas is shown again.
    real_now = 1100;
    KAVRO_pixel(KAVRO_BLACK, 0, 1);
    EXPECT_GT(headless->present_count(), shown);
    // Only the one warning line is printed, however many drawing calls follow.
    EXPECT_EQ(lines(GetCapturedStderr()), 1);
}

TEST_F(NeverWaiting, InputTakenMeanwhileIsLeftInOrderForTheFirstWait) {
    // Past the grace, the drawing call below reads queued input, which must be kept rather than
    // dropped.
    real_now = 2000;
    platform::inject_text("ab");
    // Screen position centre plus 3, centre minus 4 is canvas point (3, 4), since canvas y grows
    // upward.
    platform::inject_click(state.graphics_window, state.centre_x + 3, state.centre_y - 4);
    CaptureStderr();
    KAVRO_circle(KAVRO_RED, 0, 0, 5);
    GetCapturedStderr();
    EXPECT_EQ(await_event().kind, KAVRO_KBD);
    test_support::AwaitedEvent second = await_event();
    EXPECT_EQ(second.kind, KAVRO_KBD);
    EXPECT_EQ(second.key, 'b');
    test_support::AwaitedEvent click = await_event();
    EXPECT_EQ(click.kind, KAVRO_MOUSE);
    EXPECT_EQ(click.x, 3);
    EXPECT_EQ(click.y, 4);
}

TEST_F(NeverWaiting, TheCloseBoxOrCtrlQEndsTheProgram) {
    real_now = 1500;
    // The close request ends the process with exit code 0 and the quoted message, even though the
    // loop never waits.
    EXPECT_EXIT(
        {
            platform::inject_close(state.graphics_window);
            for (;;) KAVRO_circle(KAVRO_RED, 0, 0, 5);
        },
        testing::ExitedWithCode(0), "the program was asked to quit: it ends here");
    // Ctrl held with Q down ends the program the same way.
    EXPECT_EXIT(
        {
            platform::inject_key_down(platform::KEY_CONTROL);
            platform::inject_key_down('Q');
            for (;;) KAVRO_circle(KAVRO_RED, 0, 0, 5);
        },
        testing::ExitedWithCode(0), "it ends here");
}

TEST_F(Misuse, WaitingFirstKeepsDrawingQuiet) {
    open_toolkit();
    KAVRO_logging(0);
    // The wait returns when the scheduled key arrives 100 ms later on the virtual clock.
    headless->schedule(100, [] { platform::inject_text("a"); });
    await_event();
    headless->advance_clock(5000);
    CaptureStderr();
    KAVRO_circle(KAVRO_RED, 0, 0, 5);
    // Once the program has waited, neither drawing nor closing prints a warning.
    KAVRO_close();
    EXPECT_EQ(GetCapturedStderr(), "");
}

TEST_F(Misuse, BoundedGetsCutsTheAnswerToTheBufferAndRefusesNoRoom) {
    open_toolkit();
    headless->schedule(100, [] { platform::inject_text("Robin Hood"); });
    headless->schedule(150, [] { platform::inject_key_press(platform::KEY_ENTER); });
    // The 'z' fill shows any byte written past the allowed room.
    char result[8];
    std::memset(result, 'z', sizeof result);
    // With room for 6, at most 5 characters and the terminating zero are written, and result[6] is
    // left alone.
    EXPECT_EQ(KAVRO_gets_n("Name?", result, 6), 1);
    EXPECT_STREQ(result, "Robin");
    EXPECT_EQ(result[6], 'z');
    CaptureStderr();
    // No room means no answer: it returns 0 and prints a line.
    EXPECT_EQ(KAVRO_gets_n("Name?", result, 0), 0);
    EXPECT_NE(GetCapturedStderr().find("kavro: KAVRO_gets_n was given no room"), std::string::npos);
    CaptureStderr();
    EXPECT_EQ(KAVRO_gets("Name?", nullptr), 0);
    EXPECT_NE(GetCapturedStderr().find("kavro: KAVRO_gets was given no room"), std::string::npos);
    // The refused calls left the earlier answer untouched.
    EXPECT_STREQ(result, "Robin");
}

}  // namespace
