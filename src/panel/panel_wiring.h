#pragma once
struct Viewer;
// Fills the operation slots of the control panel (show, hide, rebuild, builders).
void wire_panel(Viewer& v);
// Fills the operation slot of the steering keys: the binding of the key table.
void wire_controls(Viewer& v);
