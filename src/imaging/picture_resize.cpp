// Lanczos resizing to an exact size.
#include "imaging/banded_picture.h"
#include "imaging/failure.h"
#include "imaging/image_library.h"
#include "imaging/picture.h"
#include "imaging/vips_pixels.h"

#include <algorithm>

namespace imaging {

namespace {

// vips_resize rounds its output size from the scale, which can land one pixel off the size
// asked for; cut the surplus or repeat the edge pixels to make up the shortfall.
vips::VImage exact_size(vips::VImage image, int width, int height) {
    if (image.width() > width || image.height() > height) {
        image = image.crop(0, 0, std::min(width, image.width()), std::min(height, image.height()));
    }
    if (image.width() < width || image.height() < height) {
        image = image.embed(0, 0, width, height,
                            vips::VImage::option()->set("extend", VIPS_EXTEND_COPY));
    }
    return image;
}

}  // namespace

vips::VImage lanczos_resized(const vips::VImage& image, int width, int height) {
    // libvips 8.14 applies the kernel when shrinking; enlarging goes through its bicubic
    // interpolator whatever the kernel.
    const vips::VImage scaled =
        image.resize(static_cast<double>(width) / image.width(),
                     vips::VImage::option()
                         ->set("vscale", static_cast<double>(height) / image.height())
                         ->set("kernel", VIPS_KERNEL_LANCZOS3));
    vips::VImage result = exact_size(scaled, width, height);
    if (result.format() != VIPS_FORMAT_UCHAR) {
        result = result.cast(VIPS_FORMAT_UCHAR);
    }
    return result;
}

std::optional<Picture> Picture::resize_now(int width, int height, QString* why) const {
    if (empty()) {
        return black(width, height);
    }
    if (banded()) return BandAccess::resized(*this, width, height, why);
    if (!ensure_decoded(why)) {
        return std::nullopt;
    }
    if (width == this->width() && height == this->height()) {
        return *this;
    }
    if (!held_whole(width, height)) return BandAccess::resize(*this, width, height, why);
    if (!image_library_ready()) {
        fail(why, QStringLiteral("the image library did not start"));
        return std::nullopt;
    }
    try {
        return picture_from_vips(lanczos_resized(vips_view(*this), width, height));
    } catch (const vips::VError& error) {
        take_library_error();
        fail(why, resize_failed(width, height, error.what()));
    }
    return std::nullopt;
}

}  // namespace imaging
