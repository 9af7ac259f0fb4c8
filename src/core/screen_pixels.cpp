#include "core/screen_pixels.h"

#include <cmath>
#include <cstdlib>

namespace {
// Products such as 1073 x 1.5 are exact, but a ratio read as 1.4999999 must not lose a pixel.
constexpr double ratio_slack = 1e-6;
}  // namespace

int screen_pixels(int logical, double ratio) {
    if (ratio == 1.0) return logical;
    return static_cast<int>(std::floor(logical * ratio + ratio_slack));
}

int logical_pixels(int screen, double ratio) {
    if (ratio == 1.0) return screen;
    return static_cast<int>(std::ceil(screen / ratio - ratio_slack));
}

int screen_step(int incr, double ratio) {
    if (ratio == 1.0) return incr;
    const int step = static_cast<int>(std::lround(std::abs(incr) * ratio));
    return incr < 0 ? -step : step;
}
