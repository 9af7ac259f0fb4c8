#include "platform/canvas_item.h"

#include <QPainter>
#include <QRegion>
#include <cmath>

namespace platform {

namespace {
// Images are painted at whole pixels so that a moved picture is a plain copy, never resampled.
int to_pixel(double coordinate) { return static_cast<int>(std::floor(coordinate + 0.5)); }

constexpr double kRoundingMargin = 1.0;  // pixels a rounded position may stray from its bounds
// Rectangles up to this many pixels keep their painted pixels (4 bytes each); a larger one, a
// crop frame over the whole view, is stroked at each paint rather than held.
constexpr qsizetype kMaxKeptRectanglePixels = 512 * 512;

// The size of an image item's picture, whether held whole or made in bands.
QSize size_of(const Drawable& image, const BandSource* source) {
    if (image) return image->size();
    return source ? source->size() : QSize();
}

// The one rule of how a rectangle item looks: `box` outlined by a pen of `width` (none at 0)
// with mitred corners, filled with `fill` when given.
void draw_rectangle(QPainter& painter, const QRectF& box, QColor outline, int width,
                    const std::optional<QColor>& fill) {
    if (width > 0) {
        QPen pen(outline, width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
    painter.drawRect(box);
}
}  // namespace

QSize Canvas::Item::image_size() const { return size_of(image, band_source.get()); }

QRectF Canvas::Item::bounds() const {
    switch (kind) {
    case ItemKind::image:
        if (composed) return QRectF(QPointF(coords[0], coords[1]), QSizeF(composed_size));
        return QRectF(QPointF(coords[0], coords[1]), QSizeF(image_size()));
    case ItemKind::rectangle:
        return QRectF(QPointF(coords[0], coords[1]), QPointF(coords[2], coords[3])).normalized();
    case ItemKind::window:
        if (widget) {
            const QRectF g(widget->geometry());
            return QRectF(g.topLeft() * ratio, g.size() * ratio);
        }
        return QRectF(QPointF(coords[0], coords[1]), QSizeF());
    }
    return {};
}

QRectF Canvas::Item::paint_bounds() const {
    const double margin =
        kRoundingMargin + (kind == ItemKind::rectangle ? outline_width / 2.0 : 0.0);
    return bounds().adjusted(-margin, -margin, margin, margin);
}

namespace {

bool inside(const QRectF& box, QPointF point) {
    return point.x() >= box.left() && point.x() < box.right() && point.y() >= box.top() &&
           point.y() < box.bottom();
}

}  // namespace

bool Canvas::Item::contains(QPointF point) const {
    if (!drawn()) return false;
    const QRectF box = bounds();
    if (kind == ItemKind::image || fill) return inside(box, point);
    // A frame without fill is hit on its outline only: what lies inside it stays reachable
    // (a crop frame drawn over the thumbnail that takes the drag).
    const double half = outline_width / 2.0;
    return inside(box.adjusted(-half, -half, half, half), point) &&
           !inside(box.adjusted(half, half, -half, -half), point);
}

QRect Canvas::Item::opaque_area() const {
    if (kind == ItemKind::image && composed && fill && fill->alpha() == 255)
        return QRect(QPoint(to_pixel(coords[0]), to_pixel(coords[1])), composed_size);
    if (kind != ItemKind::image || (!image && !band_source) || (image && image->hasAlphaChannel()))
        return {};
    return QRect(QPoint(to_pixel(coords[0]), to_pixel(coords[1])), image_size());
}

namespace {

// Paints the part of a picture (`image`, or the rows that `source` makes) that lands in `area`
// when its top-left corner lies at `origin`; its converted rows are made in `bands` when that
// pays, and always for a source, which has no whole image to paint.
void paint_image(QPainter& painter, const Drawable& image, const BandSource* source,
                 std::unique_ptr<ImageBands>& bands, QPoint origin, const QRect& area,
                 const QRect& view) {
    // Only the exposed part is copied: a strip far taller than the view costs its view.
    const QRect target = QRect(origin, size_of(image, source)) & area;
    if (target.isEmpty()) return;
    if (!bands && source) bands = std::make_unique<ImageBands>(*source);
    if (!bands && image && ImageBands::worth_it(*image))
        bands = std::make_unique<ImageBands>(*image);
    // Rows within a view height of the painted ones stay converted: a scroll either way
    // finds them, and a strip holds about three views of them however tall it is.
    if (bands)
        bands->draw(painter, target.topLeft(), target.translated(-origin), view.height());
    else if (image)
        painter.drawImage(target, *image, target.translated(-origin));
}

// Has the source of a picture made in rows make what paint_image() would paint of it.
void prepare_image(const BandSource* source, std::unique_ptr<ImageBands>& bands, QPoint origin,
                   const QRect& area) {
    if (!source) return;
    const QRect target = QRect(origin, source->size()) & area;
    if (target.isEmpty()) return;
    if (!bands) bands = std::make_unique<ImageBands>(*source);
    bands->prepare(target.translated(-origin));
}

}  // namespace

template <typename Each>
void Canvas::Item::each_picture(const QRect& area, Each each) {
    const QPoint origin(to_pixel(coords[0]), to_pixel(coords[1]));
    if (!composed) {
        each(image, band_source.get(), bands, origin, area);
        return;
    }
    const QRect shown = QRect(origin, composed_size) & area;
    if (shown.isEmpty()) return;
    for (Part& p : parts) {
        const QRect placed = QRect(origin + p.part.at, p.part.source.size()) & shown;
        each(p.part.image, p.part.band_source.get(), p.bands,
             origin + p.part.at - p.part.source.topLeft(), placed);
    }
}

void Canvas::Item::prepare_rows(const QRect& view) {
    if (kind != ItemKind::image) return;
    each_picture(view,
                 [](const Drawable&, const BandSource* source, std::unique_ptr<ImageBands>& of,
                    QPoint origin, const QRect& area) { prepare_image(source, of, origin, area); });
}

void Canvas::Item::paint(QPainter& painter, const QRect& exposed, const QRect& view) {
    if (kind == ItemKind::image) {
        if (composed && fill) {
            const QPoint origin(to_pixel(coords[0]), to_pixel(coords[1]));
            QRegion uncovered(QRect(origin, composed_size) & exposed);
            for (const Part& p : parts)
                uncovered -= QRect(origin + p.part.at, p.part.source.size());
            for (const QRect& r : uncovered) painter.fillRect(r, *fill);
        }
        each_picture(exposed,
                     [&](const Drawable& of_image, const BandSource* source,
                         std::unique_ptr<ImageBands>& of, QPoint origin, const QRect& area) {
                         paint_image(painter, of_image, source, of, origin, area, view);
                     });
    } else if (kind == ItemKind::rectangle) {
        paint_rectangle(painter, exposed);
    }
}

void Canvas::Item::paint_rectangle(QPainter& painter, const QRect& exposed) {
    // A frame that stays over a moving picture (the sub-window's) is painted again in thin
    // strips every frame; stroking it each time costs more than the strips themselves. Painted
    // once at the same offset within whole pixels, its pixels are those of the stroke, and
    // without antialiasing every one is either wholly covered or untouched: with opaque colours
    // a copy of them puts down exactly what the stroke would.
    const QRect area = paint_bounds().toAlignedRect();
    const bool opaque =
        (outline_width == 0 || outline.alpha() == 255) && (!fill || fill->alpha() == 255);
    const bool keeps_pixels = opaque && painter.opacity() == 1.0 &&
                              paints_pixel_for_pixel(painter) &&
                              !painter.testRenderHint(QPainter::Antialiasing) &&
                              painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                              qsizetype{area.width()} * area.height() <= kMaxKeptRectanglePixels;
    if (!keeps_pixels) {
        rectangle_pixels = QImage();
        draw_rectangle(painter, bounds(), outline, outline_width, fill);
        return;
    }
    const QRectF within = bounds().translated(-area.topLeft());
    if (rectangle_pixels.size() != area.size() || rectangle_pixels_of != within) {
        QImage pixels(area.size(), QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::transparent);
        QPainter onto(&pixels);
        draw_rectangle(onto, within, outline, outline_width, fill);
        onto.end();
        rectangle_pixels = std::move(pixels);
        rectangle_pixels_of = within;
    }
    const QRect shown = area & exposed;
    if (!shown.isEmpty())
        painter.drawImage(shown.topLeft(), rectangle_pixels, shown.translated(-area.topLeft()));
}

QPoint Canvas::Item::widget_position() const {
    const QSize size = widget ? widget->size() : QSize();
    QPointF top_left(coords[0] / ratio, coords[1] / ratio);
    switch (anchor) {
    case Anchor::north_west:
        break;
    case Anchor::center:
        top_left -= QPointF(size.width() / 2.0, size.height() / 2.0);
        break;
    case Anchor::south:
        top_left -= QPointF(size.width() / 2.0, size.height());
        break;
    }
    return QPoint(to_pixel(top_left.x()), to_pixel(top_left.y()));
}

}  // namespace platform
