/*
 * Rebuilds one widget, or each table row whose group matches, through build_panel_widget, in table
 * order.
 */
#include "panel/panel_refresh.h"

#include "panel/panel_table.h"
#include "panel/panel_widgets.h"

void refresh_widget(Viewer& v, PanelWidget widget) { build_panel_widget(v, widget); }

void refresh_group(Viewer& v, RefreshGroup group) {
    for (const PanelRow& row : panel_rows())
        if (row.group == group) build_panel_widget(v, row.id);
}
