#pragma once
// A picture as the viewer handles it: 8-bit RGB pixels, width and height.
//
// A Picture is a value: copies share their pixels until one of them is changed (paste), so
// copying is cheap. Every operation returns a new picture or changes only its own value.
// This header is free of the image library so that Qt code can include it.
//
// Threads: a picture is used as an int is. Const operations on one picture may run on several
// threads at once, and copies of one picture may be used on different threads, each doing
// whatever it likes with its own copy; a picture that one thread changes (paste, prepare_resized,
// assignment) must not be used by another thread at the same time. This holds because the
// parts that copies share never change once a second copy can see them, but for the full
// pixels of a picture opened without them (open_for_sizes, open_for_view), which the first
// operation that needs them decodes under a lock of their own and then never changes. What a
// copy changes it owns first: paste copies shared pixels before it writes, and prepare_resized
// keeps its resize with this copy only.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace imaging {

// Pictures whose header claims more pixels than this are refused before any pixel is decoded.
inline constexpr std::int64_t max_picture_pixels = 100'000'000;  // 100 megapixels
// Files larger than this are refused before they are read: a picture within the pixel limit
// needs at most 800 MB even as uncompressed 16-bit RGBA.
inline constexpr std::int64_t max_picture_file_bytes = std::int64_t{2} << 30;  // 2 GiB
// A resize or a placement larger than this many bytes of pixels is made in bands when asked
// (see banded()), not held whole: a very tall picture shown at the canvas width would take
// gigabytes, of which a view shows a few hundred rows.
inline constexpr std::int64_t most_held_picture_bytes = std::int64_t{64} << 20;
// Whether width x height pixels are at most most_held_picture_bytes.
bool held_whole(int width, int height);

struct PlacedPicture;

class Picture {
public:
    Picture();  // 0 x 0, empty
    int width() const;
    int height() const;
    bool empty() const;
    // Whether the full pixels are in memory. Only a picture from open_for_sizes or
    // open_for_view lacks them (and so do the turn and the cut of its view that turned() and
    // cut() hand out), until an operation below needs them and decodes them from its file;
    // every other picture that an operation returns has them, but a banded one.
    bool has_pixels() const;
    // Whether the rows are made when asked, a band at a time, and kept only a few at once: a
    // resize or a placement too large to hold whole (most_held_picture_bytes). Such a picture
    // never has its full pixels; rows(), cut(), resized() and pasting it somewhere work by
    // bands (resized() from the picture it was resized from), and every operation that needs
    // the full pixels fails with the reason.
    bool banded() const;

    // Opens a raster picture file (JPEG, PNG, GIF first frame, WebP, TIFF, BMP, HEIF/AVIF,
    // JPEG XL). Everything else, damaged files and pictures over max_picture_pixels give
    // nothing, with the reason in `why` when given. The pixels are fully decoded here, so a
    // picture that opens can be used. A file replaced on disk opens as its new content.
    // A picture whose file has an EXIF orientation tag opens upright, as its camera meant it:
    // its width, height and pixels (and those of every open below) are the upright picture's.
    // The path is a file name text in the sense of platform/file_names.h, so a name that is no
    // UTF-8 opens too. The file is opened once and without waiting, and only a regular file is
    // read: a FIFO or a device in its place fails at once, as a file that can't be read.
    static std::optional<Picture> open(const QString& path, QString* why = nullptr);
    // The width and height the file's header gives, as stored (before any turn that its
    // orientation asks for), without decoding a pixel; nothing for a file that open() refuses
    // by its name, size or header. A file it gives a size for may still fail to open.
    static std::optional<QSize> stored_size(const QString& path);
    // The same size, and whether the file's decode streams: its rows come from the file one
    // after the other and only the sizes made from them are held (a baseline JPEG, a PNG that
    // is not interlaced), so that preparing it takes memory after the sizes it makes rather
    // than after the stored picture, which the other loaders decode whole first.
    struct StoredHeader {
        QSize size;
        bool streamed = false;
    };
    static std::optional<StoredHeader> stored_header(const QString& path);

