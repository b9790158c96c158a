// The text window: a scrolling console over the ring of the last 25 messages.
#include <cstdio>
#include <cstring>

#include "platform/core/message_queue.h"
#include "platform/core/window.h"
#include "platform/drawing/drawing_context.h"
#include "platform/ui/default_procedure.h"
#include "toolkit/misuse.h"
#include "toolkit/replay_driver.h"
#include "toolkit/state.h"

namespace kavro {
namespace {

constexpr int TEXT_LEFT_MARGIN = 5;
constexpr std::size_t FORMAT_BUFFER_SIZE = 1024;

// Appends a copy of the first length bytes of text to the ring. An empty ring has oldest at -1; a
// full one has oldest equal to next, and then the oldest line is freed and oldest moves on one
// before the new line takes its slot, so at most MAX_MESSAGES lines are kept. Example: with 25
// lines held and oldest = next = 3, slot 3 is dropped, oldest becomes 4, the new line goes to slot
// 3 and next becomes 4.
void store_message(const char* text, std::size_t length) {
    MessageRing& ring = state.message_ring;
    if (ring.oldest == ring.next) {
        ring.slots[ring.oldest].reset();
        ring.oldest = (ring.oldest + 1) % MAX_MESSAGES;
    }
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), text, length);
    copy[length] = 0;
    ring.slots[ring.next] = std::move(copy);
    // Only the first line ever stored sets oldest; after that it moves only when a full ring drops
    // its oldest line.
    if (ring.oldest < 0) ring.oldest = ring.next;
    ring.next = (ring.next + 1) % MAX_MESSAGES;
}

}  // namespace

// Formats into a fixed buffer; a longer result is cut, and the count is what
// the buffer holds, so callers never see more than they got.
int format_message(char* buffer, std::size_t size, const char* format, std::va_list arguments) {
    // A null format prints as empty text; on an encoding failure the buffer is emptied and 0 is
    // returned.
    int produced = std::vsnprintf(buffer, size, format ? format : "", arguments);
    if (produced < 0) {
        buffer[0] = 0;
        return 0;
    }
    // vsnprintf returns the length the whole text would have had: with size 1024 and a
    // 1500-character result, 1023 characters are kept and 1023 is returned.
    if (static_cast<std::size_t>(produced) >= size) produced = static_cast<int>(size - 1);
    return produced;
}

namespace {

// Blanks the band of the given height at the bottom of the client area.
void clear_bottom_band(platform::DrawingContext context, const platform::Rect& client, int height) {
    platform::ScopedSelection selection(context);
    selection.select_owned(platform::create_solid_brush(platform::get_background_color(context)));
    // The null pen keeps an outline from being drawn, so only the brush in the context's
    // background colour fills the band.
    selection.select(platform::stock_object(platform::StockObject::NULL_PEN));
    platform::rectangle(context, client.left, client.bottom - height, client.right, client.bottom + 1);
}

// Moves the text up one line of the fixed font and writes the message on the
// line that frees at the bottom.
void scroll_in_line(platform::Window window, platform::DrawingContext context, const char* message) {
    platform::ScopedSelection selection(context);
    selection.select(platform::stock_object(platform::StockObject::FIXED_FONT));
    platform::TextMetrics metrics{};
    platform::get_text_metrics(context, metrics);
    // The height of one line: the font's height plus its external leading. With height 13 and
    // leading 2, the text moves up 15 pixels and a 15-pixel band is cleared at the bottom for the
    // new line.
    int h = metrics.height + metrics.external_leading;
    platform::scroll_dc(context, 0, -h);
    platform::Rect client;
    platform::get_client_rect(window, client);
    clear_bottom_band(context, client, h);
    std::size_t length = std::strlen(message);
    // One trailing newline is dropped so that it is not drawn; the scroll already starts the new
    // line.
    if (length > 0 && message[length - 1] == '\n') --length;
    platform::text_out(context, client.left + TEXT_LEFT_MARGIN, client.bottom - h, message, static_cast<int>(length));
}

}  // namespace

void put_text_line(const char* message) {
    platform::Window window = state.text_window;
    // The window's own context is taken rather than a paint context, so a line can be drawn at any
    // time. With no context, nothing is drawn and the ring alone keeps the text.
    platform::DrawingContext context = platform::get_window_dc(window);
    if (context == platform::DrawingContext::NONE) return;
    scroll_in_line(window, context, message);
    platform::release_dc(window, context);
}

std::intptr_t text_window_proc(platform::Window window, unsigned message, std::uintptr_t word, std::intptr_t position) {
    switch (message) {
    case platform::MSG_PAINT: {
        platform::PaintInfo paint;
        platform::begin_paint(window, paint);
        // Repainting replays the whole ring through put_text_line, oldest first. Each line scrolls
        // the earlier ones up, so the newest ends on the bottom line.
        state.message_ring.for_each(put_text_line);
        platform::end_paint(window, paint);
        return 0;
    }
    case platform::MSG_KEY_DOWN:
    // Keys typed while the text window has the focus are posted to the graphics window, so its
    // procedure handles all keyboard input.
    case platform::MSG_KEY_UP: platform::post_message(state.graphics_window, message, word, position); return 0;
    default: return platform::default_window_proc(window, message, word, position);
    }
}

}  // namespace kavro

using namespace kavro;

extern "C" int KAVRO_printf(const char* format, ...) {
    char buffer[FORMAT_BUFFER_SIZE];
    std::va_list arguments;
    va_start(arguments, format);
    int count = format_message(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    // The text is stored before the opened check, so text printed before KAVRO_open is in the ring
    // and appears when the text window is painted.
    store_message(buffer, static_cast<std::size_t>(count));
    if (replay_active) replay_text(buffer, static_cast<std::size_t>(count));
    if (!state.opened) {
        report_misuse("KAVRO_printf",
                      "was called before KAVRO_open; its text is kept and shows in the text window "
                      "once KAVRO_open has run");
        return count;
    }
    // The count returned is what was kept, at most 1023 characters, the same whether the line was
    // drawn or only stored.
    put_text_line(buffer);
    return count;
}
