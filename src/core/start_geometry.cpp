#include "core/start_geometry.h"

#include <cmath>

namespace {
// The start size is taken from half the screen, widened and heightened by these factors.
constexpr double half = 0.5;
constexpr double start_width_of_half_screen = 1.3;
constexpr double start_height_of_half_screen = 1.5;
}  // namespace

double frame_period(double refresh_hz) {
    // Displays report fractions (59.94, 90.004, 143.98); the thresholds are meant for whole hertz,
    // so a 90 Hz mode reported a little above 90 must not count as a fast monitor.
    double hz = std::isfinite(refresh_hz) ? std::round(refresh_hz) : 0;
    if (hz <= 0) hz = fallback_refresh_hz;
    return hz > double_frame_above_hz ? 2 / hz : 1 / hz;
}

StartGeometry start_geometry(QSize screen) {
    StartGeometry g;
    // Multiplied in this order and truncated: another order rounds differently on some screens.
    g.width = static_cast<int>(screen.width() * half * start_width_of_half_screen);
    g.height = static_cast<int>(screen.height() * half * start_height_of_half_screen);
    // The window is made with its side canvases, though the film reel is off.
    g.layout = window_layout(g.width, g.height, true);
    return g;
}
