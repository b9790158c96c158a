// Tests of kavro-replay run as a program: frames and the GIF, comparison,
// exit codes and hostile input.
#include "tools/replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/drawing/png.h"
#include "support/test_support.h"
#include "toolkit/inspect.h"
#include "toolkit/kavro.h"
#include "tools/compare.h"

namespace fs = std::filesystem;

namespace {

using Outcome = test_support::ProgramOutcome;

// Each test gets its own temporary folder, named from the process id and the test name so that two
// runs or two tests never share one; every file a test makes goes there.
class Replay : public ::testing::Test {
protected:
    void SetUp() override {
        // For example, process 4242 running AnyProgramReplaysToTheChosenFramesAndAGif uses
        // kavro-replay-test-4242-AnyProgramReplaysToTheChosenFramesAndAGif.
        dir_ = fs::temp_directory_path() / ("kavro-replay-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Emptied first, so files left by an earlier run with the same process id and test name
        // cannot satisfy or spoil the counts of files below.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes in binary mode so "\r\n" line ends reach the replay exactly as given; scripts in one
    // test share the default name, so a later one replaces an earlier one.
    std::string write_script(const std::string& text, const char* name = "script.scr") {
        std::string path = (dir_ / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed to a run.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // kavro-replay as a user runs it.
    Outcome run(const std::vector<std::string>& args) { return test_support::run_program(KAVRO_REPLAY_TOOL, args); }
    // Reads the picture with the six-digit name the replay gives it, e.g. 4 becomes
    // frame-000004.png; a missing file fails the test by name and returns an empty bitmap.
    platform::Bitmap frame(const fs::path& dir, int number) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", number);
        platform::Bitmap picture;
        EXPECT_TRUE(platform::read_png((dir / name).c_str(), picture)) << name;
        return picture;
    }
    // The pixel under application point (x, y) of a frame.
    static platform::Pixel at(const platform::Bitmap& picture, int x, int y) {
        // Application points have their origin at the centre with y growing upward, so a 640 by
        // 480 picture puts (-200, 0) at row 240, column 120; the mask keeps the low 24 bits for
        // comparison with RED.
        return picture.row(picture.height / 2 - y)[picture.width / 2 + x] & 0xFFFFFF;
    }

    fs::path dir_;
};

constexpr platform::Pixel RED = 0xFF0000;
const std::string TARGET = KAVRO_REPLAY_TARGET;

// PERIODIC(2) counts as two events and MOUSE as one, giving 3; the final PERIODIC(1) has no line
// end, so it is reported and not played.
TEST_F(Replay, ACrLfScriptPlaysThroughAndAnUnendedLastLineIsNamed) {
    std::string script = write_script("KAVRO_PERIODIC(2);\r\n\r\nKAVRO_MOUSE(50, 60);\r\nKAVRO_PERIODIC(1);");
    Outcome r = run({TARGET, script, "--frames", "0", "--out", (dir_ / "crlf").string()});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("script: 3 events played, 1 blank lines skipped; line 4, the last, has no line end and "
                            "was not played"),
              std::string::npos)
        << r.output;
}

// PERIODIC(4), MOUSE and PERIODIC(2) make 4 + 1 + 2 = 7 events; the target moves 5 per tick, so
// after frame 4 the ball is at -200 + 4 * 5 = -180, and frame 5 shows the click at (50, 60).
TEST_F(Replay, AnyProgramReplaysToTheChosenFramesAndAGif) {
    std::string script = write_script("KAVRO_PERIODIC(4);\n\nKAVRO_MOUSE(50, 60);\nKAVRO_PERIODIC(2);\n");
    fs::path out = dir_ / "frames";
    Outcome r = run({TARGET, script, "--frames", "0,4,5,8", "--out", out.string(), "--gif", (dir_ / "a.gif").string()});
    ASSERT_EQ(r.code, 0) << r.output;
    // Seven script events, then one more turn for the close box.
    EXPECT_NE(r.output.find("turns: 8, frames written: 4"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("script: 7 events played, 1 blank lines skipped"), std::string::npos) << r.output;
    EXPECT_EQ(at(frame(out, 0), -200, 0), RED);
    EXPECT_EQ(at(frame(out, 4), -180, 0), RED);
    EXPECT_EQ(at(frame(out, 5), 50, 60), RED);
    // Only the frames named in --frames are written; 1 was not named.
    EXPECT_FALSE(fs::exists(out / "frame-000001.png"));
    // The picture after the closing close box is the client area, as every other.
    EXPECT_EQ(frame(out, 8).width, frame(out, 0).width);
    EXPECT_EQ(frame(out, 8).height, frame(out, 0).height);
    // Only checks that a GIF of some substance was written, not its contents.
    EXPECT_GT(fs::file_size(dir_ / "a.gif"), 100u);
    // A relative path, so it looks in the test's current folder.
    EXPECT_FALSE(fs::exists("KAVRO.SCR")) << "nothing is written into the current directory";
}

// Three ticks, one click and the closing turn make 5 turns, so the default of writing every frame
// gives frames 0 to 5, six in all.
TEST_F(Replay, CompareFindsEqualFramesAndTheFirstDifferingOne) {
    std::string script = write_script("KAVRO_PERIODIC(3);\nKAVRO_MOUSE(0, 0);\n");
    fs::path reference = dir_ / "reference";
    ASSERT_EQ(run({TARGET, script, "--out", reference.string()}).code, 0);
    Outcome same = run({TARGET, script, "--out", (dir_ / "a").string(), "--compare", reference.string()});
    EXPECT_EQ(same.code, 0) << same.output;
    EXPECT_NE(same.output.find("6 frames compared, 0 differ\n"), std::string::npos) << same.output;

    // One pixel of frame 2 is changed and frame 4's reference removed, so exactly two frames
    // differ and frame 2 is the first, by one pixel.
    platform::Bitmap changed = frame(reference, 2);
    changed.row(1)[1] = 0x123456;
    ASSERT_TRUE(platform::write_png((reference / "frame-000002.png").c_str(), changed));
    fs::remove(reference / "frame-000004.png");
    Outcome differs = run({TARGET, script, "--out", (dir_ / "b").string(), "--compare", reference.string()});
    EXPECT_EQ(differs.code, replay::EXIT_FRAMES_DIFFER);
    EXPECT_NE(differs.output.find("6 frames compared, 2 differ; first: frame 2, 1 pixels"), std::string::npos)
        << differs.output;
    EXPECT_NE(differs.output.find("no reference picture"), std::string::npos);
    platform::Bitmap difference;
    // The difference picture marks the changed pixel in red and leaves unchanged pixels another
    // colour.
    ASSERT_TRUE(platform::read_png((dir_ / "b" / "frame-000002-difference.png").c_str(), difference));
    EXPECT_EQ(difference.row(1)[1] & 0xFFFFFF, RED);
    EXPECT_NE(difference.row(5)[5] & 0xFFFFFF, RED);
}

// Key 113 is q, so turns 1 and 2 are ticks and the program ends itself at turn 3, before the
// PERIODIC(9) line; key 99 is c, which aborts the target.
TEST_F(Replay, ProgramsThatEndEarlyCrashOrAreNoKavroProgramGetTheirOwnExitCodes) {
    std::string gif = (dir_ / "a.gif").string();
    Outcome early = run({TARGET, write_script("KAVRO_PERIODIC(2);\nKAVRO_KBD(113);\nKAVRO_PERIODIC(9);\n"), "--frames",
                         "0", "--out", dir_.string()});
    EXPECT_EQ(early.code, replay::EXIT_ENDED_EARLY) << early.output;
    EXPECT_NE(early.output.find("ended by itself at turn 3 (after a key, script line 2)"), std::string::npos)
        << early.output;

    Outcome crash = run({TARGET, write_script("KAVRO_PERIODIC(2);\nKAVRO_KBD(99);\n"), "--gif", gif});
    EXPECT_EQ(crash.code, replay::EXIT_PROGRAM_FAILED) << crash.output;
    EXPECT_NE(crash.output.find("crashed (signal 6, Aborted) at turn 3 (after a key, script line 2); " + gif +
                                " was not written"),
              std::string::npos)
        << crash.output;
    EXPECT_FALSE(fs::exists(gif)) << "a GIF cut short is not put in place";
    // The two entries are the shared script.scr and the frame 0 of the first run; a partial GIF or
    // its temporaries would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2) << "nor its temporaries left";

    // A program that is not built on KAVRO never asks for an event, so the replay has nothing to
    // play.
    Outcome other = run({"/bin/true", write_script("KAVRO_PERIODIC(1);\n")});
    EXPECT_EQ(other.code, replay::EXIT_PROGRAM_FAILED);
    EXPECT_NE(other.output.find("is it a KAVRO program?"), std::string::npos) << other.output;
}

// With no --out, frames of ball.scr go into ball-frames beside it.
TEST_F(Replay, WithoutOutFramesGoBesideTheScriptAndACompareKeepsOnlyItsDifferences) {
    std::string script = write_script("KAVRO_PERIODIC(2);\n", "ball.scr");
    Outcome plain = run({TARGET, script, "--frames", "0,1"});
    ASSERT_EQ(plain.code, 0) << plain.output;
    EXPECT_TRUE(fs::exists(dir_ / "ball-frames" / "frame-000001.png"));
    EXPECT_FALSE(fs::exists("frame-000000.png")) << "nothing loose in the current folder";

    // Moved aside so the next runs can show whether they leave a ball-frames folder of their own.
    fs::rename(dir_ / "ball-frames", dir_ / "reference");
    Outcome same = run({TARGET, script, "--frames", "0,1", "--compare", (dir_ / "reference").string()});
    EXPECT_EQ(same.code, 0) << same.output;
    EXPECT_NE(same.output.find("2 frames compared, 0 differ"), std::string::npos) << same.output;
    EXPECT_FALSE(fs::exists(dir_ / "ball-frames")) << "the frames compared are not kept";

    platform::Bitmap changed = frame(dir_ / "reference", 1);
    changed.row(2)[2] = 0x123456;
    ASSERT_TRUE(platform::write_png((dir_ / "reference" / "frame-000001.png").c_str(), changed));
    Outcome differs = run({TARGET, script, "--frames", "0,1", "--compare", (dir_ / "reference").string()});
    EXPECT_EQ(differs.code, replay::EXIT_FRAMES_DIFFER) << differs.output;
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir_ / "ball-frames")) kept.push_back(entry.path().filename());
    // Of the compared frames only the difference picture of the changed frame 1 stays.
    EXPECT_EQ(kept, std::vector<std::string>{"frame-000001-difference.png"});
}

// The reference is made from the same script without the last key, so the crashing run's frames 0
// to 3 should all match it.
TEST_F(Replay, ACrashIsNamedAtItsTurnAndTheFramesBeforeItAreCompared) {
    fs::path reference = dir_ / "reference";
    ASSERT_EQ(
        run({TARGET, write_script("KAVRO_PERIODIC(2);\nKAVRO_MOUSE(50, 60);\n"), "--out", reference.string()}).code, 0);
    // The key c crashes the program at turn 4, after frames 0 to 3.
    Outcome crash = run({TARGET, write_script("KAVRO_PERIODIC(2);\nKAVRO_MOUSE(50, 60);\nKAVRO_KBD(99);\n"), "--out",
                         (dir_ / "new").string(), "--compare", reference.string()});
    EXPECT_EQ(crash.code, replay::EXIT_PROGRAM_FAILED) << crash.output;
    // Both the comparison of the frames before the crash and the crash itself must be reported.
    const std::size_t compared = crash.output.find("4 frames compared, 0 differ\n");
    const std::size_t crashed = crash.output.find("crashed (signal 6, Aborted) at turn 4 (after a key, script line 3)");
    EXPECT_NE(compared, std::string::npos) << crash.output;
    EXPECT_NE(crashed, std::string::npos) << crash.output;
}

TEST_F(Replay, TheDialogIsAnsweredFromTheCommandLineAndEmptyWhenNoAnswerIsLeft) {
    std::string script = write_script("KAVRO_PERIODIC(1);\n");
    // Runs the greeting program with the given answers, stores its outcome through the reference,
    // and measures the purple ink of its first frame.
    auto greeting_ink = [&](const std::vector<std::string>& answers, const std::string& folder, Outcome& outcome) {
        std::vector<std::string> args{KAVRO_GREETING, script, "--frames", "0", "--out", (dir_ / folder).string()};
        for (const std::string& answer : answers) args.insert(args.end(), {"--answer", answer});
        outcome = run(args);
        return test_support::ink_of(frame(dir_ / folder, 0), kavro::color_value(KAVRO_PURPLE));
    };
    Outcome ada, twice, none;
    test_support::Ink ada_ink = greeting_ink({"Ada"}, "ada", ada);
    ASSERT_EQ(ada.code, 0) << ada.output;
    EXPECT_NE(ada.output.find("dialog: 1 of 1 answers given\n"), std::string::npos) << ada.output;
    // The same answer gives the same greeting; no answer greets a "stranger", wider.
    EXPECT_EQ(greeting_ink({"Ada", "unused"}, "twice", twice), ada_ink);
    EXPECT_NE(twice.output.find("dialog: 1 of 2 answers given\n"), std::string::npos) << twice.output;
    test_support::Ink stranger_ink = greeting_ink({}, "none", none);
    ASSERT_EQ(none.code, 0) << none.output;
    EXPECT_NE(none.output.find("answered empty 1 times, with no --answer left"), std::string::npos) << none.output;
    EXPECT_GT(ada_ink.count, 0);
    // The unanswered greeting must be more than 40 pixels wider than Ada's.
    EXPECT_GT(stranger_ink.right - stranger_ink.left, ada_ink.right - ada_ink.left + 40);
}

// Key 105 is i, pressed at turn 3, so the toolkit's warning about colour 99 belongs to frame 3;
// the click at turn 4 prints in frame 4, and the end of the script is reported there too.
TEST_F(Replay, TheLogHoldsWhatTheProgramPrintedWithTheFrameItBelongsTo) {
    std::string script = write_script("KAVRO_PERIODIC(2);\nKAVRO_KBD(105);\nKAVRO_MOUSE(5, 6);\n");
    fs::path log = dir_ / "run.log";
    Outcome r = run({TARGET, script, "--frames", "0", "--out", dir_.string(), "--log", log.string()});
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The toolkit's own messages are the text window's lines too.
    EXPECT_EQ(text,
              "frame 3: Illegal color 99; using RED.\nframe 4: click at (5, 6)\n"
              "frame 4: EOF encountered in script file KAVRO.SCR\n");

    // A crash keeps what was printed before it; a log that is the script is refused.
    std::ofstream(log) << "old";
    // The click prints at frame 1, then key c aborts at turn 2; only the line printed before the
    // crash remains.
    Outcome crash = run({TARGET, write_script("KAVRO_MOUSE(1, 2);\nKAVRO_KBD(99);\n"), "--log", log.string()});
    EXPECT_EQ(crash.code, replay::EXIT_PROGRAM_FAILED) << crash.output;
    std::ifstream again(log);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()),
              "frame 1: click at (1, 2)\n");
    // A log path equal to the script path is refused, so the script is never overwritten.
    EXPECT_EQ(run({TARGET, script, "--log", script}).code, replay::EXIT_BAD_INPUT);
}

