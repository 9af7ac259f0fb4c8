#pragma once
// The thumbnail of the picture a pass prepares, its place on the picture canvas and the small
// cache from which the sub-window is drawn. The cache keeps the thumbnails of the last few
// pictures prepared, so that in SEQ mode the sub-window can show the other picture of a
// two-picture strip as soon as the middle of the view crosses into it.
#include "imaging/picture.h"

struct Viewer;
struct viewer_state;
struct ThumbnailCacheRow;

// The rows of the cache that are in use; the rest of img4_matrix stays empty.
inline constexpr int thumbnail_cache_entries = 5;
// Gap between the thumbnail's bottom-right corner and that of the picture canvas, logical pixels.
inline constexpr int thumbnail_inset_px = 11;

// One pass's thumbnail from `source` (the picture as turned, before any crop): img4 at the
// size of thumbnail_size, img4_data, zentaih and zentaiv; then written into the cache under
// count1. Called by every pass, whether or not the sub-window is on. When the thumbnail can't
// be made (the source's pixels are gone with its file), forget_thumbnail: the sub-window then
// shows nothing for this picture.
void make_thumbnail(Viewer& v, const imaging::Picture& source);

// No thumbnail for the picture of count1: img4 and img4_data empty, and its cache row (if any)
// emptied, so that no older thumbnail of it is drawn instead. The write cursor stays.
void forget_thumbnail(viewer_state& s);

// zentaih and zentaiv for img4: its bottom-right corner thumbnail_inset_px in from the
// canvas's bottom-right corner.
void place_thumbnail(viewer_state& s);

// Writes count1, zentaih, zentaiv and img4_data into the cache. A picture already cached is
// written over its own row; the write cursor then moves on to the row after it, so the next new
// picture takes that row, whatever it holds.
void cache_thumbnail(viewer_state& s);

// The cached row of picture `index` (first match of the rows in use); nothing for 0 or a
// picture not cached. Valid until the next cache write or list reading.
const ThumbnailCacheRow* cached_thumbnail(const viewer_state& s, int index);
