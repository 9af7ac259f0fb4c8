#pragma once
// One item of a canvas and its geometry; seen only by the canvas's own sources.
#include "platform/canvas.h"

#include <QPointer>

class QPainter;

namespace platform {

enum class ItemKind { Image, Rectangle, Window };

struct Canvas::Item {
    ItemId id = 0;
    ItemKind kind = ItemKind::Image;
    std::vector<double> coords;  // {x, y}, or {x0, y0, x1, y1} for rectangles
    QStringList tags;
    std::optional<MouseBindings> bindings;

    Drawable image;

    QColor outline;
    int outline_width = 0;
    std::optional<QColor> fill;

    QPointer<QWidget> widget;
    Anchor anchor = Anchor::NorthWest;

    bool drawn() const { return kind != ItemKind::Window; }
    bool has_tag(const QString& tag) const { return tags.contains(tag); }
    // The item's bbox: image at its position, normalised rectangle, widget geometry.
    QRectF bounds() const;
    // Every pixel that painting the item may touch (outline, rounding to whole pixels).
    QRectF paint_bounds() const;
    // Hit test of drawn items; edges on the right and bottom lie outside.
    bool contains(QPointF point) const;
    void paint(QPainter& painter, const QRect& exposed) const;
    // Where the widget's top-left corner goes for its anchor point and its current size.
    QPoint widget_position() const;
};

}  // namespace platform
