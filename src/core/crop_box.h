#pragma once
// The crop box: a rectangle drawn on the sub-window's thumbnail, in pixels of the picture the
// thumbnail shows. The display pass maps it (map_crop) when it cuts the picture; the preparation
// of that picture maps it the same way beforehand, so that the pass finds the picture cut.
#include <QRectF>
#include <optional>

struct viewer_state;

// A rectangle accepted on the thumbnail.
struct ThumbnailRectangle {
    int startX = 0, startY = 0, curX = 0, curY = 0;  // two opposite corners, canvas pixels
    std::optional<QRectF> thumbnail;  // where the thumbnail lies; none when it is off the canvas
    bool operator==(const ThumbnailRectangle&) const = default;
};

// [rx0, rx1) x [ry0, ry1), in picture pixels.
struct CropBox {
    int rx0 = 0, ry0 = 0, rx1 = 0, ry1 = 0;
    bool operator==(const CropBox&) const = default;
};

// The accepted rectangle (startX, startY)-(curX, curY) and the thumbnail item label4 as they are.
ThumbnailRectangle drawn_rectangle(const viewer_state& s);

// The rectangle in pixels of a picture_width x picture_height picture: the horizontal scale of
// the thumbnail (picture width / thumbnail width) serves both axes, counted from the thumbnail's
// top-left corner; a corner on the thumbnail's right or bottom edge is the picture's right or
// bottom edge. Without a thumbnail the scale is 1 and the origin (0, 0). The box lies inside
// the picture and is at least 1 pixel each way.
CropBox crop_box(const ThumbnailRectangle& r, int picture_width, int picture_height);
