#pragma once
// Inside the image layer only (includes libvips): the loaders that may run.
#include <vips/vips8>

#include <string>

namespace imaging {

// Starts the library when needed; false when it could not start.
bool image_library_ready();

// The nickname of the allowed loader for the file that `source` reads ("pngload_source", ...),
// or empty when the file is no picture, or a kind of file that stays blocked.
std::string allowed_loader_for(const vips::VSource& source);

// The image library's error text, which is then cleared.
std::string take_library_error();

}  // namespace imaging
