#include "core/picture_item.h"

#include "core/viewer.h"

namespace {

// A banded picture painted as the canvas asks for its rows.
class PictureBands : public platform::BandSource {
public:
    explicit PictureBands(imaging::Picture picture) : picture_(std::move(picture)) {}
    QSize size() const override { return {picture_.width(), picture_.height()}; }
    QImage rows(int top, int bottom) const override {
        const std::optional<imaging::Picture> rows = picture_.rows(top, bottom);
        if (!rows) return {};
        return rows->to_paint_image().value_or(QImage());
    }

private:
    const imaging::Picture picture_;
};

}  // namespace

platform::Drawable make_drawable(const imaging::Picture& picture) {
    // On the picture's own pixels: a new strip costs no copy to show. What is shown is made by
    // resizes and pastes, which always have their pixels; were one without them, nothing is
    // drawn, as with any failure of drawing.
    return std::make_shared<const QImage>(picture.to_paint_image().value_or(QImage()));
}

void show_picture_item(Viewer& v, const imaging::Picture& picture, double x, double y,
                       bool clickable) {
    // A picture too large to hold whole is painted from its rows; it has no drawable.
    platform::Drawable drawable = picture.banded() ? nullptr : make_drawable(picture);
    // Emptied items would only hold memory: the old item goes as soon as the new one exists.
    const platform::ItemId previous = v.can1;
    v.can1 = picture.banded() ? v.canvas->create_banded_image(
                                    x, y, std::make_shared<PictureBands>(picture), {picture_tag})
                              : v.canvas->create_image(x, y, drawable, {picture_tag});
    v.image_data = std::move(drawable);
    if (clickable) v.canvas->bind(v.can1, {[&v](QPointF) { v.ops.callback(); }, {}, {}});
    v.canvas->lower(v.can1);
    if (previous != 0) v.canvas->remove(previous);
}
