// Each event kind has its own form; the classic three are those scripts have
// always held.
#include "toolkit/script_writer.h"

#include "toolkit/kavro.h"

namespace kavro {

void write_script_line(std::FILE* file, int kind, int x, int y, char key, int periodic_count) {
    switch (kind) {
    case KAVRO_MOUSE: std::fprintf(file, "KAVRO_MOUSE(%d, %d);\n", x, y); break;
    case KAVRO_KBD: std::fprintf(file, "KAVRO_KBD(%d);\n", static_cast<int>(static_cast<signed char>(key))); break;
    case KAVRO_PERIODIC: std::fprintf(file, "KAVRO_PERIODIC(%d);\n", periodic_count); break;
    // The opt-in events: each its own form, with a letter after "KAVRO_" that
    // the classic three never use, so old readers and files are unaffected.
    case KAVRO_KEY_PRESS: std::fprintf(file, "KAVRO_DOWN(%d);\n", x); break;
    case KAVRO_KEY_RELEASE: std::fprintf(file, "KAVRO_UP(%d);\n", x); break;
    case KAVRO_BUTTON_DOWN:
    case KAVRO_BUTTON_UP:
        std::fprintf(file, "KAVRO_BUTTON(%d, %d, %d, %d);\n", x, y, static_cast<int>(key),
                     kind == KAVRO_BUTTON_DOWN ? 1 : 0);
        break;
    case KAVRO_MOTION: std::fprintf(file, "KAVRO_AT(%d, %d);\n", x, y); break;
    case KAVRO_WHEEL:
        std::fprintf(file, "KAVRO_WHEEL(%d, %d, %d);\n", x, y, static_cast<int>(static_cast<signed char>(key)));
        break;
    default: break;
    }
}

}  // namespace kavro
