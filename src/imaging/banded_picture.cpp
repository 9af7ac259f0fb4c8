#include "imaging/banded_picture.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <mutex>
#include <utility>

#include "imaging/failure.h"
#include "imaging/image_library.h"
#include "imaging/pixel_access.h"
#include "imaging/resize_pipeline.h"
#include "imaging/vips_pixels.h"

namespace imaging {

namespace {

// Rows of the resize made at once: a view's worth of rows at the canvas width takes a few
// of them, and each costs one run of the pipeline.
constexpr int chunk_rows = 256;
// What a banded resize keeps of the rows it made: the view and the rows a scroll either way
// reaches next.
constexpr std::size_t most_kept_chunk_bytes = std::size_t{16} << 20;

// Rows of a banded picture pasted at once into a picture held whole.
constexpr int paste_rows = chunk_rows;

int chunk_of(int row) { return row / chunk_rows; }

struct Span {
    int first = 0;
    int end = 0;
    bool empty() const { return end <= first; }
};

Span overlap(int first, int end, int other_first, int other_end) {
    return {std::max(first, other_first), std::min(end, other_end)};
}

}  // namespace

// The resize of a picture that is kept small, made a chunk of rows at a time.
class BandedResize {
public:
    BandedResize(Picture source, int width, int height)
        : source_(std::move(source)), width_(width), height_(height) {}

    const Picture& source() const { return source_; }

    // Rows [top, bottom) of the resize, each of them inside it.
    std::optional<Picture> rows(int top, int bottom, QString* why) {
        std::optional<Picture> result = Picture::black(width_, bottom - top);
        for (int chunk = chunk_of(top); chunk <= chunk_of(bottom - 1); ++chunk) {
            std::optional<Picture> made = rows_of_chunk(chunk, why);
            if (!made || !result->paste(*made, 0, chunk * chunk_rows - top, why))
                return std::nullopt;
        }
        return result;
    }

private:
    std::optional<Picture> rows_of_chunk(int chunk, QString* why) {
        std::lock_guard lock(mutex_);
        const auto kept = std::find_if(made_.begin(), made_.end(),
                                       [chunk](const auto& entry) { return entry.first == chunk; });
        if (kept != made_.end()) {
            made_.splice(made_.begin(), made_, kept);  // the newest first
            return made_.front().second;
        }
        const int top = chunk * chunk_rows;
        const int rows = std::min(chunk_rows, height_ - top);
        try {
            Picture made = picture_from_vips(
                resize_pipeline(source_, width_, height_).crop(0, top, width_, rows));
            made_.emplace_front(chunk, made);
            kept_bytes_ += PixelAccess::byte_count(made.width(), made.height());
            while (made_.size() > 1 && kept_bytes_ > most_kept_chunk_bytes) {
                const Picture& oldest = made_.back().second;
                kept_bytes_ -= PixelAccess::byte_count(oldest.width(), oldest.height());
                made_.pop_back();
            }
            return made;
        } catch (const vips::VError& error) {
            take_library_error();
            fail(why, QStringLiteral("rows %1 to %2 of the picture at %3 x %4 failed: %5")
                          .arg(top)
                          .arg(top + rows)
                          .arg(width_)
                          .arg(height_)
                          .arg(QString::fromUtf8(error.what()).trimmed()));
        } catch (const std::bad_alloc&) {
            fail(why, QStringLiteral("not enough memory for the rows of the picture"));
        }
        return std::nullopt;
    }

