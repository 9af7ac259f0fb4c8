/*
 * Swaps a panel widget for its successor in a grid cell.
 */
#include "panel/panel_cells.h"

#include <QFrame>
#include <QLayout>

#include "platform/canvas.h"

namespace {
void retire(QWidget* widget) {
    if (QWidget* parent = widget->parentWidget(); parent && parent->layout())
        parent->layout()->removeWidget(widget);
    widget->hide();
    widget->deleteLater();
}
}  // namespace

void put_in_cell(viewer_state& s, WidgetField field, QWidget* widget, Cell cell) {
    if (QWidget* old = s.*field) retire(old);
    s.*field = widget;
    QObject::connect(widget, &QObject::destroyed, [&s, field, widget] {
        // A replaced widget is destroyed after the field has taken its successor; the comparison
        // keeps that late signal from clearing the new pointer.
        if (s.*field == widget) s.*field = nullptr;
    });
    platform::grid_place(s.frame, widget, cell.row, cell.column, cell.rows, cell.columns);
    widget->show();
}
