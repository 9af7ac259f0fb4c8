#include "platform/image_bands.h"

#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace platform {

namespace {
std::atomic<long> conversions_made{0};

// Raster backing stores of opaque windows hold this format; drawing it there is a row copy.
constexpr QImage::Format kBandFormat = QImage::Format_RGB32;

// 8-bit opaque formats: converting them to kBandFormat loses nothing, so a band paints exactly
// the pixels the image would.
bool converts_exactly(QImage::Format format) {
    switch (format) {
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGBX8888:
        return true;
    default:
        return false;
    }
}

// Band images no longer shown, kept to convert the next bands into: fresh memory costs a page
// fault per page, several times the conversion, and a picture shown after another would pay
// that for its whole view. Painting is done on the GUI thread only, so one pool serves all.
class BandPool {
public:
    QImage take(int width, int rows) {
        const auto fits = std::find_if(free_.begin(), free_.end(), [&](const QImage& band) {
            return band.width() == width && band.height() == rows;
        });
        if (fits == free_.end()) return QImage(width, rows, kBandFormat);
        QImage band = std::move(*fits);
        free_.erase(fits);
        bytes_ -= band.sizeInBytes();
        return band;
    }
    void give(QImage band) {
        if (bytes_ + band.sizeInBytes() > kMostPooledBytes) return;
        bytes_ += band.sizeInBytes();
        free_.push_back(std::move(band));
    }

private:
    // About three views of a full-screen picture: what one strip holds at most.
    static constexpr qsizetype kMostPooledBytes = 24 * 1024 * 1024;
    std::vector<QImage> free_;
    qsizetype bytes_ = 0;
};

// The one pool of the process, not the viewer's: canvases are made in several places, and by
// tests without any viewer, and a canvas deleted later may outlive whatever would own the pool.
// It holds free memory only, nothing that a caller could see but the speed.
BandPool& band_pool() {
    static BandPool* const pool = new BandPool;  // never destroyed: items may outlive statics
    return *pool;
}
}  // namespace

bool paints_pixel_for_pixel(const QPainter& painter) {
    const QTransform& t = painter.deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
           t.dy() == std::floor(t.dy());
}

long ImageBands::conversions() { return conversions_made.load(std::memory_order_relaxed); }

bool ImageBands::made_from(const QImage& image) const {
    // The canvas's drawables never change, and image_ keeps its pixels alive: the same memory
    // in the same layout is the same picture.
    return !source_ && !image.isNull() && image.constBits() == image_.constBits() &&
           image.size() == image_.size() && image.format() == image_.format() &&
           image.bytesPerLine() == image_.bytesPerLine();
}

bool ImageBands::worth_it(const QImage& image) {
    return !image.isNull() && converts_exactly(image.format());
}

const QImage& ImageBands::band(int index) {
    auto it = bands_.find(index);
    if (it != bands_.end()) return it->second;
    const int top = index * band_rows;
    const int rows = std::min(band_rows, size_.height() - top);
    QImage converted = band_pool().take(size_.width(), rows);
    conversions_made.fetch_add(1, std::memory_order_relaxed);
    {
        // The conversion painting the image itself would do, into memory already mapped.
        QPainter painter(&converted);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (source_) {
            const QImage made = source_->rows(top, top + rows);
            if (made.isNull())
                painter.fillRect(converted.rect(), Qt::black);
            else
                painter.drawImage(QPoint(0, 0), made);
        } else {
            painter.drawImage(QPoint(0, 0), image_, QRect(0, top, size_.width(), rows));
        }
    }
    return bands_.emplace(index, std::move(converted)).first->second;
}

void ImageBands::drop_outside(int first_row, int last_row) {
    const auto first_kept = bands_.lower_bound(std::max(0, first_row) / band_rows);
    const auto after_kept = bands_.upper_bound(std::max(0, last_row) / band_rows);
    for (auto it = bands_.begin(); it != first_kept; ++it) band_pool().give(std::move(it->second));
    for (auto it = after_kept; it != bands_.end(); ++it) band_pool().give(std::move(it->second));
    bands_.erase(after_kept, bands_.end());
    bands_.erase(bands_.begin(), first_kept);
}

ImageBands::~ImageBands() {
    for (auto& [index, band] : bands_) band_pool().give(std::move(band));
}

void ImageBands::prepare(const QRect& source) const {
    const QRect part = source & QRect(QPoint(0, 0), size_);
    if (!source_ || part.isEmpty()) return;
    // One call over the bands still to convert: the source makes its rows in larger pieces.
    int first = -1;
    int last = -1;
    for (int index = part.top() / band_rows; index <= part.bottom() / band_rows; ++index) {
        if (bands_.count(index)) continue;
        if (first < 0) first = index;
        last = index;
    }
    if (first < 0) return;
    source_->prepare_rows(first * band_rows, std::min(size_.height(), (last + 1) * band_rows));
}

void ImageBands::draw(QPainter& painter, QPoint target, const QRect& source, int keep_rows) {
    const QRect part = source & QRect(QPoint(0, 0), size_);
    if (part.isEmpty()) return;
    // Bands meet at whole device pixels only when the painter paints pixel for pixel. A picture
    // made in bands has no whole image to paint instead.
    if (!source_ && !paints_pixel_for_pixel(painter)) {
        painter.drawImage(QRect(target, part.size()), image_, part);
        return;
    }
    const QPoint offset = target - part.topLeft();  // image pixel -> painted pixel
    for (int index = part.top() / band_rows; index <= part.bottom() / band_rows; ++index) {
        const QRect band_area(0, index * band_rows, size_.width(), band_rows);
        const QRect piece = part & band_area;
        painter.drawImage(piece.translated(offset), band(index),
                          piece.translated(0, -band_area.top()));
    }
    drop_outside(part.top() - keep_rows, part.bottom() + keep_rows);
}

}  // namespace platform