    // Opens a picture for a view that needs it only at a few sizes, which `sizes_for` names
    // from the stored width and height (of the upright picture, as everywhere below). The picture keeps its stored size and those resizes
    // only, so every size the view will ask for belongs in `sizes_for`; anything else needs the
    // full pixels, which are decoded from the file again at that moment. They are the opened
    // picture's only while the file keeps the identity it had when it was opened (file_identity):
    // a file that has gone, changed or been replaced since makes every operation that needs
    // them fail, while the prepared sizes stay the opened picture's. Where every size needed is
    // at most half the stored one and the format can decode at a reduced scale (JPEG, WebP),
    // the resizes are made from that reduced decode. Where the largest size asked for is at
    // least as large each way as every other and smaller than the decode, the decode streams
    // through its resize and is never held whole, and every other size is made from that one;
    // otherwise a size at most half of a larger one asked for (each way) is made from that one,
    // and the others from the decode. A damaged file fails here as in open(), and so does
    // a file that changes while it is read. BMP files are opened as by open() followed by
    // prepare_resized() for each size.
    using SizesFor = std::function<std::vector<QSize>(int stored_width, int stored_height)>;
    static std::optional<Picture> open_for_sizes(const QString& path, const SizesFor& sizes_for,
                                                 QString* why = nullptr);

    // What a view does to a picture before it sizes it, and the sizes it asks for: the picture
    // turned by `quarter_turns` clockwise is asked for at `turned_sizes`; that turned picture
    // cut to `box` (in its own pixels, as cut() takes it) at `cut_sizes`.
    struct ViewPlan {
        int quarter_turns = 0;
        std::optional<QRect> box;
        std::vector<QSize> turned_sizes;
        std::vector<QSize> cut_sizes;
    };
    using PlanFor = std::function<ViewPlan(int stored_width, int stored_height)>;
    // Opens a picture for a view that turns and cuts it as `plan_for` says from the stored size.
    // turned(quarter_turns) of the result, and cut(box) of that, give pictures that keep only the
    // sizes of the plan, made as open_for_sizes makes them (from a reduced decode where every
    // size allows it; the box is then cut at the reduced scale), and that decode their full
    // pixels from the file, turned and cut, when something asks for them. Other turns and boxes
    // work on the full pixels as always.
    static std::optional<Picture> open_for_view(const QString& path, const PlanFor& plan_for,
                                                QString* why = nullptr);

    // A black picture of the given size (at least 1 x 1).
    static Picture black(int width, int height);
    // A black picture of the given size (at least 1 x 1) with `pieces` pasted on it in order,
    // banded when it is too large to hold whole (the pieces are then kept, not copied).
    // Nothing when a piece's pixels can't be had.
    [[nodiscard]] static std::optional<Picture> placed(int width, int height,
                                                       const std::vector<PlacedPicture>& pieces,
                                                       QString* why = nullptr);

    // The operations below may need the full pixels. Each gives nothing (or false), with the
    // reason in `why` when given, when it fails: when the full pixels are needed and can't be
    // had (see open_for_sizes), or when the image library fails.

