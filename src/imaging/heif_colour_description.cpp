// The codes are those of the ITU-T H.273 tables, which HEIF's colour description uses.
#include "imaging/heif_colour_description.h"

#include "imaging/picture_file.h"

#include <lcms2.h>
#include <libheif/heif.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace imaging {

namespace {

// White point and primaries as CIE xy with Y set to 1, the form lcms takes when it builds an RGB
// profile.
struct Chromaticities {
    cmsCIExyY white;
    cmsCIExyYTRIPLE primaries;
};

constexpr cmsCIExyY d65{0.3127, 0.3290, 1.0};
constexpr cmsCIExyY illuminant_c{0.310, 0.316, 1.0};
constexpr cmsCIExyY dci_white{0.314, 0.351, 1.0};

constexpr int primaries_bt709 = 1;
constexpr int primaries_unspecified = 2;
constexpr int transfer_unspecified = 2;
constexpr int transfer_srgb = 13;

// Code 2 (unspecified) has no case and gives nothing, so a caller that wants a default must
// replace it first.
std::optional<Chromaticities> chromaticities(int code) {
    const auto rgb = [](double rx, double ry, double gx, double gy, double bx, double by) {
        return cmsCIExyYTRIPLE{{rx, ry, 1.0}, {gx, gy, 1.0}, {bx, by, 1.0}};
    };
    switch (code) {
    case primaries_bt709:
        return Chromaticities{d65, rgb(0.64, 0.33, 0.30, 0.60, 0.15, 0.06)};
    case 4:
        return Chromaticities{illuminant_c, rgb(0.67, 0.33, 0.21, 0.71, 0.14, 0.08)};
    case 5:
        return Chromaticities{d65, rgb(0.64, 0.33, 0.29, 0.60, 0.15, 0.06)};
    case 6:
    case 7:
        return Chromaticities{d65, rgb(0.630, 0.340, 0.310, 0.595, 0.155, 0.070)};
    case 9:
        return Chromaticities{d65, rgb(0.708, 0.292, 0.170, 0.797, 0.131, 0.046)};
    case 11:
        return Chromaticities{dci_white, rgb(0.680, 0.320, 0.265, 0.690, 0.150, 0.060)};
    case 12:
        // Same primaries as code 11; only the white point differs.
        return Chromaticities{d65, rgb(0.680, 0.320, 0.265, 0.690, 0.150, 0.060)};
    case 22:
        return Chromaticities{d65, rgb(0.630, 0.340, 0.295, 0.605, 0.155, 0.077)};
    default:
        return std::nullopt;
    }
}

// The decoding curve of a transfer code, as lcms's parametric curve of type 4:
// Y = (aX + b)^g for X >= d, Y = cX below (type 1 for a pure power).
struct Curve {
    int type;
    std::array<double, 5> parameters;
};

// An unspecified transfer is taken as sRGB here, unlike unspecified primaries, which
// chromaticities() turns down.
std::optional<Curve> transfer_curve(int code) {
    switch (code) {
    case 1:
    case 6:
    case 14:
    case 15:  // BT.709 and its kin
        // Order is g, a, b, c, d. The two parts meet at d: 0.081 / 4.5 = 0.018 below, and ((0.081
        // + 0.099) / 1.099)^(1 / 0.45) is about 0.018 above.
        return Curve{4, {1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081}};
    case 4:
        // Type 1 reads the exponent alone; the other array elements are zero.
        return Curve{1, {2.2}};
    case 5:
        return Curve{1, {2.8}};
    case 8:
        return Curve{1, {1.0}};  // linear
    case transfer_unspecified:
    case transfer_srgb:
        return Curve{4, {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045}};
    default:
        return std::nullopt;  // PQ, HLG and others an 8-bit screen can't show as meant
    }
}

// Both codes must be known, since a profile with a guessed half would show wrong colours. Each
// failure gives an empty array, which callers read as no profile.
QByteArray profile_for(int primaries_code, int transfer_code) {
    const std::optional<Chromaticities> space = chromaticities(primaries_code);
    const std::optional<Curve> curve = transfer_curve(transfer_code);
    if (!space || !curve) return {};
    cmsToneCurve* tone =
        cmsBuildParametricToneCurve(nullptr, curve->type, curve->parameters.data());
    if (!tone) return {};
    // Red, green and blue share one curve object, so it is freed once. The profile keeps its own
    // copy, which allows freeing it before the profile is saved.
    cmsToneCurve* curves[3] = {tone, tone, tone};
    cmsHPROFILE profile = cmsCreateRGBProfile(&space->white, &space->primaries, curves);
    cmsFreeToneCurve(tone);
    if (!profile) return {};
    QByteArray bytes;
    cmsUInt32Number size = 0;
    // The first call, without a buffer, only reports the size needed; the second fills the buffer.
    // If that fails, the bytes are dropped so that no partial profile gets out.
    if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(static_cast<qsizetype>(size));
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) bytes.clear();
    }
    cmsCloseProfile(profile);
    return bytes;
}

