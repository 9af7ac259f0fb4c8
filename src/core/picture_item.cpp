#include "core/picture_item.h"

#include "core/viewer.h"

platform::Drawable make_drawable(const imaging::Picture& picture) {
    // On the picture's own pixels: a new strip costs no copy to show. What is shown is made by
    // resizes and pastes, which always have their pixels; were one without them, nothing is
    // drawn, as with any failure of drawing.
    return std::make_shared<const QImage>(picture.to_paint_image().value_or(QImage()));
}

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
    void prepare_rows(int top, int bottom) const override { picture_.prepare_rows(top, bottom); }
    bool rows_ready(int top, int bottom) const override { return picture_.rows_ready(top, bottom); }

private:
    const imaging::Picture picture_;
};

// A part of the strip item: a banded picture painted from its rows, any other one from its
// pixels.
platform::ImagePart image_part(const PlacedPicture& p) {
    const QRect source = p.shown.translated(-p.at);
    if (p.picture.banded())
        return {nullptr, source, p.shown.topLeft(), std::make_shared<PictureBands>(p.picture)};
    return {make_drawable(p.picture), source, p.shown.topLeft(), nullptr};
}

platform::ItemId create_strip_item(Viewer& v, const StripImage& strip, double x, double y) {
    std::vector<platform::ImagePart> parts;
    for (const PlacedPicture& p : strip.pictures()) parts.push_back(image_part(p));
    return v.canvas->create_composed_image(x, y, QSize(strip.width(), strip.height()),
                                           std::move(parts), Qt::black, {picture_tag});
}

}  // namespace

void show_picture_item(Viewer& v, const StripImage& picture, double x, double y, bool clickable) {
    // Emptied items would only hold memory: the old item goes as soon as the new one exists.
    const platform::ItemId previous = v.can1;
    const imaging::Picture* whole = picture.whole_picture();
    if (whole && whole->banded()) {
        // A picture too large to hold whole is painted from its rows; it has no drawable.
        v.can1 = v.canvas->create_banded_image(x, y, std::make_shared<PictureBands>(*whole),
                                               {picture_tag});
        v.image_data = nullptr;
    } else if (whole) {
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
    // Its first paint, whichever pump makes it, then takes rows made already.
    v.canvas->prepare_painted_rows();
}
