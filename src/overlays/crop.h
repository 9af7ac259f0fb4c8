#pragma once
// Cropping by dragging a rectangle on the sub-window's thumbnail. A press pauses the scroll; a
// release over a rectangle of at least crop_min_side_px each way makes the picture under the
// middle of the view the crop owner and ends the scroll, and the next pass maps the rectangle
// to picture pixels (map_crop) and cuts the picture with it. A smaller drag, or a click, puts
// back what was there and lets the scroll go on; so does a drag whose thumbnail leaves the
// canvas before the release. Only one picture carries a crop at a time; everything that resets
// it sets area_count1 = 0.
#include <QPointF>

struct Viewer;

// Smallest accepted rectangle, canvas pixels in each direction.
inline constexpr int crop_min_side_px = 20;  // logical pixels

// Puts the press, drag and release handlers below on the thumbnail item label4 (nothing when
// there is no thumbnail on the canvas).
void bindRisaizu(Viewer& v);

// The left button's press, motion and release on the thumbnail, in canvas coordinates. They
// act only while a scroll runs.
void RisaizuPress(Viewer& v, QPointF at);
void RisaizuMotion(Viewer& v, QPointF at);
void RisaizuRelease(Viewer& v, QPointF at);

// The accepted rectangle (startX, startY)-(curX, curY) on the thumbnail as a box rx0..ry1 in
// pixels of img0 (the picture as turned, not yet cut). The horizontal scale of the thumbnail
// serves both axes; without a thumbnail on the canvas the scale is 1 and the origin (0, 0).
// The box lies inside the picture and is at least 1 pixel each way.
void map_crop(Viewer& v);

// Draws the accepted rectangle as the crop frame `area` (brown, tag "zentai").
void draw_crop_frame(Viewer& v);
