#pragma once
// The image that is scrolled (img2): pictures placed on black. A strip of two pictures keeps
// each picture's own pixels where it shows rather than a copy of them pasted into one image, so
// that joining the next picture costs no copy of rows, whatever the pictures' size.
#include <QPoint>
#include <QRect>
#include <optional>
#include <vector>

#include "imaging/picture.h"

// A picture with its top-left corner at `at` of the strip, showing only in `shown` (strip
// pixels, within the picture's own rectangle there): the part left of it by the strips it was
// carried through.
struct PlacedPicture {
    imaging::Picture picture;
    QPoint at;
    QRect shown;
};

class StripImage {
public:
    StripImage() = default;  // 0 x 0, empty
    // One picture that is the whole image.
    StripImage(imaging::Picture picture);  // NOLINT(google-explicit-constructor): img2 = picture
    // A width x height image, black but for `pictures` (each clipped to the image), painted in
    // that order.
    StripImage(int width, int height, std::vector<PlacedPicture> pictures);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // The pictures that show, in painting order; none shows in an empty part.
    const std::vector<PlacedPicture>& pictures() const { return pictures_; }
    // The only picture, when it fills the image exactly; nothing otherwise.
    const imaging::Picture* whole_picture() const;

    // Rows [top, top + rows) as an image of their own (the pictures moved up by `top`), `rows`
    // at least 1; no pixel is copied.
    StripImage band(int top, int rows) const;
    // This image at (x, y) of a width x height one; what falls outside is cut off.
    StripImage placed_in(int width, int height, int x, int y) const;

    // One picture of these pixels: black, then each picture's shown part pasted. Costs the copy
    // that the strip saves; for comparisons and for whatever needs one image.
    std::optional<imaging::Picture> composed() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<PlacedPicture> pictures_;
};
