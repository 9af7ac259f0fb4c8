#include "panel/panel_refresh.h"

void refresh_widget(Viewer&, PanelWidget) {}
void refresh_size_mode_buttons(Viewer&) {}
