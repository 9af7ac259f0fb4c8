// Pixel work that needs no image library: black canvas, cut, paste, quarter turns and the
// conversions to and from QImage.
#include "imaging/picture.h"

#include "imaging/banded_picture.h"
#include "imaging/failure.h"
#include "imaging/pixel_access.h"
#include "imaging/pixel_memory.h"

#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace imaging {

namespace {

constexpr int bytes_per_pixel = 3;

void free_memory(void* data) { std::free(data); }

}  // namespace

struct Picture::Pixels {
    Pixels(int of_width, int of_height, Buffer rows)
        : width(of_width), height(of_height), data(std::move(rows)), has_rows(data != nullptr) {}

    const int width;
    const int height;
    // Null until ensure_decoded() decodes it (under `decoding`, once) for a picture opened
    // without its full pixels, and for a banded one always.
    Buffer data;
    // Set, with release, once `data` holds the rows: whoever reads it true may read them.
    std::atomic<bool> has_rows;
    std::mutex decoding;
    // The rest is set while the picture is made, before it has a copy, and never changed.
    // Of a picture opened without its full pixels: the file that holds them, its identity when
    // they were read, and for a picture opened for a view the turn and the box that its pixels
    // take from the file's.
    QString source{};
    FileIdentity source_identity{};
    int source_turns = 0;
    std::optional<QRect> source_box{};
    // Of a picture opened for a view: what turned() and cut() give for the view's turn and box.
    std::vector<PixelAccess::View> views{};
    // Of a banded picture: what its rows are made from.
    std::shared_ptr<const Banding> banding{};
};

bool held_whole(int width, int height) {
    return static_cast<std::int64_t>(PixelAccess::byte_count(
               std::max(0, width), std::max(0, height))) <= most_held_picture_bytes;
}

const Banding* BandAccess::banding(const Picture& picture) {
    return picture.pixels_ ? picture.pixels_->banding.get() : nullptr;
}

Picture BandAccess::make(int width, int height, Banding banding) {
    Picture picture(width, height, PixelAccess::allocate_unset());
    picture.pixels_->banding = std::make_shared<const Banding>(std::move(banding));
    return picture;
}

PixelAccess::Buffer PixelAccess::allocate_unset() { return Buffer(nullptr, free_memory); }

Picture PixelAccess::undecoded(int width, int height, const QString& source,
                               const FileIdentity& identity, std::vector<Picture> prepared,
                               int source_turns, std::optional<QRect> source_box) {
    Picture picture(width, height, allocate_unset());
    picture.pixels_->source = source;
    picture.pixels_->source_identity = identity;
    picture.prepared_ = std::make_shared<const std::vector<Picture>>(std::move(prepared));
    picture.pixels_->source_turns = source_turns;
    picture.pixels_->source_box = source_box;
    return picture;
}

void PixelAccess::add_view(Picture& of, View view) {
    if (of.pixels_) of.pixels_->views.push_back(std::move(view));
}

namespace {

int normal_turns(int quarter_turns_clockwise) { return ((quarter_turns_clockwise % 4) + 4) % 4; }

bool same_box(const QRect& box, int left, int top, int right, int bottom) {
    return box.left() == left && box.top() == top && box.left() + box.width() == right &&
           box.top() + box.height() == bottom;
}

}  // namespace

bool Picture::ensure_decoded(QString* why) const {
    if (has_pixels()) return true;
    if (banded())
        return fail(why, QStringLiteral("a picture of %1 x %2 is too large to hold whole")
                             .arg(width())
                             .arg(height()));
    // Copies on other threads share these pixels: one decodes, and the rest take its rows.
    const std::lock_guard lock(pixels_->decoding);
    if (pixels_->has_rows.load(std::memory_order_relaxed)) return true;
    // Another version of the file would hand over another picture's pixels (of the same size
    // even), which the prepared sizes no longer show.
    const auto unchanged = [this] {
        return file_identity(pixels_->source) == pixels_->source_identity;
    };
    if (!unchanged())
        return fail(why, QStringLiteral("the file has changed since the picture was opened"));
    std::optional<Picture> full = open(pixels_->source, why);
    if (!full) return false;
    // Replaced while it was read: what was read may be either version.
    if (!unchanged()) return fail(why, QStringLiteral("the file changed while it was read"));
    if (pixels_->source_turns != 0) {
        full = full->turned(pixels_->source_turns, why);
        if (!full) return false;
    }
    if (pixels_->source_box) {
        const QRect& box = *pixels_->source_box;
        full = full->cut(box.left(), box.top(), box.left() + box.width(), box.top() + box.height(),
                         why);
        if (!full) return false;
    }
    if (full->width() != width() || full->height() != height())
        return fail(why, QStringLiteral("the file no longer holds the picture that was opened"));
    pixels_->data = std::move(full->pixels_->data);  // `full` is this function's own
    pixels_->has_rows.store(true, std::memory_order_release);
    return true;
}