// libheif reads the container through these, from the one descriptor of the open.
struct ReadPlace {
    // Borrowed, not owned: the file must outlive the reading.
    const PictureFile* file;
    // Offset of the next read, kept here because read_at() is told where to read on each call.
    std::int64_t position;
    std::int64_t size;
};

std::int64_t position_of(void* place) { return static_cast<ReadPlace*>(place)->position; }

// All or nothing, as libheif expects: 0 once every byte asked for has arrived, -1 on an error or
// an early end. A short read just goes round again for the rest.
int read_from(void* data, size_t size, void* place) {
    auto* at = static_cast<ReadPlace*>(place);
    auto* bytes = static_cast<char*>(data);
    auto left = static_cast<std::int64_t>(size);
    while (left > 0) {
        const std::int64_t got = at->file->read_at(at->position, bytes, left);
        if (got <= 0) return -1;
        at->position += got;
        bytes += got;
        left -= got;
    }
    return 0;
}

int seek_to(std::int64_t position, void* place) {
    auto* at = static_cast<ReadPlace*>(place);
    // The end itself is a valid position: in a file of 100 bytes, 100 is accepted and 101 refused.
    if (position < 0 || position > at->size) return -1;
    at->position = position;
    return 0;
}

// The file is complete from the start, so there is nothing to wait for: a size up to the file's
// own is reached, a larger one never will be.
heif_reader_grow_status wait_for_size(std::int64_t size, void* place) {
    return size > static_cast<ReadPlace*>(place)->size ? heif_reader_grow_status_size_beyond_eof
                                                       : heif_reader_grow_status_size_reached;
}

}  // namespace

QByteArray heif_colour_description_profile(const PictureFile& file) {
    const std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                              heif_context_free);
    heif_reader reader{};
    // Version 1 of the callback table consists of the four functions set below.
    reader.reader_api_version = 1;
    reader.get_position = position_of;
    reader.read = read_from;
    reader.seek = seek_to;
    reader.wait_for_file_size = wait_for_size;
    // libheif keeps the address of this and of the reader, so both must stay in scope for the
    // calls that follow.
    ReadPlace place{&file, 0, file.identity().size};
    if (!context ||
        heif_context_read_from_reader(context.get(), &reader, &place, nullptr).code != 0)
        return {};
    heif_image_handle* raw_handle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &raw_handle).code != 0) return {};
    // Declared after the context, so the handle is released before the context it came from.
    const std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(
        raw_handle, heif_image_handle_release);
    // A picture with an ICC profile, or with no colour profile at all, leaves here.
    if (heif_image_handle_get_color_profile_type(handle.get()) != heif_color_profile_type_nclx)
        return {};
    heif_color_profile_nclx* nclx = nullptr;
    if (heif_image_handle_get_nclx_color_profile(handle.get(), &nclx).code != 0 || !nclx) return {};
    // Copied out first, because the description is freed before the codes are used.
    const int primaries = nclx->color_primaries;
    const int transfer = nclx->transfer_characteristics;
    heif_nclx_color_profile_free(nclx);
    // Unspecified counts as sRGB on either side, so the pairs 1/13, 2/2, 1/2 and 2/13 need no
    // profile.
    const bool srgb = (primaries == primaries_bt709 || primaries == primaries_unspecified) &&
                      (transfer == transfer_srgb || transfer == transfer_unspecified);
    if (srgb) return {};
    // Codes 2/1 give BT.709 primaries with the BT.709 curve; codes 12/2 keep their primaries and
    // get the sRGB curve from transfer_curve().
    return profile_for(primaries == primaries_unspecified ? primaries_bt709 : primaries, transfer);
}

}  // namespace imaging