    const Picture source_;
    const int width_;
    const int height_;
    std::mutex mutex_;  // copies of the picture are painted and cut on several threads
    std::list<std::pair<int, Picture>> made_;  // chunks by index, the newest first
    std::size_t kept_bytes_ = 0;
};

std::optional<Picture> BandAccess::resize(const Picture& source, int width, int height,
                                          QString* why) {
    if (!image_library_ready()) {
        fail(why, QStringLiteral("the image library did not start"));
        return std::nullopt;
    }
    try {
        // Building the pipeline runs none of it but checks that the library can make the size.
        resize_pipeline(source, width, height);
    } catch (const vips::VError& error) {
        take_library_error();
        fail(why, QStringLiteral("resize to %1 x %2 failed: %3")
                      .arg(width)
                      .arg(height)
                      .arg(QString::fromUtf8(error.what()).trimmed()));
        return std::nullopt;
    }
    Banding banding;
    banding.resize = std::make_shared<BandedResize>(source, width, height);
    return make(width, height, std::move(banding));
}

std::optional<Picture> BandAccess::rows(const Picture& banded, int top, int bottom, QString* why) {
    const Banding& of = *banding(banded);
    top = std::clamp(top, 0, banded.height() - 1);
    bottom = std::clamp(bottom, top + 1, banded.height());
    if (of.resize) return of.resize->rows(top, bottom, why);
    Picture result = Picture::black(banded.width(), bottom - top);
    for (const PlacedPicture& piece : of.pieces) {
        const Picture& p = piece.picture;
        const Span shown = overlap(top, bottom, piece.y, piece.y + p.height());
        if (shown.empty()) continue;
        if (!p.banded()) {
            if (!result.paste(p, piece.x, piece.y - top, why)) return std::nullopt;
            continue;
        }
        const std::optional<Picture> part = p.rows(shown.first - piece.y, shown.end - piece.y, why);
        if (!part || !result.paste(*part, piece.x, shown.first - top, why)) return std::nullopt;
    }
    return result;
}

std::optional<Picture> BandAccess::cut(const Picture& banded, int left, int top, int right,
                                       int bottom, QString* why) {
    const int width = static_cast<int>(std::max<std::int64_t>(1, std::int64_t{right} - left));
    const int height = static_cast<int>(std::max<std::int64_t>(1, std::int64_t{bottom} - top));
    // The picture placed in a box of the cut's size: banded again where that is too large to
    // hold, the rows it covers otherwise.
    return Picture::placed(width, height, {{banded, -left, -top}}, why);
}

std::optional<Picture> BandAccess::resized(const Picture& banded, int width, int height,
                                           QString* why) {
    const Banding& of = *banding(banded);
    if (width == banded.width() && height == banded.height()) return banded;
    // A resize of the resize is the resize of what it was made from, and sharper.
    if (of.resize) return of.resize->source().resized(width, height, why);
    fail(why, QStringLiteral("a picture of %1 x %2 is too large to resize whole")
                  .arg(banded.width())
                  .arg(banded.height()));
    return std::nullopt;
}

bool BandAccess::paste(Picture& into, const Picture& banded, int x, int y, QString* why) {
    const Span shown = overlap(0, into.height(), y, y + banded.height());
    if (shown.empty() || x >= into.width() || x + banded.width() <= 0) return true;
    // Into a copy (shared until the first band lands), so that a band that fails leaves the
    // picture as it was.
    Picture result = into;
    for (int first = shown.first; first < shown.end; first += paste_rows) {
        const int end = std::min(shown.end, first + paste_rows);
        const std::optional<Picture> part = banded.rows(first - y, end - y, why);
        if (!part || !result.paste(*part, x, first, why)) return false;
    }
    into = std::move(result);
    return true;
}

std::optional<Picture> Picture::placed(int width, int height,
                                       const std::vector<PlacedPicture>& pieces, QString* why) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (held_whole(width, height)) {
        Picture result = black(width, height);
        for (const PlacedPicture& piece : pieces)
            if (!result.paste(piece.picture, piece.x, piece.y, why)) return std::nullopt;
        return result;
    }
    // The pieces of a placement placed again are placed themselves, so that a placement never
    // holds another: a strip cut from a strip keeps only the pictures it shows.
    const QRect box(0, 0, width, height);
    Banding banding;
    const auto add = [&](const PlacedPicture& piece) {
        const QRect area(piece.x, piece.y, piece.picture.width(), piece.picture.height());
        if (area.intersects(box)) banding.pieces.push_back(piece);
    };
    for (const PlacedPicture& piece : pieces) {
        const Banding* of = BandAccess::banding(piece.picture);
        if (!of || of->resize) {
            add(piece);
            continue;
        }
        for (const PlacedPicture& inner : of->pieces)
            add({inner.picture, inner.x + piece.x, inner.y + piece.y});
    }
    return BandAccess::make(width, height, std::move(banding));
}

std::optional<Picture> Picture::rows(int top, int bottom, QString* why) const {
    if (empty()) return Picture();
    if (banded()) return BandAccess::rows(*this, top, bottom, why);
    top = std::clamp(top, 0, height() - 1);
    bottom = std::clamp(bottom, top + 1, height());
    return cut(0, top, width(), bottom, why);
}

}  // namespace imaging
