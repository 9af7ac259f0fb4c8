/*
 * Turns a row of the panel table and the viewer's current state into a live widget.
 * build_panel_widget looks up the row, make_widget chooses the builder by kind, and the result is
 * placed in its cell before its help is bound. The handlers hold the Viewer by reference, so it
 * must outlive the widgets.
 */
#include "panel/panel_widgets.h"

#include <QFrame>
#include <QLabel>

#include "core/viewer.h"
#include "panel/help.h"
#include "panel/panel_cells.h"
#include "panel/panel_style.h"
#include "panel/panel_table.h"
#include "panel/slider.h"

namespace {

constexpr int label_border_px = 2;  // the raised "Pic size" label
constexpr const char* highlight = "pink";

QWidget* make_label(const QString& label, QWidget* parent) {
    auto* widget = new QLabel(label, parent);
    widget->setFrameStyle(QFrame::Panel | QFrame::Raised);
    widget->setLineWidth(label_border_px);
    widget->setAlignment(Qt::AlignCenter);
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return widget;
}

QWidget* make_button(Viewer& v, const PanelRow& row) {
    auto* button = new PanelButton(row.label(v), row.width_chars, v.frame);
    if (row.kind == WidgetKind::flat) button->setFlat(true);
    // Left alignment goes along with the colour because a button has one style sheet, and setting
    // another would replace it.
    if (row.pink && row.pink(v))
        set_named_background(button, named_colour(highlight), row.kind == WidgetKind::left_button);
    else if (row.kind == WidgetKind::left_button)
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; }"));
    // Null for flat buttons, which then get no click handler.
    if (const auto command = row.command)
        QObject::connect(button, &QPushButton::clicked, [&v, command] { command(v); });
    return button;
}

QWidget* make_widget(Viewer& v, const PanelRow& row) {
    if (row.kind == WidgetKind::label) return make_label(row.label(v), v.frame);
    if (row.kind == WidgetKind::slider)
        return make_position_slider(v, [&v, command = row.command] { command(v); });
    return make_button(v, row);
}

}  // namespace

void build_panel_widget(Viewer& v, PanelWidget widget) {
    // The container is the parent of what is built; with a null parent the widget would be a
    // window of its own.
    if (!v.frame) return;
    const PanelRow& row = panel_row(widget);
    QWidget* built = make_widget(v, row);
    put_in_cell(v, row.field, built, row.cell);
    bind_help_hover(v, widget, built);
}
