#include "core/viewer.h"
#include "panel/controls.h"
#include "panel/panel_wiring.h"
#include "panel/size_modes.h"

void wire_controls(Viewer& v) {
    Operations& o = v.ops;
    o.next2 = [&v] { next2(v); };
    o.back2 = [&v] { back2(v); };
    o.zbutton2 = [&v] { zbutton2(v); };
    o.scrolldown2 = [&v] { scrolldown2(v); };
    o.scrollup2 = [&v] { scrollup2(v); };
    o.renzokubutton2 = [&v] { renzokubutton2(v); };
    o.sbutton2 = [&v] { sbutton2(v); };
    o.fastscroll2 = [&v] { fastscroll2(v); };
    o.mode1_2 = [&v] { mode1_2(v); };
    o.mode2_2 = [&v] { mode2_2(v); };
    o.mode3_2 = [&v] { mode3_2(v); };
    o.mode4_2 = [&v] { mode4_2(v); };
}
