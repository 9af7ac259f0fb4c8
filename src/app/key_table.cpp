/*
 * Ties each key to the handler it runs and to the words --help shows for it, in one constant
 * table. bind_key_table registers a callback per row, and a key press then runs that row's handler
 * with its argument. The help text is built from the same rows through key_rows and key_name, so a
 * row added or reworded here changes the help as well.
 */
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

// Rows of one place share these texts because key_list_text merges them into one line and keeps
// the text of the last row it meets: Down, f and Page Down are listed as "Down, f, Page Down" with
// one description.
constexpr const char* next_picture = "next picture";
constexpr const char* previous_picture = "previous picture";
constexpr const char* full_screen_switch = "full screen on and off";

// The keys beside the arrows and `a` that users of other viewers try first (Page Down, Page
// Up, F11) do what those do; they come after the first keys, whose order stays.
constexpr KeyRow rows[] = {
    {HelpPlace::jump, Qt::Key_Space, "", "jump ahead by part of the view",
     ignoring_argument<skip_quater_canvas>},
    {HelpPlace::full_screen, 0, "a", full_screen_switch, ignoring_argument<full_screen2>},
    {HelpPlace::next_picture, Qt::Key_Down, "", next_picture, ignoring_argument<next2>},
    {HelpPlace::previous_picture, Qt::Key_Up, "", previous_picture, ignoring_argument<back2>},
    {HelpPlace::next_picture, 0, "f", next_picture, ignoring_argument<next2>},
    {HelpPlace::previous_picture, 0, "r", previous_picture, ignoring_argument<back2>},
    {HelpPlace::sub_window, 0, "z", "sub-window on and off", ignoring_argument<zbutton2>},
    {HelpPlace::size_1, 0, "1", "size 1: the whole picture in the window", mode_2, size_whole},
    {HelpPlace::size_4, 0, "4", "size 4: the window's width", mode_2, size_canvas_width},
    {HelpPlace::size_3, 0, "3", "size 3: halfway between its own width and the window's", mode_2,
     size_halfway},
    {HelpPlace::size_2, 0, "2", "size 2: its own width (at most the window's)", mode_2,
     size_natural},
    {HelpPlace::panel, 0, "q", "panel on and off", ignoring_argument<callback1>},
    {HelpPlace::speed_down, 0, "d", "one speed step down (three speeds each way)",
     ignoring_argument<scrolldown2>},
    {HelpPlace::speed_up, 0, "e", "one speed step up", ignoring_argument<scrollup2>},
    {HelpPlace::quit, Qt::Key_Escape, "", "quit, keeping folder and position (twice: at once)",
     ignoring_argument<getout2>},
    {HelpPlace::seq, 0, "s", "SEQ mode on and off", ignoring_argument<renzokubutton2>},
    {HelpPlace::stop, 0, "c", "stop and go on", ignoring_argument<sbutton2>},
    {HelpPlace::fast, 0, "v", "fast scroll on and off", ignoring_argument<fastscroll2>},
    {HelpPlace::next_picture, Qt::Key_PageDown, "", next_picture, ignoring_argument<next2>},
    {HelpPlace::previous_picture, Qt::Key_PageUp, "", previous_picture, ignoring_argument<back2>},
    {HelpPlace::full_screen, Qt::Key_F11, "", full_screen_switch, ignoring_argument<full_screen2>},
};

}  // namespace

// The span views the static table without copying it, so it stays valid for the whole run.
std::span<const KeyRow> key_rows() { return rows; }

const char* key_name(const KeyRow& row) {
    switch (row.key) {
    case 0:
        return row.text;
    case Qt::Key_Space:
        return "space";
    case Qt::Key_Down:
        return "Down";
    case Qt::Key_Up:
        return "Up";
    case Qt::Key_Escape:
        return "Escape";
    case Qt::Key_PageDown:
        return "Page Down";
    case Qt::Key_PageUp:
        return "Page Up";
    case Qt::Key_F11:
        return "F11";
    // A named key added to the table without a case above is listed as "?" in the help.
    default:
        return "?";
    }
}

void bind_key_table(Viewer& v) {
    // Each callback keeps a reference to its row, which works because the table has static
    // storage; rows local to a function would leave it dangling.
    for (const KeyRow& row : rows)
        v.bindings->bind_key({row.key, QString::fromLatin1(row.text), [&v, &row] { row.run(v); }});
}
