#pragma once
// What the viewer asks of the display: its size and its refresh rate.
#include <QSize>

class QWidget;

namespace platform {

// Size in pixels of the screen that shows `window` (the primary screen when it is null).
QSize screen_size(const QWidget* window = nullptr);

// Refresh rate in hertz of that screen; 0 when it can't be told (the caller decides the fallback).
double refresh_rate(const QWidget* window = nullptr);

}  // namespace platform
