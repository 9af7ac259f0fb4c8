/*
 * Puts widgets into a parent's grid layout, which the first call for that parent makes without
 * margins or gaps, so placing, weighting and setting the border may come in whatever order.
 */
#include "platform/canvas.h"

#include <QGridLayout>
#include <stdexcept>

namespace platform {

namespace {
QGridLayout* grid_of(QWidget* parent) {
    if (!parent->layout()) {
        auto* grid = new QGridLayout(parent);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        return grid;
    }
    auto* grid = qobject_cast<QGridLayout*>(parent->layout());
    // The cast gives null for a layout of another kind, which the callers would otherwise
    // dereference.
    if (!grid) throw std::logic_error("grid placement in a widget laid out otherwise");
    return grid;
}
}  // namespace

void grid_place(QWidget* parent, QWidget* child, int row, int column, int row_span,
                int column_span) {
    grid_of(parent)->addWidget(child, row, column, row_span, column_span);
}

void grid_weights(QWidget* parent, int row, int row_weight, int column, int column_weight) {
    QGridLayout* grid = grid_of(parent);
    grid->setRowStretch(row, row_weight);
    grid->setColumnStretch(column, column_weight);
}

void grid_border(QWidget* parent, int pixels) {
    grid_of(parent)->setContentsMargins(pixels, pixels, pixels, pixels);
}

}  // namespace platform
