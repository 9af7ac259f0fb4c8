#pragma once
struct Viewer;
// Fills the operation slots of the control panel (show, hide, rebuild, builders).
void wire_panel(Viewer& v);