    // Lanczos resize to exactly width x height (each at least 1). An empty picture gives a
    // black one of that size. A size prepared with the pixels is taken without decoding.
    [[nodiscard]] std::optional<Picture> resized(int width, int height,
                                                 QString* why = nullptr) const;
    // Computes resized(width, height) now and keeps the result with this picture, so that a
    // later resized() to that size (from it, or from a copy made of it afterwards) takes it
    // instead of resizing again. Lets a picture be prepared away from the thread that shows it:
    // copies made before keep what they had. Changing the pixels (paste) forgets what was kept.
    [[nodiscard]] bool prepare_resized(int width, int height, QString* why = nullptr);
    // The box [left, right) x [top, bottom); parts outside the picture are black. A box with
    // right <= left or bottom <= top is widened to 1 pixel from left or top, so the result is
    // always at least 1 x 1.
    [[nodiscard]] std::optional<Picture> cut(int left, int top, int right, int bottom,
                                             QString* why = nullptr) const;
    // Rows [top, bottom) at the full width, clipped to the picture (at least one row): the
    // way to read a banded picture.
    [[nodiscard]] std::optional<Picture> rows(int top, int bottom, QString* why = nullptr) const;
    // Of a banded picture, whose rows take longer than a frame to make: makes rows [top, bottom)
    // (clipped as rows() clips them) now, waiting where the thread that makes rows ahead is at
    // them, and keeps them until other rows are prepared, so that a later rows() inside them
    // makes and waits for nothing; the rows next to them are then made ahead. Failures show when
    // rows() asks again. Nothing to do for any other picture.
    void prepare_rows(int top, int bottom) const;
    // Whether rows(top, bottom) would take rows made already (always, but for a banded picture);
    // never waits for rows being made.
    [[nodiscard]] bool rows_ready(int top, int bottom) const;
    // Copies `other` with its top-left corner at (x, y); parts outside are clipped. On failure
    // this picture is left as it was.
    [[nodiscard]] bool paste(const Picture& other, int x, int y, QString* why = nullptr);
    // Quarter turns clockwise (0..3; other values taken modulo 4), pixels moved exactly.
    [[nodiscard]] std::optional<Picture> turned(int quarter_turns_clockwise,
                                                QString* why = nullptr) const;
    // The file's bytes in the format that the file name's extension names (jpg/jpeg, png, webp,
    // tif/tiff, bmp, gif; any letter case), with that encoder's default options. The pixels are
    // written as they are, with no orientation tag that would turn them again. Nothing for
    // another extension or none.
    [[nodiscard]] std::optional<QByteArray> encoded(const QString& file_name,
                                                    QString* why = nullptr) const;
    // Saves encoded(path) at `path`. A failed save leaves whatever the path held as it was.
    [[nodiscard]] bool save(const QString& path, QString* why = nullptr) const;

    // The toolkit form (QImage::Format_RGB888), sharing nothing with this picture; a null
    // image for an empty picture.
    [[nodiscard]] std::optional<QImage> to_qimage(QString* why = nullptr) const;
    // The toolkit form for painting, made without copying: a QImage (Format_RGB888) on this
    // picture's own pixels, which it keeps alive and never writes (writing to it copies them).
    [[nodiscard]] std::optional<QImage> to_paint_image(QString* why = nullptr) const;
    static Picture from_qimage(const QImage& image);  // alpha flattened onto black

    // Pixel access for tests and small helpers; (x, y) inside a picture that has_pixels().
    std::uint8_t red(int x, int y) const;
    std::uint8_t green(int x, int y) const;
    std::uint8_t blue(int x, int y) const;
    const std::uint8_t* row(int y) const;  // width * 3 bytes

private:
    friend class PixelAccess;
    friend class BandAccess;
    // Rows of width * 3 bytes without gaps, freed by the function that matches their allocator.
    using Buffer = std::unique_ptr<std::uint8_t[], void (*)(void*)>;
    Picture(int width, int height, Buffer data);

    struct Pixels;
    // Shared by copies. Its rows are written only by a copy that holds it alone (detach), or
    // once by the decode of ensure_decoded under its lock; all else is set as it is made.
    std::shared_ptr<Pixels> pixels_;
    // This copy's resizes prepared ahead (prepare_resized): shared with its copies and never
    // changed, a new list replacing it when one is added.
    std::shared_ptr<const std::vector<Picture>> prepared_;
    [[nodiscard]] bool detach(QString* why);
    std::optional<Picture> resize_now(int width, int height, QString* why) const;
    // Decodes the full pixels of a picture opened for sizes from its file, unless they are
    // there already; false when the file no longer holds the picture that was opened. Safe on
    // copies on several threads: the first decodes, the others wait for it and take its pixels.
    [[nodiscard]] bool ensure_decoded(QString* why) const;
};

// A picture and where its top-left corner goes.
struct PlacedPicture {
    Picture picture;
    int x = 0;
    int y = 0;
};

// Makes the image library ready (once per process; later calls do nothing): only the allowed
// loaders may run, untrusted ones stay blocked. Picture::open calls it itself.
void init_image_library();

// Shows every picture opened from now on in the colours of this ICC profile (the screen's own),
// in place of sRGB. False, and sRGB kept, for an empty profile or one that can't be used for a
// screen (damaged, grey or for print). Called once at the start, before any picture is opened.
bool use_display_profile(const QByteArray& icc_profile);

}  // namespace imaging
