#pragma once
// The control panel's widgets: the builder that makes a widget from its row of the panel table
// (panel_table.h) and the current state.
#include "panel/panel_refresh.h"

struct Viewer;

// Builds `widget` anew (label, width, colour and command from the current state) and puts it
// into its cell of the current container, replacing the one before. Nothing without a container.
void build_panel_widget(Viewer& v, PanelWidget widget);
