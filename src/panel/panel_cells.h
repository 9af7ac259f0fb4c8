#pragma once
// Putting a freshly built widget into its cell of the panel grid in place of the one before.
#include <QWidget>

#include "core/viewer_state.h"

struct Cell {
    int row;
    int column;
    int rows = 1;
    int columns = 1;
};

using WidgetField = QWidget* viewer_state::*;

// Stores `widget` under `field` and lays it into `cell` of the current container (which must
// exist). The widget it replaces leaves the grid, is hidden and is freed by the next pump:
// it may be the sender of the signal that is running now. A field never outlives its widget:
// it is cleared when the widget goes by any other way (with its container, say).
void put_in_cell(viewer_state& s, WidgetField field, QWidget* widget, Cell cell);
