/*
 * Fills the bind_keys slot, which binds the key table when called.
 */
#include "core/viewer.h"
#include "panel/key_table.h"
#include "panel/panel_wiring.h"

void wire_controls(Viewer& v) {
    v.ops.bind_keys = [&v] { bind_key_table(v); };
}
