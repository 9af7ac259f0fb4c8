#pragma once
// Inside the image layer only (includes libvips): a PNG decoded by libpng row by row, with the
// damage check of damage_checks.h made on the very rows decoded, so that a PNG is inflated once
// for its pixels and its check (the library's own loader and a second pass over the file took a
// third more CPU than the decode alone on a 24-megapixel picture).
#include <vips/vips8>

#include <QString>
#include <functional>
#include <optional>

#include "imaging/picture_file.h"

namespace imaging {

// The pixels of a PNG as one top-to-bottom stream, and its damage.
struct PngStream {
    // Bands, format and every field (profile, orientation, resolution) as the library's loader
    // gives them in `header`; the rows may be read once, top to bottom, as a sequential load's.
    vips::VImage image;
    // Called after `image` was read (in full or in part): reads what the reading left unread,
    // to the end chunk, and answers the damage found, an empty text when the file is whole.
    std::function<QString()> damage;
};

// The stream of the PNG `file` whose header the library's loader read into `header`; nothing
// where its rows would not come out as that loader's (an interlaced PNG, which libpng hands
// over only once every pass is read, or a layout this reader does not make).
std::optional<PngStream> png_stream(const PictureFile& file, const vips::VImage& header);

}  // namespace imaging
