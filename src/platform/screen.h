#pragma once
// What the viewer asks of the display: its size, its refresh rate and its colour profile.
#include <QByteArray>
#include <QSize>

class QWidget;

namespace platform {

// Size in pixels of the screen that shows `window` (the primary screen when it is null).
QSize screen_size(const QWidget* window = nullptr);

// Refresh rate in hertz of that screen; 0 when it can't be told (the caller decides the fallback).
double refresh_rate(const QWidget* window = nullptr);

// The ICC profile that the X server names for the screen (the _ICC_PROFILE property of the root
// window, where colour-managed X11 programs read it); empty where it names none and under other
// window systems (Wayland, offscreen), whose pictures are taken as sRGB.
QByteArray display_icc_profile();

}  // namespace platform
