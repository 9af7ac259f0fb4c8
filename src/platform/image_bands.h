#pragma once
// An opaque image painted through horizontal bands converted once to the format a window's
// backing store holds, so that a picture scrolling by costs a plain copy of its visible rows
// each frame, not a conversion of them. A band is converted when it is first painted and kept
// while it stays near the painted rows; the painted pixels are those of painting the image
// itself.
#include <QImage>
#include <QRect>
#include <map>

#include "platform/band_source.h"

class QPainter;

namespace platform {

// Whether the painter puts image pixels on device pixels one to one (no scale, whole-pixel moves).
bool paints_pixel_for_pixel(const QPainter& painter);

class ImageBands {
public:
    // Rows of the image in one band.
    static constexpr int band_rows = 64;

    // `image` must never change; the canvas's drawables are immutable.
    explicit ImageBands(const QImage& image) : image_(image), size_(image.size()) {}
    // Bands of a picture whose rows `source` makes when they are first painted. `source` must
    // outlive this object.
    explicit ImageBands(const BandSource& source) : source_(&source), size_(source.size()) {}
    ~ImageBands();
    ImageBands(const ImageBands&) = delete;
    ImageBands& operator=(const ImageBands&) = delete;

    // Whether painting `image` through bands saves a conversion and gives the same pixels.
    static bool worth_it(const QImage& image);

    // Paints the part `source` of the image with its top-left corner at `target`. Bands further
    // than `keep_rows` rows from `source` are dropped afterwards, so what is held stays near the
    // view however tall the image is.
    void draw(QPainter& painter, QPoint target, const QRect& source, int keep_rows);

    // Has the source make the rows of the bands that draw() of `source` would convert, and
    // holds none yet: then that draw waits for nothing. Nothing to do for an image.
    void prepare(const QRect& source) const;

    // Whether these are the bands of `image`: made from an image on the very same pixels.
    bool made_from(const QImage& image) const;

    // Bands held now (for tests and memory figures).
    std::size_t held() const { return bands_.size(); }
    // Bands converted so far by every ImageBands of the process (for tests).
    static long conversions();

private:
    const QImage& band(int index);
    void drop_outside(int first_row, int last_row);

    const QImage image_;  // shares the pixels of the image it was made from
    const BandSource* source_ = nullptr;
    const QSize size_;
    std::map<int, QImage> bands_;  // by band index
};

}  // namespace platform
