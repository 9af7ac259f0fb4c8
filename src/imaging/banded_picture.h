#pragma once
// Inside the image layer only: pictures too large to hold whole at their size, whose rows are
// made when asked. A very tall picture shown at the canvas width is hundreds of thousands of
// rows high, gigabytes of pixels of which a view shows a few hundred rows; it keeps the small
// picture it is resized from and resizes the rows asked for, keeping a few of them.
#include <QString>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "imaging/picture.h"

namespace imaging {

class BandedResize;

// What the rows of a banded picture are made from: a resize made in bands, or pictures placed
// on black (each of them whole in memory or a banded resize).
struct Banding {
    std::shared_ptr<BandedResize> resize;  // the picture is this resize, whole
    std::vector<PlacedPicture> pieces;     // when there is no resize
};

class BandAccess {
public:
    // What `picture` is made from; nothing when it is no banded picture.
    static const Banding* banding(const Picture& picture);
    static Picture make(int width, int height, Banding banding);

    // The resize of `source` (which has its pixels) to width x height, made in bands. Nothing,
    // with the reason, when the image library can't make a picture of that size.
    static std::optional<Picture> resize(const Picture& source, int width, int height,
                                         QString* why);

    // The operations of Picture on a banded picture.
    static std::optional<Picture> rows(const Picture& banded, int top, int bottom, QString* why);
    static std::optional<Picture> cut(const Picture& banded, int left, int top, int right,
                                      int bottom, QString* why);
    static std::optional<Picture> resized(const Picture& banded, int width, int height,
                                          QString* why);
    static void prepare_rows(const Picture& banded, int top, int bottom);
    static bool rows_ready(const Picture& banded, int top, int bottom);
    // Rows that rows() of this picture (or of a copy) found not yet made, and so made or waited
    // for; after prepare_rows() of them, none (for tests and figures).
    static long rows_made_when_read(const Picture& banded);
    // Pastes the banded picture `banded` into `into`, a band at a time; on failure `into` is
    // left as it was.
    static bool paste(Picture& into, const Picture& banded, int x, int y, QString* why);
};

}  // namespace imaging
