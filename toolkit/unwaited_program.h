// The window of a program that keeps drawing without ever waiting.
#pragma once

#include <cstdint>

namespace kavro {

// Called from the drawing calls before the first wait, with the real time
// since KAVRO_open: after a second, shows the canvas and ends the program on
// Ctrl+Q or the close box.
void serve_unwaited_program(std::int64_t since_open_ms);

}  // namespace kavro
