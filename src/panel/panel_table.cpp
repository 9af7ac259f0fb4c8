/*
 * Describes the panel's widgets in one constant array, indexed by PanelWidget, and checks that
 * array while compiling. build_panel_widget fetches a row through panel_row and calls its label
 * and pink functions with the Viewer, so a changed state shows only once the widget is built
 * again. The command is stored in the built widget and runs on its click or release. The rows hold
 * plain function pointers and no state of their own; whatever varies is read from the Viewer
 * passed in.
 */
#include "panel/panel_table.h"

#include <iterator>

#include "core/texts.h"
#include "core/viewer.h"
#include "core/window_resize.h"
#include "panel/controls.h"
#include "panel/help.h"
#include "panel/language.h"
#include "panel/panel_labels.h"
#include "panel/size_modes.h"
#include "panel/slider.h"

namespace {

// PanelButton takes a width of 0 as a request to measure its label. The slider and the raised
// label are built without reading the width at all, so in their rows this value has no effect.
constexpr int natural = 0;  // width column "-": the text's own width

// Every help box lies below the panel, except the two folder buttons': their paths may be long,
// so their boxes lie beside the panel's top.
constexpr QPointF below_panel{20, 320};
constexpr QPointF beside_panel{215, 15};

// The English size comes first, then the Japanese one: button1's row gives {6, 36} for English and
// {6, 30} for Japanese, and the box goes to {20, 320}. It has to be constexpr because the rows are
// constants that the checks below read while compiling.
constexpr HelpEntry below(HelpSize english, HelpSize japanese, HelpText text) {
    return {english, japanese, text, below_panel};
}
// Same argument order as below(); the rows of button6 and write1_button use it.
constexpr HelpEntry beside(HelpSize english, HelpSize japanese, HelpText text) {
    return {english, japanese, text, beside_panel};
}
// For rows without a help box, here buttoncn and buttonp1: the value-initialised entry has a null
// text.
constexpr HelpEntry no_help{};

// The text id is a template argument, not a captured value, so that each use is an ordinary
// function that fits PanelRow::label; a lambda that captured the id wouldn't convert to that
// pointer.
template <TextId id>
QString in_language(const Viewer& v) {
    // The language is read at each call, so a widget takes up a switch of eng1jp0 when it is next
    // built, without a change to its row.
    return text(id, v.eng1jp0);
}

// Colour rule of the save folder button and of the save, renew and delete buttons: pink once the
// two stored paths differ. It compares the stored values and doesn't ask the file system. It
// decides the colour only; the commands are connected whatever it returns.
bool save_folder_chosen(const Viewer& v) { return v.write_folder_path != v.filepath; }

using W = PanelWidget;
using K = WidgetKind;
using G = RefreshGroup;
using T = TextId;

// The size-mode buttons show " 1 " to " 4 " from the top but stand for the mode values 4, 1, 2, 3.
// clang-format off
constexpr PanelRow rows[] = {
    {W::button1, &viewer_state::button1, K::button, {26, 1}, 3,
     [](const Viewer& v) { return v.arrow_down; }, nullptr, next,
     below({6, 36}, {6, 30}, help_next_picture), G::none},
    {W::button2, &viewer_state::button2, K::button, {25, 1}, 3,
     [](const Viewer& v) { return v.arrow_down3; }, nullptr, scrolldown,
     below({8, 40}, {8, 30}, help_plain<T::help_scroll_down>), G::none},
    {W::button3, &viewer_state::button3, K::button, {23, 1}, 3,
     [](const Viewer& v) { return v.arrow_up3; }, nullptr, scrollup,
     below({8, 40}, {8, 30}, help_plain<T::help_scroll_up>), G::none},
    {W::button4, &viewer_state::button4, K::button, {22, 1}, 3,
     [](const Viewer& v) { return v.arrow_up; }, nullptr, back,
     below({6, 38}, {6, 30}, help_previous_picture), G::none},
    {W::buttona, &viewer_state::buttona, K::button, {27, 1}, 3,
     in_language<T::panel_fast>, [](const Viewer& v) { return v.toggletime == 1; }, fastscroll,
     below({6, 35}, {6, 30}, help_plain<T::help_fast>), G::none},
    {W::button5, &viewer_state::button5, K::button, {22, 0}, 4,
     in_language<T::panel_full>, [](const Viewer& v) { return v.fullscreen == 1; }, full_screen,
     below({6, 38}, {6, 25}, help_plain<T::help_full>), G::none},
    {W::button6, &viewer_state::button6, K::button, {2, 0, 1, 4}, 18,
     [](const Viewer& v) { return read_folder_label(v); }, nullptr,
     [](Viewer& v) { v.ops.directory3(); },
     beside({12, 30}, {12, 35}, help_read_folder), G::none},
    {W::mbutton4, &viewer_state::mbutton4, K::button, {24, 2}, 3,
     [](const Viewer&) { return QStringLiteral(" 1 "); },
     [](const Viewer& v) { return v.mode == size_whole; }, mode4,
     below({7, 34}, {7, 30}, help_plain<T::help_size_1>), G::size_modes},
    {W::mbutton1, &viewer_state::mbutton1, K::button, {25, 2}, 3,
     [](const Viewer&) { return QStringLiteral(" 2 "); },
     [](const Viewer& v) { return v.mode == size_natural; }, mode1,
     below({7, 36}, {7, 36}, help_plain<T::help_size_2>), G::size_modes},
    {W::mbutton2, &viewer_state::mbutton2, K::button, {26, 2}, 3,
     [](const Viewer&) { return QStringLiteral(" 3 "); },
     [](const Viewer& v) { return v.mode == size_halfway; }, mode2,
     below({7, 34}, {7, 33}, help_plain<T::help_size_3>), G::size_modes},
    {W::mbutton3, &viewer_state::mbutton3, K::button, {27, 2}, 3,
     [](const Viewer&) { return QStringLiteral(" 4 "); },
     [](const Viewer& v) { return v.mode == size_canvas_width; }, mode3,
     below({7, 36}, {7, 36}, help_plain<T::help_size_4>), G::size_modes},
    {W::button8, &viewer_state::button8, K::button, {0, 0, 2, 1}, natural,
     in_language<T::panel_quit>, nullptr, [](Viewer& v) { v.ops.getout(); },
     below({7, 40}, {7, 40}, help_plain<T::help_quit>), G::none},
    {W::button9, &viewer_state::button9, K::button, {25, 0}, natural,
     in_language<T::panel_shuffle>, [](const Viewer& v) { return v.randomorder == 1; }, randomize,
     below({5, 33}, {5, 38}, help_plain<T::help_shuffle>), G::none},
    {W::buttonwa, &viewer_state::buttonwa, K::button, {24, 0}, 3,
     in_language<T::panel_seq>, [](const Viewer& v) { return v.renzokumode == 1; }, renzokubutton,
     below({6, 38}, {6, 25}, help_plain<T::help_seq>), G::none},
    {W::buttonwz, &viewer_state::buttonwz, K::button, {23, 0}, 3,
     in_language<T::panel_subwin>, [](const Viewer& v) { return v.zentai_mode == 1; }, zbutton,
     below({6, 38}, {6, 25}, help_plain<T::help_subwin>), G::none},
    {W::buttonws, &viewer_state::buttonws, K::button, {24, 1}, 3,
     [](const Viewer& v) { return v.square; }, [](const Viewer& v) { return v.still_mode == 1; },
     sbutton, below({6, 35}, {6, 30}, help_plain<T::help_stop>), G::none},
    {W::buttons, &viewer_state::buttons, K::slider, {24, 3, 5, 1}, natural,
     nullptr, nullptr, scale2,
     below({4, 40}, {4, 40}, help_plain<T::help_slider>), G::position},
    {W::buttoncount1, &viewer_state::buttoncount1, K::flat, {23, 3}, 4,
     [](const Viewer& v) { return QString::number(v.count1); }, nullptr, nullptr,
     below({4, 40}, {4, 40}, help_plain<T::help_counter>), G::position},
    {W::buttonej, &viewer_state::buttonej, K::button, {27, 0}, natural,
     in_language<T::panel_eng_jap>, [](const Viewer& v) { return v.eng1jp0 == 1; }, ej,
     below({6, 35}, {6, 35}, help_plain<T::help_eng_jap>), G::none},
    {W::buttonhp, &viewer_state::buttonhp, K::button, {28, 0}, natural,
     in_language<T::panel_help>, [](const Viewer& v) { return v.ghelp == 1; }, helpon,
     below({24, 60}, {24, 60}, help_guide), G::none},
    {W::buttoncn, &viewer_state::buttoncn, K::flat, {22, 3}, natural,
     in_language<T::panel_pic_no>, nullptr, nullptr, no_help, G::none},
    {W::buttonp1, &viewer_state::buttonp1, K::label, {22, 2, 2, 1}, natural,
     in_language<T::panel_pic_size>, nullptr, nullptr, no_help, G::none},
    {W::buttonreel, &viewer_state::buttonreel, K::button, {26, 0}, natural,
     in_language<T::panel_film_reel>, [](const Viewer& v) { return v.film_reel_mode == 1; },
     [](Viewer& v) { v.ops.film_reel_on(); },
     below({4, 30}, {4, 30}, help_plain<T::help_film_reel>), G::none},
    {W::buttonrotate, &viewer_state::buttonrotate, K::button, {28, 1, 2, 2}, 3,
     in_language<T::panel_rotate>, nullptr, [](Viewer& v) { v.ops.rotateimage(); },
     below({4, 67}, {4, 54}, help_plain<T::help_rotate>), G::none},
    {W::buttoni6, &viewer_state::buttoni6, K::button, {0, 1, 1, 3}, 9,
     in_language<T::panel_select_image>, nullptr, [](Viewer& v) { v.ops.select_image(); },
     below({4, 30}, {4, 40}, help_plain<T::help_select_image>), G::none},
    {W::write1_button, &viewer_state::write1_button, K::left_button, {4, 0, 1, 4}, 9,
     [](const Viewer& v) { return save_folder_label(v); }, save_folder_chosen,
     [](Viewer& v) { v.ops.sel_write_folder(); },
     beside({12, 30}, {12, 33}, help_save_folder), G::none},
    {W::button_save, &viewer_state::button_save, K::button, {6, 0}, 4,
     in_language<T::panel_save>, save_folder_chosen, [](Viewer& v) { v.ops.write_image(); },
     below({4, 30}, {4, 40}, help_plain<T::help_save>), G::none},
    {W::button_kaeru, &viewer_state::button_kaeru, K::button, {6, 1}, 4,
     in_language<T::panel_renew>, save_folder_chosen, [](Viewer& v) { v.ops.rewrite_image(); },
     below({6, 50}, {6, 35}, help_plain<T::help_renew>), G::none},
    {W::button_kesu, &viewer_state::button_kesu, K::button, {6, 2, 1, 2}, 4,
     in_language<T::panel_see_delete>, save_folder_chosen, [](Viewer& v) { v.ops.delete_image(); },
     below({5, 35}, {5, 33}, help_plain<T::help_see_delete>), G::none},
};
// clang-format on

// A widget added to PanelWidget without its row, or a row in the wrong place, fails the build
// here rather than at the first show of the panel.
constexpr bool rows_follow_the_widgets() {
    // The index is compared with the enum's value: button1 stands at index 0 and so must have the
    // value 0. If the rows of button1 and button2 changed places, the loop would stop at i = 0,
    // where the id has the value 1. The bound is the array's own size, so a short table isn't read
    // past its end.
    for (std::size_t i = 0; i < std::size(rows); ++i)
        if (static_cast<std::size_t>(rows[i].id) != i) return false;
    // With this result panel_row can index the array directly instead of searching for the id.
    return true;
}

// A row copied from its neighbour would otherwise store two widgets under one field, and the
// second would push the first out of its cell.
constexpr bool each_field_once() {
    // j starts after i, so each pair is compared once and no row with itself; the 29 rows take 29
    // * 28 / 2 = 406 comparisons, all while compiling.
    for (std::size_t i = 0; i < std::size(rows); ++i)
        for (std::size_t j = i + 1; j < std::size(rows); ++j)
            if (rows[i].field == rows[j].field) return false;
    return true;
}

// Buttons and the slider have a command, the flat buttons and the label none; everything but
// the slider shows a label.
constexpr bool rows_fit_their_kinds() {
    for (const PanelRow& row : rows) {
        // left_button counts as a button here: write1_button has a command like the others and
        // differs only in how its text is aligned and coloured.
        const bool commanded =
            row.kind == K::button || row.kind == K::left_button || row.kind == K::slider;
        // Works in both directions: a button without a command fails, and so does a flat button or
        // label with one. For the slider it matters most, since its release handler calls the
        // command without a null test.
        if ((row.command != nullptr) != commanded) return false;
        // The builders of buttons and labels call row.label without testing it, so a null there
        // would crash when the panel is built. The slider's builder doesn't read it, and its row
        // must leave it null. pink isn't checked, since null is a valid value for it.
        if ((row.label != nullptr) != (row.kind != K::slider)) return false;
    }
    return true;
}

// The array takes its size from its initialiser, so a forgotten row only makes it shorter. If the
// last row were missing, the order check would still pass; this count is what catches it.
static_assert(std::size(rows) == panel_widget_count, "every panel widget needs its row");
// Catches rows that are swapped or that repeat an id, which the count alone would let through.
static_assert(rows_follow_the_widgets(), "the rows stand in the order of PanelWidget");
// Catches a row with the right id but its neighbour's field, such as W::button2 with
// &viewer_state::button1, which passes both checks above.
static_assert(each_field_once(), "two rows store their widgets under one field");
// Under the null and alignment sanitizers g++ no longer assumes a function's address is never
// null, so comparing a command with nullptr is no constant expression there; the ordinary
// build, which every test run makes first, checks the rows.
#ifndef ZELVANE_SANITIZED
static_assert(rows_fit_their_kinds(), "a row's command or label doesn't fit its kind");
#endif

}  // namespace

// There is no range check: a value beyond the last widget would read outside the array. The
// reference is to a static constant and stays valid for the whole run.
const PanelRow& panel_row(PanelWidget widget) { return rows[static_cast<std::size_t>(widget)]; }

// The span views the same static array and copies nothing, so it may be kept.
std::span<const PanelRow> panel_rows() { return rows; }
