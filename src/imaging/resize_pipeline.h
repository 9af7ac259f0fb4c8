#pragma once
// Inside the image layer only (includes libvips): the resize that every picture size is made by.
#include <vips/vips8>

#include "imaging/picture.h"

namespace imaging {

// The Lanczos resize of `picture` (which has its pixels) to exactly width x height, 8-bit RGB,
// not yet run: a crop of it computes only the rows it covers, and they are the rows of the
// whole resize. Valid while the picture lives unchanged. Throws vips::VError.
vips::VImage resize_pipeline(const Picture& picture, int width, int height);

}  // namespace imaging
