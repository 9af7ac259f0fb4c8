/*
 * Converts rows of 8-bit RGB pixels in place from an embedded colour profile to a screen's profile
 * with Little CMS. rgb_conversion() looks up or builds a transform in a process-wide cache guarded
 * by a mutex, and returns a callable that holds its own share of it, so a transform dropped from
 * the cache lives on while a conversion uses it. Running the callable takes no lock and splits
 * large pictures over several threads.
 */
#include "imaging/rgb_conversion.h"

#include <lcms2.h>
#include <vips/vips8>

#include <algorithm>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace imaging {

namespace {

// Transforms kept: a folder's photos mostly share a few profiles.
constexpr std::size_t kept_transforms = 8;
// Below this many pixels a thread of its own costs more than it saves.
constexpr std::size_t pixels_per_thread = std::size_t{1} << 18;
constexpr unsigned most_threads = 4;
constexpr const char* library_srgb = "srgb";

using Transform = std::shared_ptr<void>;

struct Kept {
    QByteArray profile;
    std::string screen;
    int intent;
    Transform transform;
};

struct TransformCache {
    std::mutex lock;
    std::vector<Kept> kept;  // the one used last at the back
};

TransformCache& cache() {
    static TransformCache transforms;
    return transforms;
}

// The name "srgb" selects the profile built into libvips; any other text is taken as a file path.
// Null when the profile can't be opened.
cmsHPROFILE open_screen_profile(const std::string& screen) {
    if (screen != library_srgb) return cmsOpenProfileFromFile(screen.c_str(), "r");
    VipsBlob* blob = nullptr;
    if (vips_profile_load(library_srgb, &blob, nullptr) != 0) {
        // The failure is answered by the null result, so its text must not stay in libvips's error
        // buffer and turn up in a later message.
        vips_error_clear();
        return nullptr;
    }
    std::size_t size = 0;
    const void* data = vips_blob_get(blob, &size);
    cmsHPROFILE profile = cmsOpenProfileFromMem(data, static_cast<cmsUInt32Number>(size));
    // Little CMS copies the memory it opens for reading, so the blob can go before the profile is
    // used.
    vips_area_unref(VIPS_AREA(blob));
    return profile;
}

Transform make_transform(const QByteArray& profile, const std::string& screen, int intent) {
    cmsHPROFILE from =
        cmsOpenProfileFromMem(profile.constData(), static_cast<cmsUInt32Number>(profile.size()));
    cmsHPROFILE to = open_screen_profile(screen);
    cmsHTRANSFORM transform = nullptr;
    // Both ends are read and written as three-channel RGB, so a grey or CMYK profile gives no
    // transform.
    if (from && to && cmsGetColorSpace(from) == cmsSigRgbData &&
        cmsGetColorSpace(to) == cmsSigRgbData) {
        // As the library makes it: no cache, so that threads may share the transform.
        transform = cmsCreateTransform(from, TYPE_RGB_8, to, TYPE_RGB_8,
                                       static_cast<cmsUInt32Number>(intent), cmsFLAGS_NOCACHE);
    }
    if (from) cmsCloseProfile(from);
    if (to) cmsCloseProfile(to);
    if (!transform) return nullptr;
    return Transform(transform, [](void* made) { cmsDeleteTransform(made); });
}

Transform kept_transform(const QByteArray& profile, const std::string& screen, int intent) {
    TransformCache& transforms = cache();
    // Held while a transform is made too, so two threads asking for the same one build it once.
    const std::lock_guard guard(transforms.lock);
    auto found = std::find_if(transforms.kept.begin(), transforms.kept.end(), [&](const Kept& k) {
        return k.intent == intent && k.screen == screen && k.profile == profile;
    });
    if (found != transforms.kept.end()) {
        Kept used = std::move(*found);
        transforms.kept.erase(found);
        transforms.kept.push_back(std::move(used));
        return transforms.kept.back().transform;
    }
    Transform made = make_transform(profile, screen, intent);
    // A failure is not kept: the next call with the same profile tries again.
    if (!made) return nullptr;
    if (transforms.kept.size() == kept_transforms) transforms.kept.erase(transforms.kept.begin());
    transforms.kept.push_back(Kept{profile, screen, intent, made});
    return made;
}

void convert(const Transform& transform, std::uint8_t* rows, std::size_t pixels) {
    const unsigned threads = static_cast<unsigned>(std::clamp<std::size_t>(
        pixels / pixels_per_thread, 1,
        std::min(most_threads, std::max(1u, std::thread::hardware_concurrency()))));
    // Rounded up so that the shares cover every pixel: 1,000,000 pixels on 3 threads give shares
    // of 333,334, 333,334 and 333,332.
    const std::size_t share = (pixels + threads - 1) / threads;
    std::vector<std::future<void>> others;
    for (unsigned part = 1; part < threads; ++part) {
        const std::size_t first = part * share;
        const std::size_t count = std::min(share, pixels - std::min(pixels, first));
        if (count == 0) continue;
        others.push_back(std::async(std::launch::async, [&transform, rows, first, count] {
            cmsDoTransform(transform.get(), rows + first * 3, rows + first * 3,
                           static_cast<cmsUInt32Number>(count));
        }));
    }
    cmsDoTransform(transform.get(), rows, rows,
                   static_cast<cmsUInt32Number>(std::min(share, pixels)));
    // The tasks use the caller's rows and transform by reference, so all must end before the
    // return.
    for (std::future<void>& other : others) other.get();
}

}  // namespace

RgbConversion rgb_conversion(const QByteArray& profile, const std::string& screen, int intent) {
    Transform transform = kept_transform(profile, screen, intent);
    if (!transform) return {};
    return
        [transform](std::uint8_t* rows, std::size_t pixels) { convert(transform, rows, pixels); };
}

}  // namespace imaging
