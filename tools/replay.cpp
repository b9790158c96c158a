// kavro-replay's argument parsing and the run: the program in a child process,
// its outcome read back and reported.
#include "tools/replay.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/base/replacing_file.h"
#include "toolkit/frame_list.h"
#include "toolkit/kavro.h"
#include "tools/compare.h"

namespace replay {
namespace fs = std::filesystem;

const char* const USAGE =
    "usage: kavro-replay [PROGRAM] SCRIPT [--start-time SECONDS] [--frames LIST] [--gif FILE] [--then-run N]\n"
    "                    [--out DIR] [--compare DIR] [--max-turns N] [--max-frames N] [--max-seconds N]\n"
    "                    [--answer TEXT]... [--log FILE]\n"
    "Runs PROGRAM (the bridge scene when none is given) headless, plays SCRIPT from its first wait for an\n"
    "event on and writes the chosen frames (0,83,500 | 100-120 | every:K | all) as DIR/frame-NNNNNN.png.\n"
    "Each output is written beside its path and put in place only when complete; a failed or interrupted\n"
    "run leaves what was there. --max-seconds (default 30) bounds the run on the clock and the program's\n"
    "processor time; whatever the program started ends with it. Each --answer answers the program's\n"
    "prompt dialog (KAVRO_gets) in turn, as if typed and confirmed; with none left it is answered empty.\n"
    "--log FILE keeps what the program printed to its text window, each line as \"frame N: TEXT\".\n"
    "Exit codes: 0 done, 1 frames differ from --compare, 2 bad input, or an output that cannot be written\n"
    "or would overwrite the script, the program or the reference frames, 3 the program ended before the\n"
    "script did, 4 the program crashed or failed, 5 --max-turns, --max-frames, --max-seconds or the\n"
    "virtual-time bound reached.\n";

namespace {

// The program's process group while it runs, for the signal handler.
volatile sig_atomic_t child_group = 0;
// The signal that interrupted the run, or 0. run_replay turns it into exit code 128 plus the
// signal number, so SIGINT gives 130.
volatile sig_atomic_t interrupted = 0;

// Only records the signal and kills the program's whole process group, given as a negative id. A
// signal that arrives before child_group is set is caught later by run_program's checks of
// interrupted.
void end_on_signal(int signal) {
    interrupted = signal;
    if (child_group > 0) kill(-static_cast<pid_t>(child_group), SIGKILL);
}

// Accepts only a whole decimal number from 0 to most with nothing after it: "12x", "-1", an empty
// string and a value out of range (errno set) all give false, and value is left unchanged.
bool parse_count(const char* text, std::int64_t& value, std::int64_t most) {
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    long long parsed = std::strtoll(text, &end, 10);
    if (*end || errno || parsed < 0 || parsed > most) return false;
    value = parsed;
    return true;
}

// The bridge program installed beside kavro-replay (or one folder up, in a build tree).
std::string default_program() {
    std::error_code failed;
    fs::path self = fs::read_symlink("/proc/self/exe", failed);
    // When /proc/self/exe cannot be read, the bare name is returned. When neither candidate is
    // executable, the sibling path is returned, so the error message names where the program was
    // looked for.
    if (failed) return "kavro-bridge";
    for (const fs::path& candidate :
         {self.parent_path() / "kavro-bridge", self.parent_path().parent_path() / "kavro-bridge"})
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    return (self.parent_path() / "kavro-bridge").string();
}

// started is false when the pipe or the fork failed. report is everything the program wrote to the
// pipe, and progress is the shared record as the program last left it.
struct ChildResult {
    bool started = false;
    pid_t pid = 0;
    int status = 0;
    std::string report;
    kavro::ReplayProgress progress;
    double cpu_seconds = 0;
    bool out_of_time = false;  // --max-seconds on the clock
};

// For example, 2 seconds and 500000 microseconds give 2.5.
double seconds_of(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// The parent process of `pid`, from /proc (its name may hold spaces and parentheses).
pid_t parent_of(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name sits in parentheses and may itself hold ')', so the last ')' marks its end.
    // For "42 (a) b) S 17 ...", the state is S and the parent is 17. A process already gone gives
    // empty text and 0.
    std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(text.substr(close + 1));
    std::string state;
    long parent = 0;
    rest >> state >> parent;
    return static_cast<pid_t>(parent);
}

// Everything the program left running has become kavro-replay's child (it
// is their subreaper): each is ended and reaped, until none is left.
void end_descendants() {
    // Each round kills every process whose parent is kavro-replay, then blocks to reap one. ECHILD
    // means none is left. Entries of /proc that are not numbers read as 0 and are skipped. After 5
    // seconds it gives up.
    const pid_t self = getpid();
    auto give_up_at = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < give_up_at) {
        if (DIR* proc = opendir("/proc")) {
            while (dirent* entry = readdir(proc)) {
                pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
                if (pid > 0 && parent_of(pid) == self) kill(pid, SIGKILL);
            }
            closedir(proc);
        }
        if (waitpid(-1, nullptr, 0) < 0 && errno == ECHILD) return;
    }
}

ChildResult run_program(const std::string& program, const kavro::ReplaySettings& settings,
                        const ReplayOptions& options) {
    ChildResult result;
    int pipe_ends[2];
    // The pipe carries the program's report. Both ends close on exec, and the child makes only the
    // write end inheritable.
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) return result;
    // Shared with the program, which keeps its turn and event there.
    int progress_fd = memfd_create("kavro-replay-progress", MFD_CLOEXEC);
    void* shared = MAP_FAILED;
    // ftruncate fills the region with zeros, so a program that never writes its progress reads
    // back as turn 0, "before its first event".
    if (progress_fd >= 0 && ftruncate(progress_fd, sizeof(kavro::ReplayProgress)) == 0)
        shared = mmap(nullptr, sizeof(kavro::ReplayProgress), PROT_READ | PROT_WRITE, MAP_SHARED, progress_fd, 0);
    // As subreaper, kavro-replay becomes the parent of anything the program leaves orphaned, which
    // lets end_descendants find and reap those processes.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    struct sigaction action {};
    action.sa_handler = end_on_signal;
    sigemptyset(&action.sa_mask);
    struct sigaction previous[3];
    const int signals[3] = {SIGINT, SIGTERM, SIGHUP};
    // The handlers are installed before the fork, so a signal during start-up is recorded rather
    // than killing kavro-replay with the program still alive.
    for (int i = 0; i < 3; ++i) sigaction(signals[i], &action, &previous[i]);

