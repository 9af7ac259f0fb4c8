#pragma once
// Inside the image layer only (includes libvips): moving pixels between pictures and libvips.
#include "imaging/picture.h"

#include <vips/vips8>

namespace imaging {

// A libvips view of the pixels of a picture that has_pixels(), valid while the picture lives
// unchanged.
vips::VImage vips_view(const Picture& picture);

// The Lanczos resize of `image` (8-bit, 3 bands) to exactly width x height, as a pipeline that
// reads its rows top to bottom, so a sequentially loaded file streams through it.
vips::VImage lanczos_resized(const vips::VImage& image, int width, int height);

// Runs the pipeline that ends in `image` (8-bit, 3 bands) and keeps the pixels as a picture.
// Throws vips::VError when decoding or processing fails.
Picture picture_from_vips(const vips::VImage& image);

}  // namespace imaging
