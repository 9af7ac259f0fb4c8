// Opening picture files. libvips decodes lazily, so every check that decides whether a file
// opens (allowed loader, pixel limit, damage) happens here, and the pixels are decoded in full
// before open() answers (open_for_sizes and open_for_view: in full or at the reduced scale they
// decode at, or streamed through the resize to the largest size they keep).
#include "imaging/bmp_reading.h"
#include "imaging/damage_checks.h"
#include "imaging/failure.h"
#include "imaging/file_identity.h"
#include "imaging/image_library.h"
#include "imaging/orientation.h"
#include "imaging/picture.h"
#include "imaging/picture_file.h"
#include "imaging/picture_view.h"
#include "imaging/pixel_access.h"
#include "imaging/png_stream.h"
#include "imaging/screen_colours.h"
#include "imaging/vips_pixels.h"

#include <QImageReader>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <future>

namespace imaging {

namespace {

constexpr int decode_workers = 1;
// A reduced decode is worth it only from half the stored size down.
constexpr double reduce_from_scale = 0.5;
constexpr std::array jpeg_shrinks{8, 4, 2};

// A load of the file, from its start; `reduce` names the loader's own option for decoding at a
// smaller scale.
vips::VImage load(const std::string& loader, const PictureFile& file, const char* reduce = nullptr,
                  double reduce_by = 0) {
    vips::VImage image;
    // Sequential access streams the one top-to-bottom pass that decoding needs; failing on
    // errors turns damaged and truncated files into a failed open instead of grey rows.
    vips::VOption* options = vips::VImage::option()
                                 ->set("source", file.source())
                                 ->set("out", &image)
                                 ->set("access", VIPS_ACCESS_SEQUENTIAL)
                                 ->set("fail_on", VIPS_FAIL_ON_ERROR);
    if (reduce && std::strcmp(reduce, "shrink") == 0)
        options->set(reduce, static_cast<int>(reduce_by));
    else if (reduce)
        options->set(reduce, reduce_by);
    vips::VImage::call(loader.c_str(), options);
    if (loader == "heifload_source") image = with_heif_colour_description(image, file);
    return image;
}

// The one rule for damage: a file whose decoder reports damage, or whose structure shows damage
// that the decoder read past (damage_checks.h), is refused like a file that is no picture. A PNG
// is decoded by a reader that checks the rows as it decodes them (png_stream.h); any other check
// reads the file once more on its own, so it runs beside the decode: on two cores it adds no
// time to an open. Asked once the decode is done, the check answers the damage found.
using DamageCheck = std::function<QString()>;

DamageCheck check_damage(const std::string& loader, const PictureFile& file,
                         const vips::VImage& header) {
    const bool progressive = header.get_typeof("interlaced") != 0;
    // A thread only for a check that reads the file; the others answer at once when asked.
    const std::launch how =
        damage_check_reads_file(loader, progressive) ? std::launch::async : std::launch::deferred;
    std::shared_future<QString> check = std::async(how, [loader, file, progressive] {
                                            return damage_after_decode(loader, file, progressive);
                                        }).share();
    return [check] { return check.get(); };
}

bool undamaged(const DamageCheck& check, QString* why) {
    const QString damage = check();
    return damage.isEmpty() || fail(why, damage);
}

// The rows to decode, and the check of their damage: a PNG's own reader where it makes the
// rows the library's loader would, else the loader's rows (`header`) and a check of their own.
struct CheckedLoad {
    vips::VImage image;
    DamageCheck damage;
};

CheckedLoad checked_load(const std::string& loader, const PictureFile& file,
                         const vips::VImage& header) {
    if (loader == "pngload_source") {
        if (std::optional<PngStream> png = png_stream(file, header))
            return {png->image, png->damage};
    }
    return {header, check_damage(loader, file, header)};
}

// The pixels of `image`, upright as `orientation` (of the file) says.
Picture decode(const vips::VImage& image, int orientation) {
    // With several workers, libvips 8.14 now and then loses a loader's error and hands back
    // the undecoded rows as if all went well. Decoding is serial in a sequential load anyway,
    // so one worker costs little and lets every damaged file fail. Turned once decoded: a
    // sequential load can only be read top to bottom.
    return upright(screen_picture(in_own_colours(image), decode_workers), orientation);
}

bool covers(const vips::VImage& image, QSize needed) {
    return image.width() >= needed.width() && image.height() >= needed.height();
}

// The smallest decode that the loader can make which still covers `needed`; nothing when no
// reduced decode is possible or worth it. Both loaders still read every coded byte at a
// reduced scale, so a damaged file fails here as it does in a full decode. (The HEIF loader's
// reduced form is the file's own thumbnail, a different picture that may be whole while the
// main one is damaged: HEIF decodes in full.)
std::optional<vips::VImage> reduced_load(const std::string& loader, const PictureFile& file,
                                         const vips::VImage& header, QSize needed) {
    const double scale = std::max(needed.width() / static_cast<double>(header.width()),
                                  needed.height() / static_cast<double>(header.height()));
    if (scale > reduce_from_scale) return std::nullopt;
    if (loader == "jpegload_source") {
        for (int shrink : jpeg_shrinks) {
            if (shrink * scale > 1) continue;
            vips::VImage image = load(loader, file, "shrink", shrink);
            if (covers(image, needed)) return image;
        }
    } else if (loader == "webpload_source") {
        vips::VImage image = load(loader, file, "scale", std::min(1.0, scale * 1.01 + 1e-6));
        if (covers(image, needed)) return image;
    }
    return std::nullopt;
}

// A view that needs the decode only at one size and smaller sizes made from it is served by
// one top-to-bottom pass over the file: the rows stream from the loader through the resize, and
// only the resized picture is ever held, never the decode (a 10000 x 10000 picture would be
// 300 MB of it). Only a shrink streams so; a decode of that very size is simply decoded.
bool streams_to(const vips::VImage& decode, QSize size) {
    return size.width() <= decode.width() && size.height() <= decode.height() &&
           size != QSize(decode.width(), decode.height());
}

// The same pixels as decode() followed by resized() to `size` (both of the stored picture), upright
// as `orientation` says.
Picture streamed_resize(const vips::VImage& image, QSize size, int orientation) {
    // Resized in the file's own colours and converted after: the conversion then runs on the
    // pixels kept, a fraction of those decoded (resizing sRGB pixels is no more exact).
    const ResizePipeline pipeline(in_own_colours(image), size.width(), size.height());
    // One worker for the reason decode() gives: the loader's errors must not be lost. Turned
    // once resized, as decode() turns once decoded.
    return upright(screen_picture(pipeline.image(), decode_workers), orientation);
}

// The upright pixels a view's sizes are made from: the decode itself, or where one resize of it
// makes every size (`covering`, of the upright picture), that resize streamed from the file.
Picture pixels_for_view(const vips::VImage& decode_of, std::optional<QSize> covering,
                        int orientation) {
    if (covering) {
        const QSize stored_covering = upright_size(*covering, orientation);
        if (streams_to(decode_of, stored_covering))
            return streamed_resize(decode_of, stored_covering, orientation);
    }
    return decode(decode_of, orientation);
}

// What a view makes of a picture once its header has been read: the smallest decode that
// covers every size it needs (from the stored size), and the picture it makes of those pixels
// (decoded in full or at a reduced scale, or that decode resized to `covering`) for a picture of
// the stored size.
// The pictures it makes decode their full pixels from the file again while it keeps `identity`.
struct ViewMaker {
    std::function<QSize(QSize stored)> needed;
    std::function<std::optional<Picture>(QSize stored, const Picture& decoded,
                                         const FileIdentity& identity, QString* why)>
        make;
    // After `needed`: the one size that every size of the view can be made from, where the view
    // needs no more of the decode than that (see streamed_resize).
    std::function<std::optional<QSize>()> covering;
    // For a BMP file, which is read in full by our own reader; `make` when empty.
    std::function<std::optional<Picture>(const Picture& full, QString* why)> make_from_bmp;
};

// Changed while it was read: what was read may be neither version.
std::optional<Picture> unless_changed(std::optional<Picture> made, const QString& path,
                                      const FileIdentity& identity, QString* why) {
    if (made && file_identity(path) != identity) {
        fail(why, QStringLiteral("the file changed while it was read"));
        return std::nullopt;
    }
    return made;
}

// The allowed loader that opens the file; an empty loader, with the reason, when the library did
// not start or no allowed loader takes the file.
std::string allowed_loader(const PictureFile& file, QString* why) {
    if (!image_library_ready()) {
        fail(why, QStringLiteral("the image library did not start"));
        return {};
    }
    std::string loader = allowed_loader_for(file.source());
    if (loader.empty()) fail(why, QStringLiteral("not a picture in a supported format"));
    return loader;
}

std::optional<Picture> open_with_vips(const QString& path, const PictureFile& file, QString* why,
                                      const ViewMaker* view = nullptr) {
    const std::string loader = allowed_loader(file, why);
    if (loader.empty()) return std::nullopt;
    // The version of the file that the prepared sizes are made from; a later decode of the full
    // pixels must find the same.
    const FileIdentity& identity = file.identity();
    DamageCheck damage;
    try {
        const vips::VImage header = load(loader, file);
        // Only the header has been read so far.
        if (over_limit(header.width(), header.height())) {
            fail(why, too_large(header.width(), header.height()));
            return std::nullopt;
        }
        const int orientation = exif_orientation(header);
        const CheckedLoad checked = checked_load(loader, file, header);
        damage = checked.damage;
        const vips::VImage& image = checked.image;
        if (!view) {
            Picture picture = decode(image, orientation);
            if (!undamaged(damage, why)) return std::nullopt;
            return picture;
        }
        // The view sees the upright picture only; the loader decodes the stored one.
        const QSize stored = upright_size(QSize(image.width(), image.height()), orientation);
        // Only the sizes are kept: a picture of 15 megapixels would hold 45 MB of pixels that a
        // view of these sizes never reads.
        const std::optional<vips::VImage> reduced =
            reduced_load(loader, file, header, upright_size(view->needed(stored), orientation));
        const Picture pixels =
            pixels_for_view(reduced ? *reduced : image, view->covering(), orientation);
        if (!undamaged(damage, why)) return std::nullopt;
        std::optional<Picture> made = view->make(stored, pixels, identity, why);
        return unless_changed(std::move(made), path, identity, why);
    } catch (const vips::VError& error) {
        take_library_error();
        // A check that read the damage that stopped the decode says what it is; some loaders
        // report damage as a warning and fail without a text.
        QString reason = damage ? damage() : QString();
        if (reason.isEmpty()) reason = QString::fromUtf8(error.what()).trimmed();
        fail(why, reason.isEmpty() ? QStringLiteral("damaged picture") : reason);
    } catch (const std::bad_alloc&) {
        take_library_error();
        fail(why, QStringLiteral("not enough memory for the picture"));
    }
    return std::nullopt;
}

std::optional<Picture> open_for(const QString& path, QString* why, const ViewMaker* view) {
    // Opened once: every read below, the loader's probe and the damage check among them, reads
    // this descriptor.
    const std::optional<PictureFile> file = PictureFile::open(path, why);
    if (!file) return std::nullopt;
    if (is_bmp(*file)) {
        std::optional<Picture> picture = open_bmp(*file, why);
        if (!picture || !view) return picture;
        const QSize stored(picture->width(), picture->height());
        view->needed(stored);
        if (view->make_from_bmp) return view->make_from_bmp(*picture, why);
        // The pictures made keep no full pixels: they read them again from this version.
        const FileIdentity& identity = file->identity();
        return unless_changed(view->make(stored, *picture, identity, why), path, identity, why);
    }
    return open_with_vips(path, *file, why, view);
}

QSize largest(const std::vector<QSize>& sizes) {
    QSize needed(1, 1);
    for (const QSize& size : sizes) needed = needed.expandedTo(size);
    return needed;
}

}  // namespace

std::optional<QSize> Picture::stored_size(const QString& path) {
    const std::optional<StoredHeader> header = stored_header(path);
    if (!header) return std::nullopt;
    return header->size;
}

std::optional<Picture::StoredHeader> Picture::stored_header(const QString& path) {
    const std::optional<PictureFile> file = PictureFile::open(path, nullptr);
    if (!file) return std::nullopt;
    std::optional<StoredHeader> stored;
    if (is_bmp(*file)) {
        const std::unique_ptr<QIODevice> device = file->device();
        const QSize header = QImageReader(device.get(), "bmp").size();
        if (header.isValid()) stored = StoredHeader{header, false};
    } else {
        const std::string loader = allowed_loader(*file, nullptr);
        if (loader.empty()) return std::nullopt;
        try {
            const vips::VImage header = load(loader, *file);
            // Progressive JPEGs and interlaced PNGs are held whole until their last scan.
            const bool interlaced = header.get_typeof("interlaced") != 0;
            const bool streams = loader == "jpegload_source" || loader == "pngload_source";
            stored = StoredHeader{QSize(header.width(), header.height()), streams && !interlaced};
        } catch (const vips::VError&) {
            take_library_error();
        }
    }
    if (!stored || over_limit(stored->size.width(), stored->size.height())) return std::nullopt;
    return stored;
}

std::optional<Picture> Picture::open(const QString& path, QString* why) {
    return open_for_sizes(path, nullptr, why);
}

std::optional<Picture> Picture::open_for_sizes(const QString& path, const SizesFor& sizes_for,
                                               QString* why) {
    if (!sizes_for) return open_for(path, why, nullptr);
    std::vector<QSize> sizes;
    const ViewMaker view{[&](QSize stored) {
                             sizes = sizes_for(stored.width(), stored.height());
                             return largest(sizes);
                         },
                         [&](QSize stored, const Picture& decoded, const FileIdentity& identity,
                             QString* failure) -> std::optional<Picture> {
                             std::optional<std::vector<Picture>> prepared =
                                 resizes_of(decoded, sizes, failure);
                             if (!prepared) return std::nullopt;
                             return PixelAccess::undecoded(stored.width(), stored.height(), path,
                                                           identity, std::move(*prepared));
                         },
                         [&] { return covering_size(sizes); },
                         [&](const Picture& full, QString* failure) -> std::optional<Picture> {
                             Picture picture = full;
                             for (const QSize& size : sizes)
                                 if (!picture.prepare_resized(size.width(), size.height(), failure))
                                     return std::nullopt;
                             return picture;
                         }};
    return open_for(path, why, &view);
}

std::optional<Picture> Picture::open_for_view(const QString& path, const PlanFor& plan_for,
                                              QString* why) {
    ViewPlan plan;
    const ViewMaker view{
        [&](QSize stored) {
            plan = plan_for(stored.width(), stored.height());
            return needed_for(stored, plan);
        },
        [&](QSize stored, const Picture& decoded, const FileIdentity& identity, QString* failure) {
            return for_view(path, identity, stored, decoded, plan, failure);
        },
        [&] { return covering_size(plan); }, nullptr};
    return open_for(path, why, &view);
}

}  // namespace imaging
