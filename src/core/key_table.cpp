/*
 * Pairs each key, given by code or, with code 0, by text, with a handler that runs one operation
 * slot of the viewer.
 */
#include "core/key_table.h"

#include "core/viewer.h"

std::vector<platform::KeyBinding> key_table(Viewer& v) {
    // The handlers keep references into v.ops, so v must outlive the bindings and stay at the same
    // address.
    Operations& o = v.ops;
    // Rows call the operation slots by reference, so a slot filled later still takes effect.
    auto call = [](Operation& op) { return [&op] { op(); }; };
    // A key whose slot is still empty does nothing.
    return {
        {Qt::Key_Space, {}, call(o.skip_quater_canvas)},
        {0, "a", call(o.full_screen2)},
        {Qt::Key_Down, {}, call(o.next2)},
        {Qt::Key_Up, {}, call(o.back2)},
        {0, "f", call(o.next2)},
        {0, "r", call(o.back2)},
        {0, "z", call(o.zbutton2)},
        {0, "1", call(o.mode4_2)},
        {0, "4", call(o.mode3_2)},
        {0, "3", call(o.mode2_2)},
        {0, "2", call(o.mode1_2)},
        {0, "q", call(o.callback1)},
        {0, "d", call(o.scrolldown2)},
        {0, "e", call(o.scrollup2)},
        {Qt::Key_Escape, {}, call(o.getout2)},
        {0, "s", call(o.renzokubutton2)},
        {0, "c", call(o.sbutton2)},
        {0, "v", call(o.fastscroll2)},
    };
}
