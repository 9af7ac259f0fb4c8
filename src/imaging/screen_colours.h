#pragma once
// Inside the image layer only (includes libvips): the colours a file means, as the screen shows
// them. A picture is decoded in two steps so that the colour conversion can run on as few pixels
// as possible: in_own_colours() gives bands ready to be resized, still in the file's own colour
// space with its profile, and screen_picture() converts them (resized or not) to the screen's.
#include "imaging/picture.h"

#include <vips/vips8>

namespace imaging {

class PictureFile;

// A HEIF file states its colours by a profile or by a colour description (primaries and
// transfer), which the library's loader passes over: `image`, loaded from `file`, with the
// description turned into a profile where it has no profile of its own.
vips::VImage with_heif_colour_description(vips::VImage image, const PictureFile& file);

// The loader's image as 8-bit bands (1 grey, 3 RGB or 4 CMYK; 16-bit where a profile converts
// them) in the file's own colour space,
// with its ICC profile kept (for a HEIF file without one, a profile made from its colour
// description): packed and other CIELAB forms and the rarer colour spaces already converted to
// sRGB (before any test for alpha, which packed CIELAB would fail), alpha laid over black.
vips::VImage in_own_colours(vips::VImage image);

// The pixels of an image from in_own_colours(), resized or not, in the screen's colours, computed
// by `workers` of the library's threads. Its profile converts it (the generic CMYK profile one
// that has none); a picture without one is taken as sRGB.
Picture screen_picture(const vips::VImage& own, int workers);

// Pixels in the screen's colours (a picture's, 8-bit RGB) as sRGB pixels that carry the sRGB
// profile, for a file that shows the same colours in any colour-managed program.
vips::VImage tagged_srgb(vips::VImage image);
// Whether the screen's colours are sRGB (the screen named no usable profile).
bool screen_colours_are_srgb();

}  // namespace imaging
