#include "panel/panel_refresh.h"

#include <initializer_list>

#include "panel/panel_widgets.h"

void refresh_widget(Viewer& v, PanelWidget widget) { build_panel_widget(v, widget); }

void refresh_size_mode_buttons(Viewer& v) {
    for (PanelWidget widget : {PanelWidget::mbutton4, PanelWidget::mbutton1, PanelWidget::mbutton2,
                               PanelWidget::mbutton3})
        build_panel_widget(v, widget);
}
