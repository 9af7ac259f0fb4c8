// Colour conversion for the screen. Every picture is shown as its file means it: its embedded
// ICC profile (or the HEIF colour description that stands for one) converts it with the
// relative colorimetric intent, which keeps every colour that both spaces hold exactly as it is
// and moves only those outside the screen's gamut to its edge; the perceptual intent would
// shift the colours of every photo to make room for the few that fall outside.
#include "imaging/screen_colours.h"

#include "imaging/failure.h"
#include "imaging/heif_colour_description.h"
#include "imaging/image_library.h"
#include "imaging/picture.h"
#include "imaging/rgb_conversion.h"
#include "imaging/vips_pixels.h"

#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <string>

namespace imaging {

namespace {

constexpr VipsIntent screen_intent = VIPS_INTENT_RELATIVE;
constexpr const char* icc_field = VIPS_META_ICC_NAME;
// The library's own profiles, named so in place of a file.
constexpr const char* srgb_profile = "srgb";
constexpr const char* generic_cmyk_profile = "cmyk";

// The screen's profile as a file, since the library takes its output profile only by name; none
// while the screen is taken as sRGB. Set once at the start, before any picture is opened.
// A file in memory only: no kill of the viewer can leave it behind. The library reads an output
// profile by name, which /proc/self/fd/N gives it.
class MemoryFile {
public:
    explicit MemoryFile(const QByteArray& bytes)
        : fd_(::memfd_create("screen-profile", MFD_CLOEXEC)) {
        if (fd_ < 0) return;
        const char* at = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t written = ::write(fd_, at, static_cast<size_t>(left));
            if (written <= 0) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
            at += written;
            left -= written;
        }
    }
    ~MemoryFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    bool valid() const { return fd_ >= 0; }
    std::string name() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

struct ScreenProfile {
    std::mutex lock;
    std::unique_ptr<MemoryFile> file;
    std::string name = srgb_profile;
};

ScreenProfile& screen_profile() {
    static ScreenProfile profile;
    return profile;
}

std::string screen_profile_name() {
    ScreenProfile& profile = screen_profile();
    const std::lock_guard guard(profile.lock);
    return profile.name;
}

bool is_screen_srgb(const std::string& name) { return name == srgb_profile; }

// One of the library's own profiles, by its name.
QByteArray library_profile(const char* name) {
    VipsBlob* blob = nullptr;
    if (vips_profile_load(name, &blob, nullptr) != 0) throw vips::VError();
    size_t size = 0;
    const void* data = vips_blob_get(blob, &size);
    QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
    vips_area_unref(VIPS_AREA(blob));
    return bytes;
}

// Colour spaces whose pixels the loaders give as they are, for a profile to convert.
bool own_colour_space(VipsInterpretation interpretation) {
    switch (interpretation) {
    case VIPS_INTERPRETATION_sRGB:
    case VIPS_INTERPRETATION_RGB:
    case VIPS_INTERPRETATION_RGB16:
    case VIPS_INTERPRETATION_B_W:
    case VIPS_INTERPRETATION_GREY16:
    case VIPS_INTERPRETATION_CMYK:
        return true;
    default:
        return false;
    }
}

vips::VImage with_profile(vips::VImage image, const QByteArray& profile) {
    image = image.copy();
    vips_image_set_blob_copy(image.get_image(), icc_field, profile.constData(),
                             static_cast<size_t>(profile.size()));
    return image;
}

vips::VImage without_profile(vips::VImage image) {
    if (image.get_typeof(icc_field) == 0) return image;
    image = image.copy();
    image.remove(icc_field);
    return image;
}

}  // namespace

vips::VImage with_heif_colour_description(vips::VImage image, const PictureFile& file) {
    if (image.get_typeof(icc_field) != 0) return image;
    const QByteArray profile = heif_colour_description_profile(file);
    return profile.isEmpty() ? image : with_profile(image, profile);
}

namespace {

vips::VImage interpreted(vips::VImage image) {
    const bool wide = image.format() == VIPS_FORMAT_USHORT;
    VipsInterpretation as = wide ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB;
    if (image.bands() == 1)
        as = wide ? VIPS_INTERPRETATION_GREY16 : VIPS_INTERPRETATION_B_W;
    else if (image.bands() == 4 && image.interpretation() == VIPS_INTERPRETATION_CMYK)
        as = VIPS_INTERPRETATION_CMYK;
    if (image.interpretation() == as) return image;
    return image.copy(vips::VImage::option()->set("interpretation", as));
}

vips::VImage eight_bits(const vips::VImage& image) {
    if (image.format() == VIPS_FORMAT_UCHAR) return image;
    const bool wide = image.format() == VIPS_FORMAT_USHORT || image.format() == VIPS_FORMAT_SHORT;
    return image.cast(VIPS_FORMAT_UCHAR, vips::VImage::option()->set("shift", wide));
}

vips::VImage three_bands(vips::VImage image) {
    image = eight_bits(image);
    if (image.bands() < 3) {
        const vips::VImage first = image.extract_band(0);
        return vips::VImage::bandjoin({first, first, first});
    }
    if (image.bands() > 3) return image.extract_band(0, vips::VImage::option()->set("n", 3));
    return image;
}

vips::VImage transformed(const vips::VImage& image, const std::string& to,
                         const char* from = nullptr) {
    vips::VOption* options = vips::VImage::option()->set("intent", screen_intent);
    if (from)
        options->set("input_profile", from);
    else
        options->set("embedded", true);
    return image.icc_transform(to.c_str(), options);
}

vips::VImage in_screen_colours(vips::VImage image, const std::string& screen) {
    if (image.get_typeof(icc_field) != 0) {
        try {
            return three_bands(transformed(image, screen));
        } catch (const vips::VError&) {
            // A profile that the library can't use (damaged, or for another colour space):
            // shown as if the file had none.
            take_library_error();
            image = without_profile(image);
        }
    }
    try {
        if (image.interpretation() == VIPS_INTERPRETATION_CMYK)
            return three_bands(transformed(image, screen, generic_cmyk_profile));
        if (!is_screen_srgb(screen)) {
            if (image.bands() < 3) image = three_bands(image);
            return three_bands(transformed(interpreted(image), screen, srgb_profile));
        }
    } catch (const vips::VError&) {
        take_library_error();
    }
    return three_bands(image);
}

// The conversion of 8-bit RGB by a profile (the sRGB one for a picture without any, on a screen
// of its own profile) that rgb_conversion() makes; empty for every other picture.
RgbConversion fast_conversion(const vips::VImage& own, const std::string& screen) {
    if (own.bands() != 3 || own.format() != VIPS_FORMAT_UCHAR ||
        own.interpretation() == VIPS_INTERPRETATION_CMYK)
        return {};
    QByteArray profile;
    if (own.get_typeof(icc_field) != 0) {
        size_t size = 0;
        const void* data = own.get_blob(icc_field, &size);
        profile = QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size));
    } else if (!is_screen_srgb(screen)) {
        profile = library_profile(srgb_profile);
    } else {
        return {};
    }
    return rgb_conversion(profile, screen, screen_intent);
}

}  // namespace

