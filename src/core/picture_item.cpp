#include "core/picture_item.h"

#include "core/viewer.h"

platform::Drawable make_drawable(const imaging::Picture& picture) {
    // On the picture's own pixels: a new strip costs no copy to show. What is shown is made by
    // resizes and pastes, which always have their pixels; were one without them, nothing is
    // drawn, as with any failure of drawing.
    return std::make_shared<const QImage>(picture.to_paint_image().value_or(QImage()));
}

namespace {

platform::ItemId create_strip_item(Viewer& v, const StripImage& strip, double x, double y) {
    std::vector<platform::ImagePart> parts;
    for (const PlacedPicture& p : strip.pictures())
        parts.push_back({make_drawable(p.picture), p.shown.translated(-p.at), p.shown.topLeft()});
    return v.canvas->create_composed_image(x, y, QSize(strip.width(), strip.height()),
                                           std::move(parts), Qt::black, {picture_tag});
}

}  // namespace

void show_picture_item(Viewer& v, const StripImage& picture, double x, double y, bool clickable) {
    // Emptied items would only hold memory: the old item goes as soon as the new one exists.
    const platform::ItemId previous = v.can1;
    if (const imaging::Picture* whole = picture.whole_picture()) {
        platform::Drawable drawable = make_drawable(*whole);
        v.can1 = v.canvas->create_image(x, y, drawable, {picture_tag});
        v.image_data = std::move(drawable);
    } else {
        v.can1 = create_strip_item(v, picture, x, y);
        v.image_data = nullptr;
    }
    if (clickable) v.canvas->bind(v.can1, {[&v](QPointF) { v.ops.callback(); }, {}, {}});
    v.canvas->lower(v.can1);
    if (previous != 0) v.canvas->remove(previous);
}
