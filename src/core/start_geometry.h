#pragma once
// The start-up rules that turn the display into numbers: the frame period from the refresh
// rate, and the window's start size with its split into picture and side canvases.
#include <QSize>

#include "core/window_layout.h"

// Refresh rate used when the display can't tell its own.
inline constexpr double fallback_refresh_hz = 30;
// Above this rate a frame spans two refreshes, so fast monitors don't double the speed.
inline constexpr double double_frame_above_hz = 90;

// Frame period in seconds for a refresh rate in hertz, rounded to whole hertz first; rates that
// round to 0, negative or non-finite rates count as a failed query.
double frame_period(double refresh_hz);

struct StartGeometry {
    int width = 0;        // W: outer canvas
    int height = 0;       // H
    WindowLayout layout;  // the split of W x H, with the side canvases
};

StartGeometry start_geometry(QSize screen);
