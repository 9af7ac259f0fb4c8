#pragma once
// One item of a canvas and its geometry; seen only by the canvas's own sources.
#include "platform/canvas.h"

#include <QPointer>
#include <memory>

#include "platform/image_bands.h"

class QPainter;

namespace platform {

enum class ItemKind { image, rectangle, window };

struct Canvas::Item {
    ItemId id = 0;
    ItemKind kind = ItemKind::image;
    std::vector<double> coords;  // {x, y}, or {x0, y0, x1, y1} for rectangles
    QStringList tags;
    std::optional<MouseBindings> bindings;

    Drawable image;
    BandSourcePtr band_source;  // instead of the image: rows made as they are painted
    // The image's rows already converted for painting; made at the first paint.
    std::unique_ptr<ImageBands> bands;
    // A composed image item: its size and its parts with their converted rows (its fill below).
    struct Part {
        ImagePart part;
        std::unique_ptr<ImageBands> bands;
    };
    bool composed = false;
    QSize composed_size;
    std::vector<Part> parts;

    QColor outline;
    int outline_width = 0;
    std::optional<QColor> fill;
    // A rectangle's outline and fill as painted once, with `rectangle_pixels_of` its bounds
    // within them: a pixel-for-pixel paint copies them instead of stroking again.
    QImage rectangle_pixels;
    QRectF rectangle_pixels_of;

    QPointer<QWidget> widget;
    Anchor anchor = Anchor::north_west;
    // Canvas pixels to a logical pixel when the item was made: a window item's widget is placed
    // and measured in logical pixels.
    double ratio = 1;

    QSize image_size() const;
    bool drawn() const { return kind != ItemKind::window; }
    bool has_tag(const QString& tag) const { return tags.contains(tag); }
    // The item's bbox: image at its position, normalised rectangle, widget geometry.
    QRectF bounds() const;
    // Every pixel that painting the item may touch (outline, rounding to whole pixels).
    QRectF paint_bounds() const;
    // Hit test of drawn items; edges on the right and bottom lie outside. A rectangle without
    // fill is hit on its outline only.
    bool contains(QPointF point) const;
    // The pixels that painting the item surely covers with opaque colour: an image without alpha.
    QRect opaque_area() const;
    // Paints what of the item lies in `exposed`, a part of the canvas's `view`.
    void paint(QPainter& painter, const QRect& exposed, const QRect& view);
    // The rectangle's outline and fill, through its painted pixels where they give the same.
    void paint_rectangle(QPainter& painter, const QRect& exposed);
    // Has what paint() would make in rows of the item in `view` made now (BandSource).
    void prepare_rows(const QRect& view);
    // Calls `each(image, band_source, bands, origin, area)` for the item's picture, or each part
    // of a composed one: its top-left corner lies at `origin`, and `area` is the part of `area`
    // given here that it may cover.
    template <typename Each>
    void each_picture(const QRect& area, Each each);
    // Where the widget's top-left corner goes for its anchor point and its current size, in
    // logical pixels of the canvas.
    QPoint widget_position() const;
};

}  // namespace platform
