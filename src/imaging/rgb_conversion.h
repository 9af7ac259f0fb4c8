#pragma once
// Inside the image layer only: converting 8-bit RGB pixels from one ICC profile to the screen's.
// The image library does the same, but builds its colour transform anew for every picture, which
// for a common matrix profile takes 8 ms, a sixth of a photo's whole preparation; the transforms
// made here are kept for the profiles seen last, and a large picture is converted on several
// threads.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace imaging {

// Converts `pixels` 8-bit RGB pixels (rows without gaps) in place.
using RgbConversion = std::function<void(std::uint8_t* rows, std::size_t pixels)>;

// The conversion from the RGB profile `profile` to `screen` (a profile file's name, or "srgb" for
// the image library's own sRGB profile) with the library's rendering intent `intent`; empty where
// none can be made (a damaged profile, or one of another colour space).
RgbConversion rgb_conversion(const QByteArray& profile, const std::string& screen, int intent);

}  // namespace imaging
