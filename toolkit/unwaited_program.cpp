// A program that draws but never waits for an event would leave its window
// blank and deaf to the close box. After a second of that its drawing calls
// show the canvas and take a quit, at most every 100 ms; every other message
// is put back in order for the first wait, should one come, so a program that
// only starts slowly loses nothing.
#include "toolkit/unwaited_program.h"

#include <cstdlib>
#include <vector>

#include "platform/base/keyboard.h"
#include "platform/core/message_queue.h"
#include "toolkit/kavro.h"
#include "toolkit/misuse.h"
#include "toolkit/state.h"

namespace kavro {
namespace {

constexpr std::int64_t SERVE_AFTER_MS = 1000;
constexpr std::int64_t SERVE_EVERY_MS = 100;

constexpr const char* SERVED =
    "has not been called for a second: until it is, the drawing calls show the picture, and Ctrl+Q or the "
    "close box ends the program";
constexpr const char* ENDED = "was never called and the program was asked to quit: it ends here";

bool is_ctrl_q(const platform::Message& message) {
    return message.message == platform::MSG_KEY_DOWN && (message.word & 0xFF) == 'Q' &&
           (platform::key_modifiers(message.position) & platform::MODIFIER_CONTROL) != 0;
}

// What keeps the window alive (pictures, the tick, the close box) is handled
// now; input waits for the program.
bool handled_now(unsigned message) {
    return message == platform::MSG_PAINT || message == platform::MSG_TIMER || message == platform::MSG_CLOSE;
}

}  // namespace

void serve_unwaited_program(std::int64_t since_open_ms) {
    if (since_open_ms < SERVE_AFTER_MS) return;
    std::int64_t now = state.real_clock_ms();
    if (state.served_at_ms >= 0 && now - state.served_at_ms < SERVE_EVERY_MS) return;
    state.served_at_ms = now;
    report_misuse("KAVRO_await_event", SERVED);
    present_canvas();
    state.dirty = 0;
    std::vector<platform::Message> kept;
    bool quit = false;
    platform::Message message;
    while (!quit && platform::peek_message(message, false)) {
        if (message.message == platform::MSG_QUIT || is_ctrl_q(message))
            quit = true;
        else if (handled_now(message.message))
            platform::dispatch_message(message);
        else
            kept.push_back(message);
    }
    for (const platform::Message& m : kept) platform::post_message(m.window, m.message, m.word, m.position);
    if (!quit) return;
    report_misuse("KAVRO_await_event", ENDED);
    KAVRO_close();
    // The program never asks for events, so a quit has no other way to reach it.
    std::exit(0);
}

}  // namespace kavro