    const pid_t launcher = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        // Its own process group, so that ending the group ends all it started;
        // and it ends with kavro-replay, however kavro-replay ends.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If kavro-replay died before the death signal was armed, the child has already been
        // reparented and exits at once.
        if (getppid() != launcher) _exit(127);
        // Only the report pipe's write end is made to survive exec; the read end still closes.
        fcntl(pipe_ends[1], F_SETFD, 0);
        setenv("KAVRO_REPLAY_SCRIPT", settings.script.c_str(), 1);
        setenv("KAVRO_REPLAY_START_TIME", std::to_string(options.start_time).c_str(), 1);
        setenv("KAVRO_REPLAY_FRAMES", options.frames.c_str(), 1);
        setenv("KAVRO_REPLAY_OUT", settings.out_dir.c_str(), 1);
        setenv("KAVRO_REPLAY_GIF", settings.gif.c_str(), 1);
        setenv("KAVRO_REPLAY_LOG", settings.log.c_str(), 1);
        setenv("KAVRO_REPLAY_THEN_RUN", std::to_string(options.then_run).c_str(), 1);
        setenv("KAVRO_REPLAY_MAX_TURNS", std::to_string(options.max_turns).c_str(), 1);
        setenv("KAVRO_REPLAY_MAX_FRAMES", std::to_string(options.max_frames).c_str(), 1);
        setenv("KAVRO_REPLAY_REPORT_FD", std::to_string(pipe_ends[1]).c_str(), 1);
        setenv("KAVRO_REPLAY_ANSWERS", std::to_string(options.answers.size()).c_str(), 1);
        for (std::size_t i = 0; i < options.answers.size(); ++i)
            setenv(("KAVRO_REPLAY_ANSWER_" + std::to_string(i + 1)).c_str(), options.answers[i].c_str(), 1);
        if (shared != MAP_FAILED) {
            fcntl(progress_fd, F_SETFD, 0);
            setenv("KAVRO_REPLAY_PROGRESS_FD", std::to_string(progress_fd).c_str(), 1);
        }
        // Processor time beyond the bound ends it even when its threads outrun the clock.
        rlim_t seconds = static_cast<rlim_t>(options.max_seconds);
        // The soft limit sends SIGXCPU at max_seconds of processor time, and the hard limit kills
        // one second later. run_replay recognises either signal as the time bound.
        struct rlimit cpu {
            seconds, seconds + 1
        };
        setrlimit(RLIMIT_CPU, &cpu);
        // The dispositions kavro-replay had before are restored, so the program inherits them.
        // Ignored signals stay ignored across exec.
        for (int i = 0; i < 3; ++i) sigaction(signals[i], &previous[i], nullptr);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        execv(program.c_str(), argv);
        // 127 is the status describe_status reads as "could not be started".
        _exit(127);
    }
    // The parent keeps only the read end. The child's copy of the progress memory is mapped, so
    // its descriptor is no longer needed here.
    close(pipe_ends[1]);
    if (progress_fd >= 0) close(progress_fd);
    if (pid > 0) {
        // Setting the group in the parent too means the group exists before any kill(-pid),
        // whichever process runs first.
        setpgid(pid, pid);
        result.started = true;
        result.pid = pid;
        child_group = pid;
        // Covers a signal that arrived before child_group named the group.
        if (interrupted) kill(-pid, SIGKILL);
        fcntl(pipe_ends[0], F_SETFL, O_NONBLOCK);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.max_seconds);
        char buffer[4096];
        rusage usage{};
        bool ended = false;
        // The program's end is what counts, not the pipe's: a child it forked may hold the pipe.
        while (!ended) {
            pollfd readable{pipe_ends[0], POLLIN, 0};
            // Each round waits up to 50 ms for output, drains the non-blocking pipe and checks
            // once for the program's end. A kill for an interrupt or the deadline is repeated each
            // round until the program is reaped.
            poll(&readable, 1, 50);
            for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
                result.report.append(buffer, static_cast<std::size_t>(got));
            pid_t done = wait4(pid, &result.status, WNOHANG, &usage);
            // A wait error other than EINTR also ends the loop, so the loop cannot spin forever on
            // a child that cannot be waited for.
            if (done == pid || (done < 0 && errno != EINTR)) {
                ended = true;
            } else if (interrupted) {
                kill(-pid, SIGKILL);
            } else if (std::chrono::steady_clock::now() >= deadline) {
                result.out_of_time = true;
                kill(-pid, SIGKILL);
            }
        }
        // Output written just before the program ended is read after the loop.
        for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
            result.report.append(buffer, static_cast<std::size_t>(got));
        result.cpu_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
        // The group is killed once more for members that outlived the program; end_descendants
        // then handles those that left the group.
        kill(-pid, SIGKILL);
        child_group = 0;
        end_descendants();
    }
    close(pipe_ends[0]);
    if (shared != MAP_FAILED) {
        // The progress record is read only after the program has ended, so it holds the program's
        // last values.
        result.progress = *static_cast<const kavro::ReplayProgress*>(shared);
        munmap(shared, sizeof(kavro::ReplayProgress));
    }
    for (int i = 0; i < 3; ++i) sigaction(signals[i], &previous[i], nullptr);
    return result;
}

