#pragma once
// Showing, hiding and rebuilding the control panel.
//
// The panel is one window item (tag "uno") on the picture canvas holding the container `frame`.
// Hiding removes the item, and the container goes with it; `frame` is then null until the
// next show, so single-widget refreshes while hidden do nothing.
#include "core/constants.h"

struct Viewer;

inline constexpr double panel_x = 10;  // logical pixels, top-left corner of the panel
inline constexpr double panel_y = 10;

// The left press on a picture: moves (display, zentai_mode) along the click table.
void callback(Viewer& v);
// The q key and the start-up show: toggle the panel alone, never the sub-window.
void callback1(Viewer& v);
void callback2(Viewer& v);
// After the canvases were rebuilt: a shown panel is built again on the new picture canvas.
void callback4(Viewer& v);
// Rebuilds every widget from the state and puts the container on the canvas. Reuses the
// current container; makes one when there is none (a rebuild asked for while hidden shows
// the panel, display staying as it is).
void dispbuttons(Viewer& v);
