#pragma once
// Inside the image layer only: damage that the image library's loaders decode past without a
// word, found by reading the file's own structure once more after a decode succeeded.
//
// libvips stops reading a PNG at its last row, so a broken compressed stream after it, a missing
// end chunk or palette indexes beyond the palette never reach it; a progressive JPEG whose scans
// stop early (but end with a proper end marker) decodes as a coarse, half-refined picture.
#include <QString>
#include <string>

#include "imaging/picture_file.h"

namespace imaging {

// The reason the `file` opened by `loader` counts as damaged, or an empty text when nothing is
// wrong with it. `progressive` says whether the loader
// reported several scans (only those JPEGs are checked).
// Whether damage_after_decode reads the file at all for this loader (PNG, progressive JPEG);
// for every other file it answers at once that nothing is wrong.
bool damage_check_reads_file(const std::string& loader, bool progressive);

QString damage_after_decode(const std::string& loader, const PictureFile& file, bool progressive);

}  // namespace imaging
