// The whole-number scale for a display: from the density it reports, its size,
// or KAVRO_SCALE, never larger than the screen holds.
#include "platform/drawing/display_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

// The density our pixels were designed for.
constexpr double DESIGN_DPI = 96.0;
// A screen this tall is a high-density one even when it does not say its density.
constexpr int HIGH_DENSITY_HEIGHT = 2000;

bool fits(int scale, Size screen, Size largest) {
    return static_cast<long long>(largest.width) * scale <= screen.width &&
           static_cast<long long>(largest.height) * scale <= screen.height;
}

int largest_fitting(int scale, Size screen, Size largest) {
    while (scale > 1 && !fits(scale, screen, largest)) --scale;
    return scale;
}

}  // namespace

int choose_display_scale(const char* requested, double dpi, Size screen, Size largest) {
    if (requested && *requested) {
        if (std::strlen(requested) == 1 && requested[0] >= '1' && requested[0] <= '0' + MAX_DISPLAY_SCALE) {
            int asked = requested[0] - '0';
            int scale = largest_fitting(asked, screen, largest);
            if (scale != asked)
                std::fprintf(stderr, "kavro: KAVRO_SCALE=%d would not fit the %d x %d screen; the scale is %d\n", asked,
                             screen.width, screen.height, scale);
            return scale;
        }
        std::fprintf(stderr, "kavro: KAVRO_SCALE=%s is not 1, 2 or 3; the scale follows the display\n", requested);
    }
    int scale = dpi > 0 ? static_cast<int>(std::lround(dpi / DESIGN_DPI)) : 1;
    if (screen.height >= HIGH_DENSITY_HEIGHT) scale = std::max(scale, 2);
    return largest_fitting(std::clamp(scale, 1, MAX_DISPLAY_SCALE), screen, largest);
}

}  // namespace platform