vips::VImage in_own_colours(vips::VImage image) {
    // Packed CIELAB has four bytes a pixel, the fourth of which is no alpha.
    if (image.coding() == VIPS_CODING_LABQ)
        image = image.LabQ2Lab();
    else if (image.coding() == VIPS_CODING_RAD)
        image = image.rad2float();
    if (!own_colour_space(image.interpretation())) {
        try {
            // CIELAB, XYZ and their kin need no profile: they name their colours themselves.
            image = without_profile(image.colourspace(VIPS_INTERPRETATION_sRGB));
        } catch (const vips::VError&) {
            // No colour route (unusual TIFF layouts): take the bands as they are.
            take_library_error();
        }
    }
    if (image.has_alpha()) {
        // flatten picks the alpha scale (255 or 65535) from the interpretation.
        image = image.flatten();
    }
    // A profile converts 16 bits a band as exactly as it can: 8 would cost wide spaces (ProPhoto)
    // up to 6 levels. Everything else is shown at 8 bits.
    const bool profiled = image.get_typeof(icc_field) != 0;
    if (!(profiled && image.format() == VIPS_FORMAT_USHORT)) image = eight_bits(image);
    const bool cmyk = image.interpretation() == VIPS_INTERPRETATION_CMYK && image.bands() == 4;
    if (!cmyk && image.bands() == 2)
        image = image.extract_band(0);
    else if (!cmyk && image.bands() > 3)
        image = image.extract_band(0, vips::VImage::option()->set("n", 3));
    return interpreted(image);
}

Picture screen_picture(const vips::VImage& own, int workers) {
    const std::string screen = screen_profile_name();
    if (const RgbConversion conversion = fast_conversion(own, screen)) {
        vips::VImage pixels = own.copy();
        pixels.set(VIPS_META_CONCURRENCY, workers);
        return picture_from_vips(pixels, conversion);
    }
    vips::VImage shown = in_screen_colours(own, screen).copy();
    shown.set(VIPS_META_CONCURRENCY, workers);
    return picture_from_vips(shown);
}

vips::VImage tagged_srgb(vips::VImage image) {
    const std::string screen = screen_profile_name();
    if (!is_screen_srgb(screen))
        image = transformed(interpreted(image), srgb_profile, screen.c_str());
    VipsBlob* blob = nullptr;
    if (vips_profile_load(srgb_profile, &blob, nullptr) != 0) throw vips::VError();
    size_t size = 0;
    const void* data = vips_blob_get(blob, &size);
    image = with_profile(image,
                         QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size)));
    vips_area_unref(VIPS_AREA(blob));
    return image;
}

bool screen_colours_are_srgb() { return is_screen_srgb(screen_profile_name()); }

bool use_display_profile(const QByteArray& icc_profile) {
    ScreenProfile& profile = screen_profile();
    const std::lock_guard guard(profile.lock);
    profile.name = srgb_profile;
    profile.file.reset();
    if (icc_profile.isEmpty() || !image_library_ready()) return false;
    auto file = std::make_unique<MemoryFile>(icc_profile);
    if (!file->valid()) return false;
    const std::string name = file->name();
    try {
        // One pixel through the profile: one the library can't use as output stays unused.
        const vips::VImage probe =
            vips::VImage::black(1, 1, vips::VImage::option()->set("bands", 3))
                .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
                .cast(VIPS_FORMAT_UCHAR);
        const vips::VImage shown = transformed(probe, name, srgb_profile);
        if (shown.bands() != 3) return false;  // a grey or print profile: no screen's
        (void)shown.getpoint(0, 0);
    } catch (const vips::VError&) {
        take_library_error();
        return false;
    }
    profile.file = std::move(file);
    profile.name = name;
    return true;
}

}  // namespace imaging
