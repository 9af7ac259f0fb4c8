/*
 * Moves and clips pictures by rectangle arithmetic; only composed() asks for pixels. band() goes
 * through placed_in(), which shifts every picture with its shown part and rebuilds the strip
 * through the clipping constructor. Cuts therefore add up, and a picture wholly outside drops out
 * of the list.
 */
#include "core/strip_image.h"

StripImage::StripImage(imaging::Picture picture)
    : width_(picture.width()), height_(picture.height()) {
    if (empty()) return;
    const QRect whole(0, 0, width_, height_);
    pictures_.push_back({std::move(picture), QPoint(0, 0), whole});
}

StripImage::StripImage(int width, int height, std::vector<PlacedPicture> pictures)
    : width_(width), height_(height) {
    const QRect image(0, 0, width, height);
    for (PlacedPicture& p : pictures) {
        // Intersecting with the old shown part keeps earlier cuts: rows removed by one band stay
        // hidden when the strip is later placed in a larger image.
        p.shown &= image & QRect(p.at, QSize(p.picture.width(), p.picture.height()));
        if (!p.shown.isEmpty()) pictures_.push_back(std::move(p));
    }
}

const imaging::Picture* StripImage::whole_picture() const {
    if (pictures_.size() != 1) return nullptr;
    const PlacedPicture& p = pictures_.front();
    const bool fills = p.at == QPoint(0, 0) && p.picture.width() == width_ &&
                       p.picture.height() == height_ && p.shown == QRect(0, 0, width_, height_);
    return fills ? &p.picture : nullptr;
}

StripImage StripImage::placed_in(int width, int height, int x, int y) const {
    std::vector<PlacedPicture> moved = pictures_;
    for (PlacedPicture& p : moved) {
        p.at += QPoint(x, y);
        p.shown.translate(x, y);
    }
    return StripImage(width, height, std::move(moved));
}

StripImage StripImage::band(int top, int rows) const {
    return placed_in(width_, std::max(rows, 1), 0, -top);
}

std::optional<imaging::Picture> StripImage::composed() const {
    if (const imaging::Picture* whole = whole_picture()) return *whole;
    if (empty()) return imaging::Picture();
    imaging::Picture image = imaging::Picture::black(width_, height_);
    for (const PlacedPicture& p : pictures_) {
        // Back to the picture's own pixels: at (0, -300), shown rows 0 to 199 are source rows 300
        // to 499. QRect's right() and bottom() lie inside, hence the + 1.
        const QRect source = p.shown.translated(-p.at);
        std::optional<imaging::Picture> part =
            p.picture.cut(source.left(), source.top(), source.right() + 1, source.bottom() + 1);
        if (!part || !image.paste(*part, p.shown.left(), p.shown.top())) return std::nullopt;
    }
    return image;
}