PixelAccess::Buffer PixelAccess::allocate(int width, int height) {
    void* memory = zeroed_pixels(byte_count(width, height));
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return Buffer(static_cast<std::uint8_t*>(memory), release_pixels);
}

Picture::Picture() = default;

Picture::Picture(int width, int height, Buffer data)
    : pixels_(std::make_shared<Pixels>(width, height, std::move(data))) {}

int Picture::width() const { return pixels_ ? pixels_->width : 0; }
int Picture::height() const { return pixels_ ? pixels_->height : 0; }
bool Picture::empty() const { return width() == 0 || height() == 0; }

bool Picture::has_pixels() const {
    return !pixels_ || pixels_->has_rows.load(std::memory_order_acquire);
}

bool Picture::banded() const { return pixels_ && pixels_->banding; }

bool Picture::detach(QString* why) {
    if (!ensure_decoded(why)) return false;
    if (!pixels_ || pixels_.use_count() == 1) {
        return true;
    }
    Buffer copy = PixelAccess::allocate(width(), height());
    std::memcpy(copy.get(), pixels_->data.get(), PixelAccess::byte_count(width(), height()));
    pixels_ = std::make_shared<Pixels>(width(), height(), std::move(copy));
    return true;
}

std::optional<Picture> Picture::resized(int width, int height, QString* why) const {
    width = std::max(1, width);
    height = std::max(1, height);
    if (prepared_) {
        for (const Picture& kept : *prepared_)
            if (kept.width() == width && kept.height() == height) return kept;
    }
    return resize_now(width, height, why);
}

bool Picture::prepare_resized(int width, int height, QString* why) {
    if (!pixels_) return true;
    width = std::max(1, width);
    height = std::max(1, height);
    if (prepared_) {
        for (const Picture& kept : *prepared_)
            if (kept.width() == width && kept.height() == height) return true;
    }
    std::optional<Picture> result = resize_now(width, height, why);
    if (!result) return false;
    // A picture resized to its own size is itself: nothing to keep. A banded resize costs
    // nothing to make again, and holding it would hold a second copy of this picture.
    if (result->pixels_ == pixels_ || result->banded()) return true;
    // Copies share the list they were made with, so it is replaced, never changed.
    auto more = std::make_shared<std::vector<Picture>>();
    if (prepared_) *more = *prepared_;
    more->push_back(std::move(*result));
    prepared_ = std::move(more);
    return true;
}

Picture Picture::black(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    return Picture(width, height, PixelAccess::allocate(width, height));
}

std::optional<Picture> Picture::cut(int left, int top, int right, int bottom, QString* why) const {
    if (pixels_) {
        for (const PixelAccess::View& view : pixels_->views)
            if (view.box && same_box(*view.box, left, top, right, bottom)) return view.picture;
    }
    if (banded()) return BandAccess::cut(*this, left, top, right, bottom, why);
    const auto box_width = std::max<std::int64_t>(1, std::int64_t{right} - left);
    const auto box_height = std::max<std::int64_t>(1, std::int64_t{bottom} - top);
    Picture result = black(static_cast<int>(box_width), static_cast<int>(box_height));
    if (!result.paste(*this, -left, -top, why)) return std::nullopt;
    return result;
}

bool Picture::paste(const Picture& other, int x, int y, QString* why) {
    if (empty() || other.empty()) {
        return true;
    }
    // Holding the source keeps its pixels alive and makes detach() copy when `other` shares
    // this picture's pixels, so pasting a picture into itself reads unchanged pixels.
    const Picture source = other;
    if (source.banded()) return BandAccess::paste(*this, source, x, y, why);
    // The source first: a failure leaves this picture untouched.
    if (!source.ensure_decoded(why) || !detach(why)) return false;
    prepared_.reset();
    pixels_->views.clear();
    const std::int64_t first_x = std::max<std::int64_t>(0, x);
    const std::int64_t first_y = std::max<std::int64_t>(0, y);
    const std::int64_t end_x = std::min<std::int64_t>(width(), std::int64_t{x} + source.width());
    const std::int64_t end_y = std::min<std::int64_t>(height(), std::int64_t{y} + source.height());
    if (first_x >= end_x || first_y >= end_y) {
        return true;
    }
    const std::size_t span = static_cast<std::size_t>(end_x - first_x) * bytes_per_pixel;
    for (std::int64_t row_y = first_y; row_y < end_y; ++row_y) {
        std::uint8_t* target =
            pixels_->data.get() +
            (static_cast<std::size_t>(row_y) * width() + first_x) * bytes_per_pixel;
        const std::uint8_t* from = source.row(static_cast<int>(row_y - y)) +
                                   static_cast<std::size_t>(first_x - x) * bytes_per_pixel;
        std::memcpy(target, from, span);
    }
    return true;
}

