#include "panel/panel_wiring.h"

#include "core/viewer.h"

void wire_panel(Viewer& v) {
    // Until the panel exists, showing it only records that it is shown.
    v.ops.callback2 = [&v] { v.display = 1; };
}