// Each line is "key value". The value has one leading space removed and is read as a number, or 0
// when it is not one; bound and output-error keep the text. Each "png N" adds frame N. Unknown
// keys are ignored, and only a report ending in "end" counts as complete, so a program that died
// while reporting counts as unreported.
bool read_outcome(const std::string& report, kavro::ReplayOutcome& outcome) {
    std::istringstream in(report);
    std::string key;
    bool complete = false;
    while (in >> key) {
        std::string rest;
        std::getline(in, rest);
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        long long number = std::atoll(rest.c_str());
        if (key == "turns")
            outcome.turns = number;
        else if (key == "frames")
            outcome.frames = number;
        else if (key == "script-events")
            outcome.script_events = number;
        else if (key == "blank-lines")
            outcome.blank_lines = number;
        else if (key == "stopped-at-line")
            outcome.stopped_at_line = number;
        else if (key == "unended-line")
            outcome.unended_line = number;
        else if (key == "answers-given")
            outcome.answers_given = number;
        else if (key == "answered-empty")
            outcome.answered_empty = number;
        else if (key == "playback-finished")
            outcome.playback_finished = number != 0;
        else if (key == "bound")
            outcome.bound = rest;
        else if (key == "output-error")
            outcome.output_error = rest;
        else if (key == "png")
            outcome.png_frames.push_back(number);
        else if (key == "end")
            complete = true;
    }
    return complete;
}