std::optional<Picture> Picture::turned(int quarter_turns_clockwise, QString* why) const {
    const int turns = normal_turns(quarter_turns_clockwise);
    if (pixels_) {
        for (const PixelAccess::View& view : pixels_->views)
            if (!view.box && view.turns == turns) return view.picture;
    }
    if (!ensure_decoded(why)) return std::nullopt;
    if (turns == 0 || empty()) {
        return *this;
    }
    const int w = width();
    const int h = height();
    const int out_width = turns == 2 ? w : h;
    const int out_height = turns == 2 ? h : w;
    Buffer out = PixelAccess::allocate(out_width, out_height);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* from = row(y);
        for (int x = 0; x < w; ++x) {
            int out_x = 0;
            int out_y = 0;
            switch (turns) {
            case 1:
                out_x = h - 1 - y;
                out_y = x;
                break;
            case 2:
                out_x = w - 1 - x;
                out_y = h - 1 - y;
                break;
            default:
                out_x = y;
                out_y = w - 1 - x;
                break;
            }
            std::memcpy(
                out.get() + (static_cast<std::size_t>(out_y) * out_width + out_x) * bytes_per_pixel,
                from + static_cast<std::size_t>(x) * bytes_per_pixel, bytes_per_pixel);
        }
    }
    return Picture(out_width, out_height, std::move(out));
}

std::optional<QImage> Picture::to_qimage(QString* why) const {
    if (empty()) {
        return QImage();
    }
    if (!ensure_decoded(why)) return std::nullopt;
    QImage image(width(), height(), QImage::Format_RGB888);
    if (image.isNull()) {
        fail(why, QStringLiteral("not enough memory for the image"));
        return std::nullopt;
    }
    const std::size_t span = static_cast<std::size_t>(width()) * bytes_per_pixel;
    for (int y = 0; y < height(); ++y) {
        std::memcpy(image.scanLine(y), row(y), span);  // QImage rows may be padded
    }
    return image;
}

std::optional<QImage> Picture::to_paint_image(QString* why) const {
    if (empty()) {
        return QImage();
    }
    if (!ensure_decoded(why)) return std::nullopt;
    // The image keeps the pixels alive; a later change of this picture copies them first
    // (detach), so what the image shows never changes under it.
    auto* keep = new std::shared_ptr<Pixels>(pixels_);
    const auto release = [](void* kept) { delete static_cast<std::shared_ptr<Pixels>*>(kept); };
    // On const data the image never writes: a non-const access makes it copy first.
    const uchar* pixels = pixels_->data.get();
    return QImage(pixels, width(), height(), static_cast<qsizetype>(width()) * bytes_per_pixel,
                  QImage::Format_RGB888, release, keep);
}

Picture Picture::from_qimage(const QImage& image) {
    if (image.isNull()) {
        return {};
    }
    // Premultiplied colour is exactly the colour laid over black.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (rgba.isNull()) {
        return {};
    }
    const int w = rgba.width();
    const int h = rgba.height();
    Buffer out = PixelAccess::allocate(w, h);
    for (int y = 0; y < h; ++y) {
        const uchar* from = rgba.constScanLine(y);
        std::uint8_t* target = out.get() + static_cast<std::size_t>(y) * w * bytes_per_pixel;
        for (int x = 0; x < w; ++x) {
            std::memcpy(target + static_cast<std::size_t>(x) * bytes_per_pixel, from + x * 4,
                        bytes_per_pixel);
        }
    }
    return Picture(w, h, std::move(out));
}

const std::uint8_t* Picture::row(int y) const {
    Q_ASSERT(y >= 0 && y < height());
    Q_ASSERT(has_pixels());
    return pixels_->data.get() + static_cast<std::size_t>(y) * width() * bytes_per_pixel;
}

std::uint8_t Picture::red(int x, int y) const {
    Q_ASSERT(x >= 0 && x < width());
    return row(y)[static_cast<std::size_t>(x) * bytes_per_pixel];
}

std::uint8_t Picture::green(int x, int y) const {
    Q_ASSERT(x >= 0 && x < width());
    return row(y)[static_cast<std::size_t>(x) * bytes_per_pixel + 1];
}

std::uint8_t Picture::blue(int x, int y) const {
    Q_ASSERT(x >= 0 && x < width());
    return row(y)[static_cast<std::size_t>(x) * bytes_per_pixel + 2];
}

}  // namespace imaging