TEST_F(Replay, HostileInputIsBoundedAndSaidInOneLine) {
    // The largest int as a tick count; only the bounds below stop it.
    std::string endless = write_script("KAVRO_PERIODIC(2147483647);\n");
    Outcome bound = run({TARGET, endless, "--max-turns", "30", "--out", dir_.string()});
    EXPECT_EQ(bound.code, replay::EXIT_BOUND_REACHED) << bound.output;
    EXPECT_NE(bound.output.find("stopped after 30 turns (--max-turns)"), std::string::npos) << bound.output;
    Outcome frames = run({TARGET, endless, "--max-frames", "5", "--out", (dir_ / "f").string()});
    EXPECT_EQ(frames.code, replay::EXIT_BOUND_REACHED) << frames.output;
    // --max-frames 5 leaves exactly five pictures in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "f"), fs::directory_iterator()), 5);

    // A start time outside the accepted range is rejected, and the message names that range.
    Outcome time = run({TARGET, endless, "--start-time", "9223372036854775807"});
    EXPECT_EQ(time.code, replay::EXIT_BAD_INPUT);
    EXPECT_NE(time.output.find("from 0 to 253402300799"), std::string::npos) << time.output;
    // The GIF path's folder does not exist, so the run is refused before playing.
    std::string gif = (dir_ / "no-such-dir" / "a.gif").string();
    Outcome unwritable = run({TARGET, endless, "--gif", gif});
    EXPECT_EQ(unwritable.code, replay::EXIT_BAD_INPUT);
    EXPECT_NE(unwritable.output.find("cannot write " + gif), std::string::npos) << unwritable.output;
    EXPECT_EQ(run({TARGET, (dir_ / "missing.scr").string()}).code, replay::EXIT_BAD_INPUT);
    // A malformed --frames value and an unknown option each give the bad-input code.
    EXPECT_EQ(run({"x.scr", "--frames", "every:0"}).code, replay::EXIT_BAD_INPUT);
    EXPECT_EQ(run({"x.scr", "--bogus"}).code, replay::EXIT_BAD_INPUT);

    Outcome binary = run({TARGET,
                          write_script(std::string("\x7f"
                                                   "ELF\x02\x01\x01\0\0\0\n\x03\x00>\0",
                                                   16)),
                          "--frames", "0", "--out", dir_.string()});
    EXPECT_EQ(binary.code, 0) << binary.output;
    EXPECT_NE(binary.output.find("playback stopped at line 1, which is no event line"), std::string::npos)
        << binary.output;

    Outcome help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    // rfind at position 0 returning 0 means the output begins with the usage line.
    EXPECT_EQ(help.output.rfind("usage: kavro-replay [PROGRAM] SCRIPT", 0), 0u) << help.output;
}

// Only a script is given, no program; four chosen frames are compared against pictures kept in the
// source tree.
TEST_F(Replay, DemoFramesOfTheBridgeMatchTheirReferencePictures) {
    fs::path demo = fs::path(KAVRO_SOURCE_DIR) / "examples" / "demo.scr";
    fs::path golden = fs::path(KAVRO_SOURCE_DIR) / "tests" / "tools" / "golden";
    fs::path out = dir_ / "demo";
    Outcome r = run({demo.string(), "--frames", "0,150,330,400", "--out", out.string()});
    ASSERT_EQ(r.code, 0) << r.output;
    for (int number : {0, 150, 330, 400}) {
        platform::Bitmap expected = frame(golden, number), actual = frame(out, number);
        std::int64_t differing = replay::differing_pixels(actual, expected);
        // A little room for glyph rendering differences between FreeType builds.
        if (differing > 200) {
            test_support::save_picture(actual, "actual-frame-" + std::to_string(number) + ".png");
            test_support::save_picture(replay::difference_picture(actual, expected),
                                       "difference-frame-" + std::to_string(number) + ".png");
        }
        EXPECT_LE(differing, 200) << number << ": see the pictures in " << test_support::output_dir();
    }
}

}  // namespace
