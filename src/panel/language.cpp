#include "panel/language.h"

#include "core/viewer.h"
#include "panel/help.h"
#include "panel/panel_show.h"

void ej(Viewer& v) {
    v.eng1jp0 = 1 - v.eng1jp0;
    // A box on the screen keeps its language; the one of this very button goes with its panel.
    erase(v);
    dispbuttons(v);
    // Written after the relabelling: a file that can't be written is reported in a box that
    // waits for its click, and the switch on the screen doesn't wait for that.
    v.ops.write_language_file();
}
