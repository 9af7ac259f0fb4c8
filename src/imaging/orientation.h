#pragma once
// Inside the image layer only (includes libvips): pictures as their camera meant them. A file's
// EXIF orientation tag (1 to 8) says how its stored pixels are turned and mirrored to stand
// upright; every picture that the layer opens is made upright, so its width and height, its
// sizes, turns, cuts and saved copies are all of the upright picture.
#include <QSize>

#include <vips/vips8>

#include "imaging/picture.h"

namespace imaging {

// The orientation that the loader read from the file's metadata; 1 (upright) when it has none
// or one out of range.
int exif_orientation(const vips::VImage& image);

// The upright size of a stored size, and the stored size of an upright one (orientations 5 to 8
// exchange width and height).
QSize upright_size(QSize stored, int orientation);

// The stored pixels `decoded` made upright.
Picture upright(const Picture& decoded, int orientation);

}  // namespace imaging
