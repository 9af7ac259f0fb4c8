#include "core/picture_item.h"

#include "core/viewer.h"

platform::Drawable make_drawable(const imaging::Picture& picture) {
    // On the picture's own pixels: a new strip costs no copy to show. What is shown is made by
    // resizes and pastes, which always have their pixels; were one without them, nothing is
    // drawn, as with any failure of drawing.
    return std::make_shared<const QImage>(picture.to_paint_image().value_or(QImage()));
}

void show_picture_item(Viewer& v, const imaging::Picture& picture, double x, double y,
                       bool clickable) {
    platform::Drawable drawable = make_drawable(picture);
    // Emptied items would only hold memory: the old item goes as soon as the new one exists.
    const platform::ItemId previous = v.can1;
    v.can1 = v.canvas->create_image(x, y, drawable, {picture_tag});
    v.image_data = std::move(drawable);
    if (clickable) v.canvas->bind(v.can1, {[&v](QPointF) { v.ops.callback(); }, {}, {}});
    v.canvas->lower(v.can1);
    if (previous != 0) v.canvas->remove(previous);
}
