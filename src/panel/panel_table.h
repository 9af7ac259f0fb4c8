#pragma once
// The panel table: one row per panel widget holds all that the panel knows of it: the record
// field it is stored under, its kind, grid cell and width, its label, colour rule and command,
// its help box and its refresh group. The rows stand in the order of PanelWidget, which is the
// order of the full rebuild; the compiler checks that every widget has its row.
#include <QString>

#include <span>

#include "panel/help_table.h"
#include "panel/panel_cells.h"
#include "panel/panel_refresh.h"

struct Viewer;

enum class WidgetKind {
    button,       // a command button
    left_button,  // a command button with its text at the left edge
    flat,         // a flat button without command, no border
    label,        // a raised label
    slider,       // the position slider: its command runs on the release of the left button
};

struct PanelRow {
    PanelWidget id;
    WidgetField field;  // where the record keeps the built widget
    WidgetKind kind;
    Cell cell;
    int width_chars;                  // 0: the text's own width
    QString (*label)(const Viewer&);  // nullptr for the slider, which has none
    bool (*pink)(const Viewer&);      // nullptr: never
    void (*command)(Viewer&);         // nullptr: none
    HelpEntry help;                   // its text nullptr: no help box
    RefreshGroup group;
};

// The row of `widget` (a widget, not PanelWidget::end).
const PanelRow& panel_row(PanelWidget widget);
// Every row, in the order of the full rebuild.
std::span<const PanelRow> panel_rows();
