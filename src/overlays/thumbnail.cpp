/*
 * Shrinks a picture, places it and keeps it in a small ring of rows. make_thumbnail runs the
 * chain, whose order matters: img4 and img4_data are set first, place_thumbnail then needs the
 * size of img4, and cache_thumbnail stores the place and the drawable. cached_thumbnail finds a
 * row again by its picture number.
 */
#include "overlays/thumbnail.h"

#include <algorithm>
#include <optional>

#include "core/picture_item.h"
#include "core/screen_pixels.h"
#include "core/sizing.h"
#include "core/viewer.h"

namespace {

int cache_row_of(const viewer_state& s, int index) {
    // The smaller of the two counts keeps the search inside the table while it is empty or short.
    const int rows = std::min(thumbnail_cache_entries, static_cast<int>(s.img4_matrix.size()));
    for (int row = 0; row < rows; ++row)
        if (s.img4_matrix[static_cast<std::size_t>(row)].index == index) return row;
    return -1;
}

}  // namespace

void make_thumbnail(Viewer& v, const imaging::Picture& source) {
    const QSize size =
        thumbnail_size(source.width(), source.height(), v.canvas_width, v.canvas_height);
    std::optional<imaging::Picture> thumbnail = source.resized(size.width(), size.height());
    if (!thumbnail) {
        forget_thumbnail(v);
        return;
    }
    v.img4 = std::move(*thumbnail);
    v.img4_data = make_drawable(v.img4);
    place_thumbnail(v);
    cache_thumbnail(v);
}

void forget_thumbnail(viewer_state& s) {
    s.img4 = imaging::Picture();
    s.img4_data.reset();
    const int own = cache_row_of(s, s.count1);
    if (own >= 0) s.img4_matrix[static_cast<std::size_t>(own)] = ThumbnailCacheRow{};
}

void place_thumbnail(viewer_state& s) {
    const int inset = screen_pixels(thumbnail_inset_px, s.screen_ratio);
    // With a canvas 600 high, an inset of 11 and a thumbnail 150 high, zentaiv is 600 - 11 - 150 =
    // 439.
    s.zentaiv = s.canvas_height - inset - s.img4.height();
    s.zentaih = s.canvas_width - inset - s.img4.width();
}

void cache_thumbnail(viewer_state& s) {
    // The list reading empties the table by replacing it; it is never shorter than in use.
    if (static_cast<int>(s.img4_matrix.size()) < thumbnail_cache_entries)
        s.img4_matrix.resize(static_cast<std::size_t>(thumbnail_cache_entries));
    const int own = cache_row_of(s, s.count1);
    // With the cursor at 4 and the picture in row 1, row 1 is rewritten and the cursor ends at 2.
    if (own >= 0) s.matrix_count1_h = own;
    ThumbnailCacheRow& row = s.img4_matrix[static_cast<std::size_t>(s.matrix_count1_h)];
    row.index = s.count1;
    row.left = s.zentaih;
    row.top = s.zentaiv;
    row.drawable = s.img4_data;
    s.matrix_count1_h = (s.matrix_count1_h + 1) % thumbnail_cache_entries;
}

const ThumbnailCacheRow* cached_thumbnail(const viewer_state& s, int index) {
    if (index == 0) return nullptr;
    const int row = cache_row_of(s, index);
    return row >= 0 ? &s.img4_matrix[static_cast<std::size_t>(row)] : nullptr;
}
