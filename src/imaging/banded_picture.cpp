#include "imaging/banded_picture.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

#include "imaging/failure.h"
#include "imaging/image_library.h"
#include "imaging/pixel_access.h"
#include "imaging/thread_priority.h"
#include "imaging/vips_pixels.h"

namespace imaging {

namespace {

// Rows of the resize made at once: a view's worth of rows at the canvas width takes a few
// of them, and each costs one run of the pipeline.
constexpr int chunk_rows = 256;
// What a banded resize keeps of the rows it made: the view and the rows a scroll either way
// reaches next.
constexpr std::size_t most_kept_chunk_bytes = std::size_t{16} << 20;

// Chunks that cover a view at either end of the picture, made ahead as soon as it exists.
constexpr int view_chunks = 4;  // 1024 rows
// Rows of a banded picture pasted at once into a picture held whole.
constexpr int paste_rows = chunk_rows;

constexpr int chunk_workers = 1;
// Seen in a thread listing (and by the tests): the thread that makes chunks ahead.
constexpr const char* ahead_thread_name = "bands ahead";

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

// The resize of a picture that is kept small, made a chunk of rows at a time. The chunks next
// to the one asked for are made ahead on a thread of its own, so that a view moving on finds
// them made: a chunk takes longer than a frame.
class BandedResize {
public:
    // Throws vips::VError when the library can't make that size.
    BandedResize(Picture source, int width, int height)
        : source_(std::move(source)),
          width_(width),
          height_(height),
          // Built once: every chunk is a crop of it, which computes only the rows it covers (the
          // pipeline reads the source's pixels, which source_ keeps alive and unchanged).
          pipeline_(vips_view(source_), width_, height_) {
        // A view starts at one end or the other: those rows are made ahead from the start, so
        // that the first frames of a scroll need not make them.
        const int last = chunk_of(height_ - 1);
        for (int chunk = 0; chunk < view_chunks; ++chunk) {
            if (chunk <= last) wanted_.push_back(chunk);
            if (last - chunk >= view_chunks) wanted_.push_back(last - chunk);
        }
        ahead_ = std::thread([this] { make_ahead(); });
    }

    ~BandedResize() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (ahead_.joinable()) ahead_.join();
    }
    BandedResize(const BandedResize&) = delete;
    BandedResize& operator=(const BandedResize&) = delete;

    const Picture& source() const { return source_; }

    // Rows [top, bottom) of the resize, each of them inside it.
    std::optional<Picture> rows(int top, int bottom, QString* why) {
        std::optional<Picture> result = Picture::black(width_, bottom - top);
        for (int chunk = chunk_of(top); chunk <= chunk_of(bottom - 1); ++chunk) {
            std::optional<Picture> made = rows_of_chunk(chunk, /*asked_now=*/true, why);
            if (!made || !result->paste(*made, 0, chunk * chunk_rows - top, why))
                return std::nullopt;
        }
        return result;
    }

    // Makes the chunks of rows [top, bottom) now and keeps them until other rows are prepared.
    void prepare(int top, int bottom) {
        {
            const std::lock_guard lock(mutex_);
            prepared_ = {chunk_of(top), chunk_of(bottom - 1) + 1};
        }
        for (int chunk = chunk_of(top); chunk <= chunk_of(bottom - 1); ++chunk)
            if (!rows_of_chunk(chunk, /*asked_now=*/false, nullptr)) return;
    }

    // Whether every chunk of rows [top, bottom) is kept; waits only for the lock, which no one
    // holds while making rows.
    bool ready(int top, int bottom) {
        const std::lock_guard lock(mutex_);
        for (int chunk = chunk_of(top); chunk <= chunk_of(bottom - 1); ++chunk)
            if (!is_kept(chunk)) return false;
        return true;
    }

    long rows_made_when_read() {
        const std::lock_guard lock(mutex_);
        return rows_made_when_read_;
    }

private:
    using Lock = std::unique_lock<std::mutex>;

