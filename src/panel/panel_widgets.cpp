#include "panel/panel_widgets.h"

#include <QFrame>
#include <QLabel>

#include "core/texts.h"
#include "core/viewer.h"
#include "core/window_resize.h"
#include "panel/controls.h"
#include "panel/help.h"
#include "panel/language.h"
#include "panel/panel_cells.h"
#include "panel/panel_labels.h"
#include "panel/panel_style.h"
#include "panel/size_modes.h"
#include "panel/slider.h"

namespace {

constexpr int natural = 0;          // width column "-": the text's own width
constexpr int label_border_px = 2;  // the raised "Pic size" label
constexpr const char* highlight = "pink";

enum class Kind {
    button,       // a command button
    left_button,  // a command button with its text at the left edge
    flat,         // a flat button without command, no border
    label,        // a raised label
};

using Label = QString (*)(const Viewer&);
using Rule = bool (*)(const Viewer&);
using Command = void (*)(Viewer&);

struct WidgetRow {
    PanelWidget id;
    WidgetField field;
    Kind kind;
    Cell cell;
    int width_chars;
    Label label;
    Rule pink;        // nullptr: never
    Command command;  // nullptr: none
};

template <TextId id>
QString in_language(const Viewer& v) {
    return text(id, v.eng1jp0);
}

bool save_folder_chosen(const Viewer& v) { return v.write_folder_path != v.filepath; }

// The panel table. The size-mode buttons show " 1 " to " 4 " from the top but stand for the
// mode values 4, 1, 2, 3.
// clang-format off
const WidgetRow rows[] = {
    {PanelWidget::button8, &viewer_state::button8, Kind::button, {0, 0, 2, 1}, natural,
     in_language<TextId::panel_quit>, nullptr, [](Viewer& v) { v.ops.getout(); }},
    {PanelWidget::buttoni6, &viewer_state::buttoni6, Kind::button, {0, 1, 1, 3}, 9,
     in_language<TextId::panel_select_image>, nullptr, [](Viewer& v) { v.ops.select_image(); }},
    {PanelWidget::button6, &viewer_state::button6, Kind::button, {2, 0, 1, 4}, 18,
     [](const Viewer& v) { return read_folder_label(v); }, nullptr,
     [](Viewer& v) { v.ops.directory3(); }},
    {PanelWidget::write1_button, &viewer_state::write1_button, Kind::left_button, {4, 0, 1, 4}, 9,
     [](const Viewer& v) { return save_folder_label(v); }, save_folder_chosen,
     [](Viewer& v) { v.ops.sel_write_folder(); }},
    {PanelWidget::button_save, &viewer_state::button_save, Kind::button, {6, 0}, 4,
     in_language<TextId::panel_save>, save_folder_chosen, [](Viewer& v) { v.ops.write_image(); }},
    {PanelWidget::button_kaeru, &viewer_state::button_kaeru, Kind::button, {6, 1}, 4,
     in_language<TextId::panel_renew>, save_folder_chosen, [](Viewer& v) { v.ops.rewrite_image(); }},
    {PanelWidget::button_kesu, &viewer_state::button_kesu, Kind::button, {6, 2, 1, 2}, 4,
     in_language<TextId::panel_see_delete>, save_folder_chosen, [](Viewer& v) { v.ops.delete_image(); }},
    {PanelWidget::button5, &viewer_state::button5, Kind::button, {22, 0}, 4,
     in_language<TextId::panel_full>, [](const Viewer& v) { return v.fullscreen == 1; },
     full_screen},
    {PanelWidget::button4, &viewer_state::button4, Kind::button, {22, 1}, 3,
     [](const Viewer& v) { return v.arrow_up; }, nullptr, back},
    {PanelWidget::buttonp1, &viewer_state::buttonp1, Kind::label, {22, 2, 2, 1}, natural,
     in_language<TextId::panel_pic_size>, nullptr, nullptr},
    {PanelWidget::buttoncn, &viewer_state::buttoncn, Kind::flat, {22, 3}, natural,
     in_language<TextId::panel_pic_no>, nullptr, nullptr},
    {PanelWidget::buttonwz, &viewer_state::buttonwz, Kind::button, {23, 0}, 3,
     in_language<TextId::panel_subwin>, [](const Viewer& v) { return v.zentai_mode == 1; }, zbutton},
    {PanelWidget::button3, &viewer_state::button3, Kind::button, {23, 1}, 3,
     [](const Viewer& v) { return v.arrow_up3; }, nullptr, scrollup},
    {PanelWidget::buttoncount1, &viewer_state::buttoncount1, Kind::flat, {23, 3}, 4,
     [](const Viewer& v) { return QString::number(v.count1); }, nullptr, nullptr},
    {PanelWidget::buttonwa, &viewer_state::buttonwa, Kind::button, {24, 0}, 3,
     in_language<TextId::panel_seq>, [](const Viewer& v) { return v.renzokumode == 1; }, renzokubutton},
    {PanelWidget::buttonws, &viewer_state::buttonws, Kind::button, {24, 1}, 3,
     [](const Viewer& v) { return v.square; }, [](const Viewer& v) { return v.still_mode == 1; },
     sbutton},
    {PanelWidget::mbutton4, &viewer_state::mbutton4, Kind::button, {24, 2}, 3,
     [](const Viewer&) { return QStringLiteral(" 1 "); },
     [](const Viewer& v) { return v.mode == size_whole; }, mode4},
    {PanelWidget::button9, &viewer_state::button9, Kind::button, {25, 0}, natural,
     in_language<TextId::panel_shuffle>, [](const Viewer& v) { return v.randomorder == 1; }, randomize},
    {PanelWidget::button2, &viewer_state::button2, Kind::button, {25, 1}, 3,
     [](const Viewer& v) { return v.arrow_down3; }, nullptr, scrolldown},
    {PanelWidget::mbutton1, &viewer_state::mbutton1, Kind::button, {25, 2}, 3,
     [](const Viewer&) { return QStringLiteral(" 2 "); },
     [](const Viewer& v) { return v.mode == size_natural; }, mode1},
    {PanelWidget::buttonreel, &viewer_state::buttonreel, Kind::button, {26, 0}, natural,
     in_language<TextId::panel_film_reel>, [](const Viewer& v) { return v.film_reel_mode == 1; },
     [](Viewer& v) { v.ops.film_reel_on(); }},
    {PanelWidget::button1, &viewer_state::button1, Kind::button, {26, 1}, 3,
     [](const Viewer& v) { return v.arrow_down; }, nullptr, next},
    {PanelWidget::mbutton2, &viewer_state::mbutton2, Kind::button, {26, 2}, 3,
     [](const Viewer&) { return QStringLiteral(" 3 "); },
     [](const Viewer& v) { return v.mode == size_halfway; }, mode2},
    {PanelWidget::buttonej, &viewer_state::buttonej, Kind::button, {27, 0}, natural,
     in_language<TextId::panel_eng_jap>, [](const Viewer& v) { return v.eng1jp0 == 1; },
     ej},
    {PanelWidget::buttona, &viewer_state::buttona, Kind::button, {27, 1}, 3,
     in_language<TextId::panel_fast>, [](const Viewer& v) { return v.toggletime == 1; }, fastscroll},
    {PanelWidget::mbutton3, &viewer_state::mbutton3, Kind::button, {27, 2}, 3,
     [](const Viewer&) { return QStringLiteral(" 4 "); },
     [](const Viewer& v) { return v.mode == size_canvas_width; }, mode3},
    {PanelWidget::buttonhp, &viewer_state::buttonhp, Kind::button, {28, 0}, natural,
     in_language<TextId::panel_help>, [](const Viewer& v) { return v.ghelp == 1; },
     helpon},
    {PanelWidget::buttonrotate, &viewer_state::buttonrotate, Kind::button, {28, 1, 2, 2}, 3,
     in_language<TextId::panel_rotate>, nullptr, [](Viewer& v) { v.ops.rotateimage(); }},
};
// clang-format on

const WidgetRow* find_row(PanelWidget id) {
    for (const WidgetRow& row : rows)
        if (row.id == id) return &row;
    return nullptr;
}

QWidget* make_label(const QString& label, QWidget* parent) {
    auto* widget = new QLabel(label, parent);
    widget->setFrameStyle(QFrame::Panel | QFrame::Raised);
    widget->setLineWidth(label_border_px);
    widget->setAlignment(Qt::AlignCenter);
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return widget;
}

QWidget* make_button(Viewer& v, const WidgetRow& row) {
    auto* button = new PanelButton(row.label(v), row.width_chars, v.frame);
    if (row.kind == Kind::flat) button->setFlat(true);
    if (row.pink && row.pink(v))
        set_named_background(button, named_colour(highlight), row.kind == Kind::left_button);
    else if (row.kind == Kind::left_button)
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; }"));
    if (const Command command = row.command)
        QObject::connect(button, &QPushButton::clicked, [&v, command] { command(v); });
    return button;
}

}  // namespace

void build_panel_widget(Viewer& v, PanelWidget widget) {
    if (!v.frame) return;
    if (widget == PanelWidget::buttons) {
        build_position_slider(v);
        return;
    }
    const WidgetRow* row = find_row(widget);
    if (!row) return;
    QWidget* built =
        row->kind == Kind::label ? make_label(row->label(v), v.frame) : make_button(v, *row);
    put_in_cell(v, row->field, built, row->cell);
    bind_help_hover(v, widget, built);
}
