#pragma once
// The colour description (nclx: primaries and transfer) of a HEIF file without an ICC profile,
// which the image library reads past, as an ICC profile that states the same colours.
#include <QByteArray>

namespace imaging {

class PictureFile;

// The profile for the primary picture's colour description; empty when the file has none,
// when it describes sRGB (as HEIF files do when they describe nothing else), or when it can't
// be stated as a profile (HDR transfers, unknown primaries).
// The file is read through `file`, never opened again by its name.
QByteArray heif_colour_description_profile(const PictureFile& file);

}  // namespace imaging