    // `asked_now`: by rows(), which counts what it had to make or wait for.
    std::optional<Picture> rows_of_chunk(int chunk, bool asked_now, QString* why) {
        Lock lock(mutex_);
        if (asked_now && !is_kept(chunk))
            rows_made_when_read_ += std::min(chunk_rows, height_ - chunk * chunk_rows);
        // A chunk under way ahead is waited for rather than made twice.
        changed_.wait(lock, [&] { return making_ != chunk; });
        std::optional<Picture> made = kept(chunk);
        if (!made) {
            making_ = chunk;
            lock.unlock();
            made = make(chunk, why);
            lock.lock();
            making_ = no_chunk;
            if (made) keep(chunk, *made);
            changed_.notify_all();
        }
        if (made) ask_ahead(chunk);
        return made;
    }

    // Under the lock.
    bool is_kept(int chunk) const {
        return std::any_of(made_.begin(), made_.end(),
                           [chunk](const auto& entry) { return entry.first == chunk; });
    }

    // A chunk made and kept, now the newest; under the lock.
    std::optional<Picture> kept(int chunk) {
        const auto found = std::find_if(made_.begin(), made_.end(), [chunk](const auto& entry) {
            return entry.first == chunk;
        });
        if (found == made_.end()) return std::nullopt;
        made_.splice(made_.begin(), made_, found);
        return made_.front().second;
    }

    // Under the lock. The oldest go first, but neither the newest nor the prepared ones: a
    // view of a wide canvas may need more chunks than the budget holds.
    void keep(int chunk, const Picture& made) {
        made_.emplace_front(chunk, made);
        kept_bytes_ += PixelAccess::byte_count(made.width(), made.height());
        auto oldest = made_.end();
        while (kept_bytes_ > most_kept_chunk_bytes && --oldest != made_.begin()) {
            if (oldest->first >= prepared_.first && oldest->first < prepared_.end) continue;
            kept_bytes_ -= PixelAccess::byte_count(oldest->second.width(), oldest->second.height());
            oldest = made_.erase(oldest);
        }
    }

    // The neighbours of `chunk` that are not kept, for the thread ahead; under the lock.
    void ask_ahead(int chunk) {
        // The neighbours of what is asked for now go first.
        for (int next : {chunk - 1, chunk + 1}) {
            const bool inside = next >= 0 && next * chunk_rows < height_;
            const bool known = is_kept(next);
            const bool asked = std::find(wanted_.begin(), wanted_.end(), next) != wanted_.end();
            if (inside && !known && !asked) wanted_.insert(wanted_.begin(), next);
        }
        if (!wanted_.empty()) changed_.notify_all();
    }

