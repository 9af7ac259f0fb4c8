#include "app/key_table.h"

#include <QString>

#include "core/scroll_engine.h"
#include "core/viewer.h"
#include "core/window_resize.h"
#include "panel/controls.h"
#include "panel/panel_show.h"
#include "panel/size_modes.h"
#include "pictures/quit.h"

namespace {

constexpr KeyRow rows[] = {
    {Qt::Key_Space, "", skip_quater_canvas},
    {0, "a", full_screen2},
    {Qt::Key_Down, "", next2},
    {Qt::Key_Up, "", back2},
    {0, "f", next2},
    {0, "r", back2},
    {0, "z", zbutton2},
    {0, "1", mode_2, size_whole},
    {0, "4", mode_2, size_canvas_width},
    {0, "3", mode_2, size_halfway},
    {0, "2", mode_2, size_natural},
    {0, "q", callback1},
    {0, "d", scrolldown2},
    {0, "e", scrollup2},
    {Qt::Key_Escape, "", getout2},
    {0, "s", renzokubutton2},
    {0, "c", sbutton2},
    {0, "v", fastscroll2},
};

}  // namespace

std::span<const KeyRow> key_rows() { return rows; }

void bind_key_table(Viewer& v) {
    for (const KeyRow& row : rows)
        v.bindings->bind_key({row.key, QString::fromLatin1(row.text), [&v, &row] { row.run(v); }});
}
