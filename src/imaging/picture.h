#pragma once
// A picture as the viewer handles it: 8-bit RGB pixels, width and height.
//
// A Picture is a value: copies share their pixels until one of them is changed (paste), so
// copying is cheap. Every operation returns a new picture or changes only its own value.
// This header is free of the image library so that Qt code can include it.
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace imaging {

// Pictures whose header claims more pixels than this are refused before any pixel is decoded.
inline constexpr std::int64_t max_picture_pixels = 100'000'000;  // 100 megapixels

class Picture {
public:
    Picture();  // 0 x 0, empty
    int width() const;
    int height() const;
    bool empty() const;

    // Opens a raster picture file (JPEG, PNG, GIF first frame, WebP, TIFF, BMP, HEIF/AVIF,
    // JPEG XL). Everything else, damaged files and pictures over max_picture_pixels give
    // nothing, with the reason in `why` when given. The pixels are fully decoded here, so a
    // picture that opens can be used. A file replaced on disk opens as its new content.
    // Stored pixels are kept as they are: EXIF orientation is not applied. The path is a file
    // name text in the sense of platform/file_names.h, so a name that is no UTF-8 opens too.
    static std::optional<Picture> open(const QString& path, QString* why = nullptr);

    // Opens a picture for a view that needs it only at a few sizes, which `sizes_for` names
    // from the stored width and height. The picture keeps its stored size and those resizes
    // only, and decodes its full pixels from the file again when something asks for them
    // (black when the file no longer gives a picture of the stored size), so every size the
    // view will ask for belongs in `sizes_for`. Where every size needed is at most half the
    // stored one and the format can decode at a reduced scale (JPEG, WebP), the resizes are
    // made from that reduced decode. A damaged file fails here as in open(). BMP files are
    // opened as by open() followed by prepare_resized() for each size.
    using SizesFor = std::vector<QSize> (*)(int stored_width, int stored_height, const void* context);
    static std::optional<Picture> open_for_sizes(const QString& path, SizesFor sizes_for,
                                                 const void* context, QString* why = nullptr);

    // A black picture of the given size (at least 1 x 1).
    static Picture black(int width, int height);

    // Lanczos resize to exactly width x height (each at least 1). An empty picture gives a
    // black one of that size.
    Picture resized(int width, int height) const;
    // Computes resized(width, height) now and keeps the result with these pixels, so that a
    // later resized() to that size (from any copy) takes it instead of resizing again. Lets a
    // picture be prepared away from the thread that shows it. Changing the pixels (paste)
    // forgets what was kept.
    void prepare_resized(int width, int height);
    // The box [left, right) x [top, bottom); parts outside the picture are black. A box with
    // right <= left or bottom <= top is widened to 1 pixel from left or top, so the result is
    // always at least 1 x 1.
    Picture cut(int left, int top, int right, int bottom) const;
    // Copies `other` with its top-left corner at (x, y); parts outside are clipped.
    void paste(const Picture& other, int x, int y);
    // Quarter turns clockwise (0..3; other values taken modulo 4), pixels moved exactly.
    Picture turned(int quarter_turns_clockwise) const;
    // Saves in the format that the file name's extension names (jpg/jpeg, png, webp, tif/tiff,
    // bmp, gif). false, with the reason in `why`, when it can't.
    bool save(const QString& path, QString* why = nullptr) const;

    // The toolkit form (QImage::Format_RGB888), sharing nothing with this picture.
    QImage to_qimage() const;
    // The toolkit form for painting, made without copying: a QImage (Format_RGB888) on this
    // picture's own pixels, which it keeps alive and never writes (writing to it copies them).
    QImage to_paint_image() const;
    static Picture from_qimage(const QImage& image);  // alpha flattened onto black

    // Pixel access for tests and small helpers; (x, y) inside the picture.
    std::uint8_t red(int x, int y) const;
    std::uint8_t green(int x, int y) const;
    std::uint8_t blue(int x, int y) const;
    const std::uint8_t* row(int y) const;  // width * 3 bytes

private:
    friend class PixelAccess;
    // Rows of width * 3 bytes without gaps, freed by the function that matches their allocator.
    using Buffer = std::unique_ptr<std::uint8_t[], void (*)(void*)>;
    Picture(int width, int height, Buffer data);

    struct Pixels;
    std::shared_ptr<Pixels> pixels_;
    void detach();
    Picture resize_now(int width, int height) const;
    // Pixels opened at a reduced scale are decoded in full on first use.
    void ensure_decoded() const;
};

// Makes the image library ready (once per process; later calls do nothing): only the allowed
// loaders may run, untrusted ones stay blocked. Picture::open calls it itself.
void init_image_library();

}  // namespace imaging
