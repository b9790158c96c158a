// Event scripts: recording the delivered events to "KAVRO.SCR" and playing
// them back. Recording and playback share one handle; the Run menu keeps the
// two apart so neither side reads or writes through the other's handle.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/ui/menu.h"
#include "toolkit/script_line.h"
#include "toolkit/script_writer.h"
#include "toolkit/state.h"

namespace kavro {
namespace {

constexpr int LINE_BUFFER_SIZE = 512;

// Only a regular file is a script: a FIFO or a device would block the
// program in its open or its reads, deaf to the close box. Opening without
// blocking lets the check happen before anything waits.
std::FILE* open_regular_file(const char* path, bool writing) {
    int flags = writing ? O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC : O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(path, flags, 0666);
    if (fd < 0) return nullptr;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || (writing && ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, writing ? "w" : "r");
    if (!file) ::close(fd);
    return file;
}

bool open_script(bool writing) {
    state.script_file = open_regular_file(SCRIPT_FILE_NAME, writing);
    state.script_file_writing = writing;
    state.script_counts = ScriptCounts{};
    return state.script_file != nullptr;
}

void report(const char* format) { KAVRO_printf(format, SCRIPT_FILE_NAME); }

}  // namespace

void script_write_event(int kind, int x, int y, char key) {
    if (!state.script_file) {
        if (!open_script(true)) {
            report("Cannot open script file %s for writing\n");
            return;
        }
    }
    if (!state.script_file_writing) return;
    write_script_line(state.script_file, kind, x, y, key, state.periodic_count);
}

namespace {

// The line at hand was no event; playback ends with it.
int not_an_event() {
    state.script_counts.stopped_at_line = state.script_counts.lines;
    return 0;
}

bool is_classic_event_kind(int kind) { return kind == KAVRO_MOUSE || kind == KAVRO_KBD || kind == KAVRO_PERIODIC; }

// Like every other source of events, a line writes the kind and its own
// fields only: a click taken in the same pass keeps its position under a key.
void write_own_fields(const ScriptEvent& event) {
    PendingEvent& pending = state.pending;
    pending.kind = event.kind;
    switch (event.kind) {
    case KAVRO_MOUSE:
    case KAVRO_MOTION:
        pending.x = event.x;
        pending.y = event.y;
        break;
    case KAVRO_KBD: pending.key = event.key; break;
    case KAVRO_PERIODIC: state.periodic_count = event.count - 1; break;
    case KAVRO_KEY_PRESS:
    case KAVRO_KEY_RELEASE: pending.x = event.x; break;
    default:
        pending.x = event.x;
        pending.y = event.y;
        pending.key = event.key;
        break;
    }
}

// A line saved with "\r\n" reads as it did where such files were first
// written, whose text mode turned the pair into one newline.
bool read_line(char (&line)[LINE_BUFFER_SIZE]) {
    if (!std::fgets(line, sizeof line, state.script_file)) return false;
    ++state.script_counts.lines;
    std::size_t length = std::strlen(line);
    if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') {
        line[length - 2] = '\n';
        line[length - 1] = '\0';
    }
    return true;
}

int read_script_event() {
    if (!state.script_file) {
        if (!open_script(false)) {
            report("Cannot open script file %s for reading\n");
            stop_playback();
            return 0;
        }
    }
    if (state.periodic_count > 0) {
        state.pending.kind = KAVRO_PERIODIC;
        --state.periodic_count;
        return 1;
    }
    if (state.script_file_writing) return 0;
    char line[LINE_BUFFER_SIZE];
    bool got = read_line(line);
    while (got && !std::feof(state.script_file) && line[0] == '\n') {
        ++state.script_counts.blank_lines;
        got = read_line(line);
    }
    if (std::feof(state.script_file)) {
        if (got) state.script_counts.unended_line = state.script_counts.lines;
        report("EOF encountered in script file %s\n");
        stop_playback();
        return 0;
    }
    // A failed read leaves nothing to replay.
    if (!got) return 0;
    ScriptEvent event;
    if (!parse_script_line(line, event)) return not_an_event();
    // A program that asked for no other events knows only the classic three
    // letters: any other ends its playback, as it always did.
    if (!is_classic_event_kind(event.kind) && state.wanted_events == 0) return not_an_event();
    write_own_fields(event);
    return 1;
}

}  // namespace

int script_read_event() {
    PendingEvent before = state.pending;
    int found = read_script_event();
    // Lines of kinds the program did not ask for (it asked for others) are
    // passed over, leaving nothing behind.
    while (found && !wanted_event_kind(state.pending.kind)) {
        state.pending = before;
        found = read_script_event();
    }
    if (found) ++state.script_counts.events;
    return found;
}

void stop_playback() {
    state.playing = 0;
    state.play_one = 0;
    platform::check_menu_item(state.run_menu, CMD_PLAYBACK, false);
}

void stop_recording() {
    if (state.periodic_count > 0) {
        script_write_event(KAVRO_PERIODIC, 0, 0, 0);
        state.periodic_count = 0;
    }
    close_script_file();
}

void close_script_file() {
    if (state.script_file) {
        std::fclose(state.script_file);
        state.script_file = nullptr;
    }
}

}  // namespace kavro
