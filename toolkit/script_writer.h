// The line an event is written as in an event script, shared by the Run
// menu's recording and the session recording.
#pragma once

#include <cstdio>

namespace kavro {

// Writes the event's line; a KAVRO_PERIODIC line stands for periodic_count ticks.
void write_script_line(std::FILE* file, int kind, int x, int y, char key, int periodic_count);

}  // namespace kavro
