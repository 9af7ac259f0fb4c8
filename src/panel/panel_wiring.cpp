/*
 * Binds the panel's functions to the viewer's operation slots, so that other code can call them
 * through v.ops; the lambdas hold v by reference, so it must outlive them.
 */
#include "panel/panel_wiring.h"

#include "core/viewer.h"
#include "panel/panel_refresh.h"
#include "panel/panel_show.h"
#include "panel/slider.h"

void wire_panel(Viewer& v) {
    Operations& o = v.ops;
    o.callback = [&v] { callback(v); };
    o.callback2 = [&v] { callback2(v); };
    o.callback4 = [&v] { callback4(v); };
    o.dispbuttons = [&v] { dispbuttons(v); };
    o.w5button = [&v] { refresh_widget(v, PanelWidget::button5); };
    o.w6button = [&v] { refresh_widget(v, PanelWidget::button6); };
    o.scbutton = [&v] { scbutton(v); };
    o.renewbuttoncount1 = [&v] { renewbuttoncount1(v); };
}
