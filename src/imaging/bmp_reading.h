#pragma once
// Inside the image layer only: BMP files, which Qt reads (libvips would need its catch-all
// toolkit loader, which stays blocked).
#include "imaging/picture.h"
#include "imaging/picture_file.h"

namespace imaging {

// Whether the file holds a BMP file (known by content, not by name).
bool is_bmp(const PictureFile& file);

std::optional<Picture> open_bmp(const PictureFile& file, QString* why);

}  // namespace imaging