std::string describe_status(int status) {
    if (WIFSIGNALED(status)) {
        int signal = WTERMSIG(status);
        return std::string("crashed (signal ") + std::to_string(signal) + ", " + strsignal(signal) + ")";
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "could not be started";
    // A status that is neither an exit nor a signal shows as -1.
    return "exited with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

const char* event_name(std::int64_t kind) {
    switch (kind) {
    case KAVRO_MOUSE: return "a click";
    case KAVRO_KBD: return "a key";
    case KAVRO_PERIODIC: return "a tick";
    case KAVRO_QUIT: return "the close box";
    case KAVRO_KEY_PRESS: return "a key press";
    case KAVRO_KEY_RELEASE: return "a key release";
    case KAVRO_BUTTON_DOWN: return "a button press";
    case KAVRO_BUTTON_UP: return "a button release";
    case KAVRO_MOTION: return "a pointer move";
    case KAVRO_WHEEL: return "a wheel turn";
    default: return "an event";
    }
}

// Where the program was: "at turn 12 (a click, script line 6)", or before its first turn.
std::string where_it_was(const kavro::ReplayProgress& progress) {
    if (progress.turns == 0) return "before its first event";
    std::string text = "at turn " + std::to_string(progress.turns) + " (after " + event_name(progress.event_kind);
    if (progress.script_line > 0) text += ", script line " + std::to_string(progress.script_line);
    return text + ")";
}

// The PNG frames a program that crashed had finished: the first of the chosen
// frames, in order, as many as it counted.
std::vector<std::int64_t> frames_written_before(const kavro::ReplayProgress& progress, const std::string& frames) {
    std::vector<std::int64_t> written;
    kavro::FrameList chosen;
    std::string ignored;
    if (!chosen.parse(frames, ignored)) return written;
    // Walks the chosen frames in order up to the last PNG frame, stopping once png_frames have
    // been collected. With "0,83,500", 2 PNGs and last frame 83, the result is {0, 83}. A list
    // that does not parse gives none.
    for (std::int64_t frame = 0;
         frame <= progress.last_png_frame && static_cast<std::int64_t>(written.size()) < progress.png_frames; ++frame)
        if (chosen.contains(frame)) written.push_back(frame);
    return written;
}

// Frames go beside the script when no --out is given: pong.scr's to pong-frames/.
std::string default_frames_folder(const std::string& script) {
    fs::path folder(script);
    // Only the last extension goes: "pong.scr" gives "pong-frames" and "a.b.scr" gives
    // "a.b-frames".
    folder.replace_extension();
    return folder.string() + "-frames";
}

// Frames written only to be compared, in a folder of kavro-replay's own that
// goes when the run ends.
class ScratchFolder {
public:
    ScratchFolder() = default;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // The folder and all the frames written into it are removed when the object goes. Copying is
    // deleted so that this happens once.
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    bool make() {
        std::error_code failed;
        std::string pattern = (fs::temp_directory_path(failed) / "kavro-replay-XXXXXX").string();
        // mkdtemp replaces the six X characters in place. A temporary folder that cannot be found
        // or made leaves path_ empty and returns false.
        if (failed || !mkdtemp(pattern.data())) return false;
        path_ = pattern;
        return true;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Is `path` one of the files kavro-replay would write into out_dir?
bool is_frame_in(const fs::path& path, const std::string& out_dir) {
    std::error_code failed;
    // A path with no folder part lies in the current folder. Either folder missing makes
    // equivalent fail, which gives false.
    if (out_dir.empty() ||
        !fs::equivalent(path.parent_path().empty() ? fs::path(".") : path.parent_path(), out_dir, failed))
        return false;
    const std::string name = path.filename().string();
    // 16 is the shortest frame name, "frame-000000.png": six for "frame-", six digits and four for
    // ".png".
    return name.rfind("frame-", 0) == 0 && name.size() >= 16 && name.compare(name.size() - 4, 4, ".png") == 0;
}

bool same_file(const std::string& a, const std::string& b) {
    std::error_code failed;
    // False when either path does not exist.
    return fs::equivalent(a, b, failed);
}

// Is `inner` the folder `outer` or inside it (both need not exist yet)?
bool within(const std::string& inner, const std::string& outer) {
    std::error_code failed;
    // Both paths are made absolute and resolved as far as they exist, then compared component by
    // component: /refs/sub is within /refs, but /refs2 is not.
    fs::path a = fs::weakly_canonical(fs::absolute(inner, failed), failed);
    fs::path b = fs::weakly_canonical(fs::absolute(outer, failed), failed);
    if (failed) return false;
    auto [mismatch, rest] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    // A trailing empty component left of outer, from a trailing slash, still counts as a match.
    return mismatch == b.end() || (std::next(mismatch) == b.end() && mismatch->empty());
}

// One line on why an output would destroy an input, or empty.
std::string output_conflict(const ReplayOptions& options, const std::string& program, const std::string& out_dir) {
    // Checks run in order and the first conflict found is returned: the GIF against the script,
    // the program and the reference folder; the log against the script, the program and the GIF;
    // then the frames folder.
    if (!options.gif.empty()) {
        if (same_file(options.gif, options.script)) return "the GIF " + options.gif + " is the script";
        if (same_file(options.gif, program)) return "the GIF " + options.gif + " is the program";
        std::string gif_folder = fs::path(options.gif).parent_path().string();
        if (!options.compare_dir.empty() && within(gif_folder.empty() ? "." : gif_folder, options.compare_dir))
            return "the GIF " + options.gif + " would go into the reference folder " + options.compare_dir;
    }
    if (!options.log.empty()) {
        if (same_file(options.log, options.script)) return "the log " + options.log + " is the script";
        if (same_file(options.log, program)) return "the log " + options.log + " is the program";
        if (same_file(options.log, options.gif)) return "the log " + options.log + " is the GIF";
    }
    if (!out_dir.empty()) {
        if (!options.compare_dir.empty() && within(out_dir, options.compare_dir))
            return "the frames would go into the reference folder " + options.compare_dir + " (--out " + out_dir + ")";
        if (is_frame_in(options.script, out_dir)) return "the frames would overwrite the script " + options.script;
        if (is_frame_in(program, out_dir)) return "the frames would overwrite the program " + program;
    }
    return "";
}

// Why the script cannot be read, or empty; a FIFO is refused without being opened for blocking.
std::string script_refusal(const std::string& script) {
    // O_NONBLOCK lets a FIFO with no writer open without waiting, so it can be refused after
    // fstat.
    int fd = open(script.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat info {};
    std::string why;
    if (fstat(fd, &info) != 0)
        why = std::strerror(errno);
    else if (S_ISDIR(info.st_mode))
        why = "it is a folder";
    else if (!S_ISREG(info.st_mode))
        why = S_ISFIFO(info.st_mode) ? "it is a FIFO, not a script file" : "it is no plain file";
    close(fd);
    return why;
}

std::string bound_text(const kavro::ReplayOutcome& outcome, const ReplayOptions& options) {
    if (outcome.bound == "max-turns")
        return "stopped after " + std::to_string(options.max_turns) + " turns (--max-turns)";
    if (outcome.bound == "max-frames")
        return "stopped after " + std::to_string(options.max_frames) + " frames (--max-frames)";
    // Any bound other than the turn and frame bounds is reported as the virtual-time bound.
    return "the program waited for input that never came; it was told to quit";
}

}  // namespace

bool parse_arguments(int argc, const char* const* argv, ReplayOptions& options, std::string& error) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value, or sets the error when none is left. The
        // checks that follow fill in their own message only when error is still empty, so this
        // message wins.
        auto value = [&](const char*& text) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            text = argv[++i];
            return true;
        };
        const char* text = nullptr;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            // --help wins over anything that follows, which is not parsed.
            return true;
        } else if (arg == "--start-time") {
            if (!value(text) || !parse_count(text, options.start_time, kavro::MAX_START_TIME)) {
                if (error.empty())
                    error = "--start-time needs whole seconds from 0 to " + std::to_string(kavro::MAX_START_TIME);
                return false;
            }
        } else if (arg == "--frames") {
            kavro::FrameList check;
            // The list is parsed only to check it; the text itself is what the program receives.
            if (!value(text) || !check.parse(text, error)) return false;
            options.frames = text;
        } else if (arg == "--gif") {
            if (!value(text)) return false;
            options.gif = text;
        } else if (arg == "--then-run" || arg == "--max-turns" || arg == "--max-frames" || arg == "--max-seconds") {
            std::int64_t& target = arg == "--then-run"     ? options.then_run
                                   : arg == "--max-turns"  ? options.max_turns
                                   : arg == "--max-frames" ? options.max_frames
                                                           : options.max_seconds;
            // --then-run accepts 0. The others need at least 1: up to MAX_SECONDS for
            // --max-seconds and up to 2^40 for the counts.
            const std::int64_t most = arg == "--max-seconds" ? MAX_SECONDS : INT64_C(1) << 40;
            if (!value(text) || !parse_count(text, target, most) || (arg != "--then-run" && target == 0)) {
                if (error.empty())
                    error = arg == "--max-seconds"
                                ? arg + " needs whole seconds from 1 to " + std::to_string(MAX_SECONDS)
                                : arg + " needs a whole number" + (arg == "--then-run" ? "" : " of 1 or more");
                return false;
            }
        } else if (arg == "--log") {
            if (!value(text)) return false;
            options.log = text;
        } else if (arg == "--answer") {
            if (!value(text)) return false;
            if (static_cast<std::int64_t>(options.answers.size()) >= kavro::MAX_ANSWERS) {
                error = "at most " + std::to_string(kavro::MAX_ANSWERS) + " --answer values";
                return false;
            }
            options.answers.push_back(text);
        } else if (arg == "--out") {
            if (!value(text)) return false;
            options.out_dir = text;
        } else if (arg == "--compare") {
            if (!value(text)) return false;
            options.compare_dir = text;
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.empty() || positional.size() > 2) {
        error = positional.empty() ? "no script given" : "one program and one script, please";
        error += " (kavro-replay --help)";
        return false;
    }
    // One positional argument is the script. Two are the program followed by the script.
    if (positional.size() == 2) options.program = positional[0];
    options.script = positional.back();
    return true;
}

int run_replay(const ReplayOptions& options, std::ostream& out, std::ostream& err) {
    std::error_code failed;
    std::string program = options.program.empty() ? default_program() : options.program;
    struct stat program_info {};
    if (stat(program.c_str(), &program_info) != 0 || access(program.c_str(), X_OK) != 0) {
        // errno here is from whichever of stat or access failed.
        err << "kavro-replay: cannot run program " << program << ": " << std::strerror(errno) << "\n";
        return EXIT_BAD_INPUT;
    }
    if (!S_ISREG(program_info.st_mode)) {
        err << "kavro-replay: cannot run program " << program << ": "
            << (S_ISDIR(program_info.st_mode) ? "it is a folder" : "it is no plain file") << "\n";
        return EXIT_BAD_INPUT;
    }
    if (std::string why = script_refusal(options.script); !why.empty()) {
        err << "kavro-replay: cannot read script " << options.script << ": " << why << "\n";
        return EXIT_BAD_INPUT;
    }
    kavro::ReplaySettings settings;
    settings.script = fs::absolute(options.script, failed).string();
    // PNG files go to --out, or beside the script unless only a GIF is asked
    // for; frames wanted only for --compare go to a scratch folder, and only
    // their difference pictures beside the script.
    const bool write_pngs = !options.out_dir.empty() || options.gif.empty() || !options.compare_dir.empty();
    const bool scratch_frames = options.out_dir.empty() && !options.compare_dir.empty();
    const std::string kept_dir = !options.out_dir.empty() ? options.out_dir : default_frames_folder(options.script);
    const std::string out_dir = write_pngs && !scratch_frames ? kept_dir : "";
    if (!options.compare_dir.empty() && !fs::is_directory(options.compare_dir, failed)) {
        err << "kavro-replay: no reference folder " << options.compare_dir << "\n";
        return EXIT_BAD_INPUT;
    }
    // Conflicts are checked against kept_dir whenever PNGs are written, because difference
    // pictures go there even when the frames go to scratch.
    if (std::string conflict = output_conflict(options, program, write_pngs ? kept_dir : ""); !conflict.empty()) {
        err << "kavro-replay: " << conflict << "; nothing was written\n";
        return EXIT_BAD_INPUT;
    }
    // The GIF is written to a file of kavro-replay's own beside it and put in
    // place only when the run went well; a failed run leaves the path as it was.
    platform::ReplacingFile gif_output;
    if (!options.gif.empty()) {
        fs::path gif = fs::absolute(options.gif, failed);
        std::string why;
        if (!gif_output.open(gif.string(), &why)) {
            err << "kavro-replay: cannot write " << gif.string() << ": " << why << "\n";
            return EXIT_BAD_INPUT;
        }
        // The program writes the GIF under the temporary name. The user's path is replaced only by
        // commit below.
        settings.gif = gif_output.temporary_path();
    }
    // The log likewise, put in place once the program ended, however it ended.
    platform::ReplacingFile log_output;
    if (!options.log.empty()) {
        fs::path log = fs::absolute(options.log, failed);
        std::string why;
        if (!log_output.open(log.string(), &why)) {
            err << "kavro-replay: cannot write " << log.string() << ": " << why << "\n";
            return EXIT_BAD_INPUT;
        }
        settings.log = log_output.temporary_path();
    }
    ScratchFolder scratch;
    bool made_out_dir = false;
    if (scratch_frames) {
        if (!scratch.make()) {
            err << "kavro-replay: cannot make a folder for the frames to compare in " << fs::temp_directory_path(failed)
                << "\n";
            return EXIT_BAD_INPUT;
        }
        settings.out_dir = scratch.path();
    } else if (write_pngs) {
        // made_out_dir records whether this run created the folder, so that only such a folder is
        // removed when left empty.
        made_out_dir = fs::create_directories(out_dir, failed);
        if (!fs::is_directory(out_dir, failed) || access(out_dir.c_str(), W_OK) != 0) {
            err << "kavro-replay: cannot write to " << out_dir << "\n";
            return EXIT_BAD_INPUT;
        }
        settings.out_dir = fs::absolute(out_dir, failed).string();
    }
    const std::string difference_dir = fs::absolute(kept_dir, failed).string();
    // A folder this run made and left empty (a program that drew nothing) goes again.
    struct EmptyFolderRemover {
        std::string path;
        ~EmptyFolderRemover() {
            std::error_code ignored;
            if (!path.empty() && fs::is_empty(path, ignored)) fs::remove(path, ignored);
        }
    } remove_if_empty{made_out_dir ? settings.out_dir : ""};

    interrupted = 0;
    ChildResult child = run_program(program, settings, options);
    // A program killed while writing leaves its temporaries; they go too.
    if (child.pid > 0) {
        // Temporaries are matched by the child's pid, so only files this program left behind are
        // removed.
        if (!settings.gif.empty()) platform::remove_temporaries_of(fs::path(settings.gif).parent_path(), child.pid);
        if (!settings.out_dir.empty()) platform::remove_temporaries_of(settings.out_dir, child.pid);
    }
    if (!child.started) {
        err << "kavro-replay: cannot start " << program << "\n";
        return EXIT_PROGRAM_FAILED;
    }
    // The log is put in place even when the program failed, but not after an interrupt.
    if (!options.log.empty() && !interrupted) {
        std::string why;
        if (!log_output.commit(&why)) err << "kavro-replay: cannot write " << options.log << ": " << why << "\n";
    }
    const std::string gif_note = options.gif.empty() ? "" : "; " + options.gif + " was not written";
    if (interrupted) {
        err << "kavro-replay: interrupted (" << strsignal(interrupted) << ") " << where_it_was(child.progress)
            << "; the program was ended" << gif_note << "\n";
        return 128 + interrupted;
    }
    // A program killed at the processor-time limit is reported as bound-reached, not as a crash,
    // because this check comes before the report is read.
    const bool out_of_cpu = child.cpu_seconds >= static_cast<double>(options.max_seconds) &&
                            WIFSIGNALED(child.status) &&
                            (WTERMSIG(child.status) == SIGXCPU || WTERMSIG(child.status) == SIGKILL);
    if (child.out_of_time || out_of_cpu) {
        err << "kavro-replay: stopped after " << options.max_seconds << " seconds"
            << (child.out_of_time ? "" : " of processor time") << " (--max-seconds) " << where_it_was(child.progress)
            << "; the program was ended" << gif_note << "\n";
        return EXIT_BOUND_REACHED;
    }
    kavro::ReplayOutcome outcome;
    bool reported = read_outcome(child.report, outcome);
    bool clean_exit = WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0;
    // An incomplete report or a non-zero exit is a failure. Frames written before it are still
    // compared for information, but the result is always EXIT_PROGRAM_FAILED.
    if (!reported || !clean_exit) {
        // What it drew before it failed still says how far it was right.
        if (!options.compare_dir.empty() && !settings.out_dir.empty())
            compare_frames(frames_written_before(child.progress, options.frames), settings.out_dir, options.compare_dir,
                           difference_dir, out, err);
        // A clean exit with no report means the program never reached the point where the toolkit
        // reports.
        if (!reported && clean_exit)
            err << "kavro-replay: " << program << " ended without opening KAVRO's windows (is it a KAVRO program?)"
                << gif_note << "\n";
        else
            err << "kavro-replay: " << program << " " << describe_status(child.status) << " "
                << where_it_was(child.progress) << gif_note << "\n";
        return EXIT_PROGRAM_FAILED;
    }
    if (!outcome.output_error.empty()) {
        // The program wrote the GIF under kavro-replay's temporary name; the user knows it by theirs.
        std::string failure = outcome.output_error;
        // The program's message names the temporary GIF path; that prefix is swapped for the path
        // the user gave.
        if (!settings.gif.empty() && failure.rfind(settings.gif, 0) == 0)
            failure.replace(0, settings.gif.size(), options.gif);
        err << "kavro-replay: cannot write " << failure << gif_note << "\n";
        return EXIT_BAD_INPUT;
    }
    if (!options.gif.empty()) {
        std::string why;
        // The GIF is committed only here, after the program has succeeded and written everything.
        if (!gif_output.commit(&why)) {
            err << "kavro-replay: cannot write " << options.gif << ": " << why << "\n";
            return EXIT_BAD_INPUT;
        }
    }

    out << "turns: " << outcome.turns << ", frames written: " << outcome.frames;
    if (!options.gif.empty()) out << " (GIF " << fs::absolute(options.gif, failed).string() << ")";
    if (scratch_frames)
        out << ", PNG files: " << outcome.png_frames.size() << " to compare, not kept";
    else if (write_pngs)
        out << ", PNG files: " << outcome.png_frames.size() << " in " << settings.out_dir;
    out << "\n";
    out << "script: " << outcome.script_events << " events played";
    if (outcome.blank_lines > 0) out << ", " << outcome.blank_lines << " blank lines skipped";
    if (outcome.stopped_at_line > 0)
        out << "; playback stopped at line " << outcome.stopped_at_line << ", which is no event line";
    if (outcome.unended_line > 0)
        out << "; line " << outcome.unended_line << ", the last, has no line end and was not played";
    out << "\n";
    // The dialog line appears only when answers were given, asked for, or answered empty.
    if (outcome.answers_given + outcome.answered_empty > 0 || !options.answers.empty()) {
        out << "dialog: " << outcome.answers_given << " of " << options.answers.size() << " answers given";
        if (outcome.answered_empty > 0)
            out << "; answered empty " << outcome.answered_empty << " times, with no --answer left";
        out << "\n";
    }

    // A bound reached ends with its own exit code before any comparison.
    if (!outcome.bound.empty()) {
        err << "kavro-replay: " << bound_text(outcome, options) << "\n";
        return EXIT_BOUND_REACHED;
    }
    // When the program ended before the script did, the frames are still compared for information,
    // but the exit code says it ended early.
    if (!outcome.playback_finished) {
        if (!options.compare_dir.empty())
            compare_frames(outcome.png_frames, settings.out_dir, options.compare_dir, difference_dir, out, err);
        err << "kavro-replay: " << program << " ended by itself " << where_it_was(child.progress)
            << ", before the script was played through\n";
        return EXIT_ENDED_EARLY;
    }
    // Only now does the comparison decide between EXIT_DONE and EXIT_FRAMES_DIFFER.
    if (!options.compare_dir.empty())
        return compare_frames(outcome.png_frames, settings.out_dir, options.compare_dir, difference_dir, out, err)
                   ? EXIT_DONE
                   : EXIT_FRAMES_DIFFER;
    return EXIT_DONE;
}

}  // namespace replay
