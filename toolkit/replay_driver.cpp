// Replaying a script through a KAVRO program headless: settings from the
// environment, pictures at the chosen turns, a report to the launcher.
#include "toolkit/replay_driver.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "platform/backends/headless_backend.h"
#include "platform/core/input.h"
#include "toolkit/picture_writer.h"
#include "toolkit/program_backend.h"
#include "toolkit/state.h"

namespace kavro {

bool replay_active = false;

namespace {

constexpr int GIF_CENTISECONDS = 10;  // 10 frames a second, as the animation runs
// Room in virtual time beyond the turns allowed, for a program's own waits.
constexpr std::int64_t SPARE_VIRTUAL_MS = 60'000;

struct Driver {
    ReplaySettings settings;
    platform::HeadlessBackend* headless = nullptr;
    ReplayOutcome outcome;
    std::unique_ptr<PictureWriter> pictures;  // none when no picture is kept
    bool started = false;
    bool playback_over = false;
    bool closing = false;
    bool finished = false;
    std::int64_t turns_after_playback = 0;
    std::int64_t last_captured = -1;
    ReplayProgress* progress = nullptr;  // the launcher's, or own_progress
    ReplayProgress own_progress;
    std::FILE* log = nullptr;  // a file kavro-replay made for the text window's lines
    bool log_unflushed = false;
};

std::unique_ptr<Driver> driver;

bool parse_count(const char* text, std::int64_t& value) {
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    long long parsed = std::strtoll(text, &end, 10);
    if (*end || errno || parsed < 0) return false;
    value = parsed;
    return true;
}

void output_failed(const std::string& path) {
    if (driver->outcome.output_error.empty()) driver->outcome.output_error = path;
}

// Keeps the picture after `frame` turns when it is one of the chosen frames.
void capture(std::int64_t frame) {
    Driver& d = *driver;
    if (frame <= d.last_captured) return;
    d.last_captured = frame;
    if (!d.settings.frames.contains(frame) || !d.outcome.output_error.empty()) return;
    if (d.outcome.frames >= d.settings.max_frames) {
        if (d.outcome.bound.empty()) d.outcome.bound = "max-frames";
        return;
    }
    if (d.pictures && d.pictures->failed()) return;
    platform::Bitmap view = visible_canvas();
    if (d.settings.frame_observer) d.settings.frame_observer(frame, view);
    if (d.pictures) d.pictures->submit(frame, std::move(view));
    ++d.outcome.frames;
}

void close_the_program() {
    driver->closing = true;
    platform::inject_close(state.graphics_window);
}

// A bound was reached: the outputs so far are kept and the program ends here,
// since one that ignores its close box would otherwise run on.
[[noreturn]] void stop_at_bound(const char* bound) {
    if (driver->outcome.bound.empty()) driver->outcome.bound = bound;
    finish_replay();
    std::fflush(nullptr);
    std::_Exit(0);
}

void on_idle() {
    Driver& d = *driver;
    if (!d.started || d.playback_over || state.playing || state.play_one) return;
    d.playback_over = true;
    d.outcome.playback_finished = true;
    if (d.settings.then_run > 0)
        platform::inject_menu_choice(state.graphics_window, CMD_ANIMATE);
    else
        close_the_program();
}

// A program may end on the script's last event (its Quit button): playback
// then had nothing left but the end of the file.
bool script_has_no_more_events() {
    if (state.periodic_count > 0 || !state.script_file || state.script_file_writing) return false;
    char line[512];
    while (std::fgets(line, sizeof line, state.script_file))
        if (line[0] != '\n' && std::strcmp(line, "\r\n") != 0) return false;
    return true;
}

// A child the program forks is no replay: it writes no pictures, reports
// nothing, holds no pipe of the launcher's, and ends with the program.
void on_fork_in_child() {
    if (!driver) return;
    if (driver->settings.report_fd >= 0) close(driver->settings.report_fd);
    replay_active = false;
    // Its writer thread did not come along, so the driver is never torn down here.
    (void)driver.release();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// A program that crashes mid-replay still gets the frames it had finished
// drawing written, for a comparison up to the crash: the writer's thread is
// given a moment before the signal takes its course.
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void on_crash(int signal) {
    if (driver && driver->pictures) {
        const timespec moment{0, 1'000'000};
        for (int waited = 0; waited < 2000 && !driver->pictures->idle(); ++waited) nanosleep(&moment, nullptr);
    }
    raise(signal);
}

void catch_crashes() {
    struct sigaction action {};
    action.sa_handler = on_crash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int signal : CRASH_SIGNALS) sigaction(signal, &action, nullptr);
}

ReplayProgress* map_progress(int fd) {
    if (fd < 0) return nullptr;
    void* shared = mmap(nullptr, sizeof(ReplayProgress), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return shared == MAP_FAILED ? nullptr : static_cast<ReplayProgress*>(shared);
}

void report(const ReplayOutcome& o, int fd) {
    if (fd < 0) return;
    std::FILE* out = fdopen(dup(fd), "w");
    if (!out) return;
    std::fprintf(out, "turns %lld\nframes %lld\nscript-events %lld\nblank-lines %lld\nstopped-at-line %lld\n",
                 static_cast<long long>(o.turns), static_cast<long long>(o.frames),
                 static_cast<long long>(o.script_events), static_cast<long long>(o.blank_lines),
                 static_cast<long long>(o.stopped_at_line));
    std::fprintf(out, "unended-line %lld\n", static_cast<long long>(o.unended_line));
    std::fprintf(out, "answers-given %lld\nanswered-empty %lld\n", static_cast<long long>(o.answers_given),
                 static_cast<long long>(o.answered_empty));
    std::fprintf(out, "playback-finished %d\nbound %s\noutput-error %s\n", o.playback_finished ? 1 : 0, o.bound.c_str(),
                 o.output_error.c_str());
    for (std::int64_t frame : o.png_frames) std::fprintf(out, "png %lld\n", static_cast<long long>(frame));
    std::fprintf(out, "end\n");
    std::fclose(out);
}

// Only a plain file: a FIFO would block the open, a device never end.
std::FILE* open_script(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "r");
    if (!file) close(fd);
    return file;
}

}  // namespace

bool replay_settings_from_environment(ReplaySettings& settings) {
    const char* script = std::getenv("KAVRO_REPLAY_SCRIPT");
    if (!script || !*script) return false;
    settings.script = script;
    // kavro-replay checked every value; a bad one falls back to its default.
    std::int64_t number = 0;
    if (parse_count(std::getenv("KAVRO_REPLAY_START_TIME"), number) && number <= MAX_START_TIME)
        settings.start_time = number;
    if (parse_count(std::getenv("KAVRO_REPLAY_THEN_RUN"), number)) settings.then_run = number;
    if (parse_count(std::getenv("KAVRO_REPLAY_MAX_TURNS"), number)) settings.max_turns = number;
    if (parse_count(std::getenv("KAVRO_REPLAY_MAX_FRAMES"), number)) settings.max_frames = number;
    if (parse_count(std::getenv("KAVRO_REPLAY_REPORT_FD"), number) && number < 1024)
        settings.report_fd = static_cast<int>(number);
    if (parse_count(std::getenv("KAVRO_REPLAY_PROGRESS_FD"), number) && number < 1024)
        settings.progress_fd = static_cast<int>(number);
    // Programs the replayed one runs do not hold the launcher's pipe open.
    if (settings.report_fd >= 0) fcntl(settings.report_fd, F_SETFD, FD_CLOEXEC);
    std::string ignored;
    const char* frames = std::getenv("KAVRO_REPLAY_FRAMES");
    if (!frames || !settings.frames.parse(frames, ignored)) settings.frames.parse("all", ignored);
    if (const char* out = std::getenv("KAVRO_REPLAY_OUT")) settings.out_dir = out;
    if (const char* gif = std::getenv("KAVRO_REPLAY_GIF")) settings.gif = gif;
    if (const char* log = std::getenv("KAVRO_REPLAY_LOG")) settings.log = log;
    if (parse_count(std::getenv("KAVRO_REPLAY_ANSWERS"), number))
        for (std::int64_t i = 1; i <= number && i <= MAX_ANSWERS; ++i) {
            const char* answer = std::getenv(("KAVRO_REPLAY_ANSWER_" + std::to_string(i)).c_str());
            settings.answers.push_back(answer ? answer : "");
        }
    return true;
}

void start_replay(ReplaySettings settings) {
    driver = std::make_unique<Driver>();
    driver->settings = std::move(settings);
    driver->progress = map_progress(driver->settings.progress_fd);
    if (!driver->progress) driver->progress = &driver->own_progress;
    static bool fork_handler_installed = false;
    if (!fork_handler_installed) fork_handler_installed = pthread_atfork(nullptr, nullptr, on_fork_in_child) == 0;
    if (!driver->settings.gif.empty() || !driver->settings.out_dir.empty())
        driver->pictures =
            std::make_unique<PictureWriter>(driver->settings.gif, driver->settings.out_dir, GIF_CENTISECONDS);
    if (driver->pictures) {
        catch_crashes();
        ReplayProgress* progress = driver->progress;
        driver->pictures->set_png_observer([progress](std::int64_t frame) {
            progress->last_png_frame = frame;
            ++progress->png_frames;
        });
    }
    if (!driver->settings.log.empty()) {
        driver->log = std::fopen(driver->settings.log.c_str(), "w");
        if (!driver->log) output_failed(driver->settings.log);
    }
    auto owned = std::make_unique<platform::HeadlessBackend>(platform::Size{1024, 768}, driver->settings.start_time);
    driver->headless = owned.get();
    // A program waiting for input that can never come is sent a quit.
    owned->set_time_limit(driver->settings.max_turns * static_cast<std::int64_t>(TICK_INTERVAL_MS) + SPARE_VIRTUAL_MS);
    owned->set_idle_observer(on_idle);
    platform::install_backend(std::move(owned));
    replay_active = true;
}

void replay_before_wait() {
    Driver& d = *driver;
    // A crash loses at most the lines of the turn it happens in.
    if (d.log_unflushed) {
        std::fflush(d.log);
        d.log_unflushed = false;
    }
    capture(d.outcome.turns);
    if (!d.outcome.bound.empty()) stop_at_bound(d.outcome.bound.c_str());
    if (!d.started) {
        d.started = true;
        // Playback starts as the Run menu's entry would, on the script in place.
        close_script_file();
        state.script_file = open_script(d.settings.script);
        state.script_file_writing = false;
        state.script_counts = ScriptCounts{};
        if (!state.script_file) {
            // Never the current directory's "KAVRO.SCR" in its place.
            output_failed(d.settings.script);
            d.playback_over = true;
            close_the_program();
            return;
        }
        run_command(CMD_PLAYBACK);
        return;
    }
    if (d.playback_over && !d.closing && d.turns_after_playback >= d.settings.then_run) close_the_program();
}

void replay_after_event(int kind, bool from_script) {
    Driver& d = *driver;
    ++d.outcome.turns;
    d.progress->turns = d.outcome.turns;
    d.progress->event_kind = kind;
    d.progress->script_line = from_script ? state.script_counts.lines : 0;
    if (d.playback_over) ++d.turns_after_playback;
    // The live program met one tick every interval; a replay keeps that pace,
    // so what depends on the time (the scene's random numbers) comes out alike.
    if (from_script && kind == KAVRO_PERIODIC) d.headless->advance_clock(state.tick_interval_ms);
    if (d.outcome.turns >= d.settings.max_turns) {
        capture(d.outcome.turns);
        stop_at_bound("max-turns");
    }
}

void replay_text(const char* text, std::size_t length) {
    if (!replay_active || !driver || !driver->log) return;
    Driver& d = *driver;
    // Each line of it, numbered; a text without a line end is a line too.
    std::size_t start = 0;
    while (start < length) {
        std::size_t end = start;
        while (end < length && text[end] != '\n') ++end;
        std::fprintf(d.log, "frame %lld: %.*s\n", static_cast<long long>(d.outcome.turns),
                     static_cast<int>(end - start), text + start);
        start = end + 1;
    }
    d.log_unflushed = true;
}

bool replay_answer(std::string& answer) {
    if (!replay_active || !driver) return false;
    Driver& d = *driver;
    if (d.outcome.answers_given < static_cast<std::int64_t>(d.settings.answers.size())) {
        answer = d.settings.answers[static_cast<std::size_t>(d.outcome.answers_given++)];
    } else {
        answer.clear();
        ++d.outcome.answered_empty;
    }
    return true;
}

void replay_before_close() {
    Driver& d = *driver;
    if (!d.outcome.playback_finished && d.started &&
        ((!state.playing && !state.play_one) || script_has_no_more_events()))
        d.outcome.playback_finished = true;
}

ReplayOutcome finish_replay() {
    if (!driver) return ReplayOutcome{};
    Driver& d = *driver;
    if (!d.finished) {
        d.finished = true;
        if (state.opened) capture(d.outcome.turns);
        if (d.pictures) {
            PictureWriter::Result written = d.pictures->finish();
            d.outcome.png_frames = std::move(written.png_frames);
            if (!written.failed_path.empty()) output_failed(written.failed_path);
        }
        if (d.outcome.bound.empty() && d.headless->time_limit_reached()) d.outcome.bound = "virtual-time";
        d.outcome.script_events = state.script_counts.events;
        d.outcome.blank_lines = state.script_counts.blank_lines;
        d.outcome.stopped_at_line = state.script_counts.stopped_at_line;
        d.outcome.unended_line = state.script_counts.unended_line;
        if (d.log && std::fclose(d.log) != 0) output_failed(d.settings.log);
        d.log = nullptr;
        replay_before_close();
        report(d.outcome, d.settings.report_fd);
    }
    replay_active = false;
    return d.outcome;
}

}  // namespace kavro
