#include "core/start_geometry.h"

#include <cmath>

namespace {
// The start size is taken from half the screen, widened and heightened by these factors.
constexpr double half = 0.5;
constexpr double start_width_of_half_screen = 1.3;
constexpr double start_height_of_half_screen = 1.5;
constexpr double wide_ratio = 1.5;                // outer width / height above which sides narrow
constexpr double side_share_narrow_window = 0.08;
constexpr double side_share_wide_window = 0.07;
constexpr double reel_band_above = 0.3;  // of the canvas height
constexpr double reel_band_below = 1.3;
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
    g.canvas_ratio = static_cast<double>(g.width) / g.height;
    g.width_scale = g.canvas_ratio <= wide_ratio ? side_share_narrow_window : side_share_wide_window;
    g.canvas_height_top = -static_cast<int>(g.height * reel_band_above);
    g.canvas_height_bot = static_cast<int>(g.height * reel_band_below);
    g.reel_width = static_cast<int>(g.width * g.width_scale);
    g.canvas_width_side = static_cast<int>(g.width * g.width_scale);
    g.canvas_width = static_cast<int>(g.width * (1 - 2 * g.width_scale));
    return g;
}
