/*
 * Moves 8-bit RGB pixels between pictures and libvips: one way wraps a picture's rows without
 * copying them, the other runs a pipeline into memory that libvips allocates and the new picture
 * takes over.
 */
#include "imaging/vips_pixels.h"

#include "imaging/pixel_access.h"

namespace imaging {

namespace {

// write_to_memory() allocates through GLib, so its memory must go back through g_free, not
// delete[].
void free_library_memory(void* data) { g_free(data); }

}  // namespace

PixelAccess::Buffer PixelAccess::adopt_library_memory(void* data) {
    return Buffer(static_cast<std::uint8_t*>(data), free_library_memory);
}

vips::VImage vips_view(const Picture& picture) {
    // libvips only reads from a memory image, so handing it the const rows is safe.
    auto* data = const_cast<std::uint8_t*>(picture.row(0));
    return vips::VImage::new_from_memory(data,
                                         PixelAccess::byte_count(picture.width(), picture.height()),
                                         picture.width(), picture.height(), 3, VIPS_FORMAT_UCHAR);
}

Picture picture_from_vips(const vips::VImage& image, const PixelEdit& edit) {
    if (image.bands() != 3 || image.format() != VIPS_FORMAT_UCHAR) {
        throw vips::VError("imaging: pipeline must end in 8-bit RGB");
    }
    std::size_t size = 0;
    void* data = image.write_to_memory(&size);
    // Owned before the size check, so that the throw below doesn't leak the pixels.
    PixelAccess::Buffer buffer = PixelAccess::adopt_library_memory(data);
    if (size != PixelAccess::byte_count(image.width(), image.height())) {
        throw vips::VError("imaging: unexpected pixel buffer size");
    }
    // Three bytes a pixel: a 4 x 2 image has 24 bytes, so `edit` is told 8 pixels.
    if (edit) edit(buffer.get(), size / 3);
    return PixelAccess::make(image.width(), image.height(), std::move(buffer));
}

}  // namespace imaging
