#pragma once
// The control panel's widgets: one row of the panel table per widget, and the builder that
// makes a widget from its row and the current state.
#include "panel/panel_refresh.h"

struct Viewer;

// Builds `widget` anew (label, width, colour and command from the current state) and puts it
// into its cell of the current container, replacing the one before. Nothing without a container.
void build_panel_widget(Viewer& v, PanelWidget widget);