    void make_ahead() {
        // Below the frames, as the preparation ahead runs.
        pthread_setname_np(pthread_self(), ahead_thread_name);
        run_below_the_frames();
        Lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stopping_ || !wanted_.empty(); });
            if (stopping_) return;
            const int chunk = wanted_.front();
            wanted_.erase(wanted_.begin());
            if (kept(chunk) || making_ == chunk) continue;
            making_ = chunk;
            lock.unlock();
            std::optional<Picture> made = make(chunk, nullptr);
            lock.lock();
            making_ = no_chunk;
            // Kept as the oldest: what the view asks for stays.
            if (made) {
                keep(chunk, *made);
                made_.splice(made_.end(), made_, made_.begin());
            }
            changed_.notify_all();
        }
    }

    // Runs the pipeline for one chunk; without the lock.
    std::optional<Picture> make(int chunk, QString* why) const {
        const int top = chunk * chunk_rows;
        const int rows = std::min(chunk_rows, height_ - top);
        try {
            // Dropped before the pipeline, which drops its last reference.
            vips::VImage part = pipeline_.image().crop(0, top, width_, rows).copy();
            // One thread: the library's workers would crowd out the frames on a machine with
            // few cores, and a chunk ahead has time.
            part.set(VIPS_META_CONCURRENCY, chunk_workers);
            return picture_from_vips(part);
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

    static constexpr int no_chunk = -1;

    const Picture source_;
    const int width_;
    const int height_;
    const ResizePipeline pipeline_;  // on the pixels of source_
    // Copies of the picture are painted and cut on several threads, and chunks made ahead.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::list<std::pair<int, Picture>> made_;  // chunks by index, the newest first
    std::size_t kept_bytes_ = 0;
    int making_ = no_chunk;         // the chunk being made, by a caller or ahead
    Span prepared_;                 // chunks [first, end) prepared for the next paint, kept
    long rows_made_when_read_ = 0;  // rows that rows() found unmade, made or being made
    std::vector<int> wanted_;       // chunks to make ahead, first first
    bool stopping_ = false;
    std::thread ahead_;
};

std::optional<Picture> BandAccess::resize(const Picture& source, int width, int height,
                                          QString* why) {
    if (!image_library_ready()) {
        fail(why, QStringLiteral("the image library did not start"));
        return std::nullopt;
    }
    Banding banding;
    try {
        // Building the pipeline runs none of it but checks that the library can make the size.
        banding.resize = std::make_shared<BandedResize>(source, width, height);
    } catch (const vips::VError& error) {
        take_library_error();
        fail(why, resize_failed(width, height, error.what()));
        return std::nullopt;
    }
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

void BandAccess::prepare_rows(const Picture& banded, int top, int bottom) {
    const Banding& of = *banding(banded);
    top = std::clamp(top, 0, banded.height() - 1);
    bottom = std::clamp(bottom, top + 1, banded.height());
    if (of.resize) {
        of.resize->prepare(top, bottom);
        return;
    }
    // The same pieces and rows that rows() takes.
    for (const PlacedPicture& piece : of.pieces) {
        const Span shown = overlap(top, bottom, piece.y, piece.y + piece.picture.height());
        if (!shown.empty() && piece.picture.banded())
            prepare_rows(piece.picture, shown.first - piece.y, shown.end - piece.y);
    }
}

bool BandAccess::rows_ready(const Picture& banded, int top, int bottom) {
    const Banding& of = *banding(banded);
    top = std::clamp(top, 0, banded.height() - 1);
    bottom = std::clamp(bottom, top + 1, banded.height());
    if (of.resize) return of.resize->ready(top, bottom);
    return std::all_of(of.pieces.begin(), of.pieces.end(), [&](const PlacedPicture& piece) {
        const Span shown = overlap(top, bottom, piece.y, piece.y + piece.picture.height());
        return shown.empty() || !piece.picture.banded() ||
               rows_ready(piece.picture, shown.first - piece.y, shown.end - piece.y);
    });
}

long BandAccess::rows_made_when_read(const Picture& banded) {
    const Banding* of = banding(banded);
    if (!of) return 0;
    if (of->resize) return of->resize->rows_made_when_read();
    long made = 0;
    for (const PlacedPicture& piece : of->pieces) made += rows_made_when_read(piece.picture);
    return made;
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
    // holds another: a cut of a placement keeps only the pictures it shows.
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

void Picture::prepare_rows(int top, int bottom) const {
    if (banded() && !empty()) BandAccess::prepare_rows(*this, top, bottom);
}

bool Picture::rows_ready(int top, int bottom) const {
    return !banded() || empty() || BandAccess::rows_ready(*this, top, bottom);
}

std::optional<Picture> Picture::rows(int top, int bottom, QString* why) const {
    if (empty()) return Picture();
    if (banded()) return BandAccess::rows(*this, top, bottom, why);
    top = std::clamp(top, 0, height() - 1);
    bottom = std::clamp(bottom, top + 1, height());
    return cut(0, top, width(), bottom, why);
}

}  // namespace imaging
