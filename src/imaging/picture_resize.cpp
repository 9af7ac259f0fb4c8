// Lanczos resizing to an exact size.
#include "imaging/banded_picture.h"
#include "imaging/failure.h"
#include "imaging/image_library.h"
#include "imaging/picture.h"
#include "imaging/vips_pixels.h"

#include <algorithm>
#include <mutex>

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

// Held while the library compiles or frees run-time vector code, which our resizes alone make
// it do (the other operations we run have no vector paths in libvips 8.14). A plain mutex: the
// regions it guards call only into the library, which calls back none of our code that locks.
std::mutex& vector_code_lock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

ResizePipeline::ResizePipeline(const vips::VImage& image, int width, int height) {
    // Everything the build makes and drops on the way (a failed build included) goes under the
    // lock too; only image_ leaves it.
    const std::lock_guard lock(vector_code_lock());
    // libvips 8.14 applies the kernel when shrinking; enlarging goes through its bicubic
    // interpolator whatever the kernel.
    const vips::VImage scaled =
        image.resize(static_cast<double>(width) / image.width(),
                     vips::VImage::option()
                         ->set("vscale", static_cast<double>(height) / image.height())
                         ->set("kernel", VIPS_KERNEL_LANCZOS3));
    vips::VImage result = exact_size(scaled, width, height);
    if (result.format() != image.format()) {
        result = result.cast(image.format());
    }
    image_ = result;
}

ResizePipeline::~ResizePipeline() {
    const std::lock_guard lock(vector_code_lock());
    image_ = vips::VImage();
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
        const ResizePipeline pipeline(vips_view(*this), width, height);
        return picture_from_vips(pipeline.image());
    } catch (const vips::VError& error) {
        take_library_error();
        fail(why, resize_failed(width, height, error.what()));
    }
    return std::nullopt;
}

}  // namespace imaging
