#include "panel/panel_wiring.h"

#include "core/viewer.h"

void wire_controls(Viewer&) {}
