#pragma once
// Inside the image layer only (includes libvips): moving pixels between pictures and libvips.
#include "imaging/picture.h"

#include <vips/vips8>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace imaging {

// A libvips view of the pixels of a picture that has_pixels(), valid while the picture lives
// unchanged.
vips::VImage vips_view(const Picture& picture);

// The Lanczos resize of `image` (8- or 16-bit bands, kept so) to exactly width x height, as a
// pipeline that reads its rows top to bottom, so a sequentially loaded file streams through it.
//
// Building it compiles the library's run-time vector code, and dropping its last reference frees
// that code; the system's vector library (liborc 0.4.33) keeps all such code in one list that it
// edits without a lock, so two threads doing either at once corrupt the heap. Both happen here
// under one lock of the process; computing the pixels takes no lock. Images made from image()
// (a crop, a copy) must be gone before the pipeline is, so that its own reference is the last.
class ResizePipeline {
public:
    // Throws vips::VError when the library can't make that size.
    ResizePipeline(const vips::VImage& image, int width, int height);
    ~ResizePipeline();
    ResizePipeline(const ResizePipeline&) = delete;
    ResizePipeline& operator=(const ResizePipeline&) = delete;

    const vips::VImage& image() const { return image_; }

private:
    vips::VImage image_;
};

// Runs the pipeline that ends in `image` (8-bit, 3 bands) and keeps the pixels as a picture,
// changed first by `edit` when given (rows of width * 3 bytes without gaps, and their number of
// pixels). Throws vips::VError when decoding or processing fails.
using PixelEdit = std::function<void(std::uint8_t* rows, std::size_t pixels)>;
Picture picture_from_vips(const vips::VImage& image, const PixelEdit& edit = nullptr);

}  // namespace imaging
