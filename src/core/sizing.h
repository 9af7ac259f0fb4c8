#pragma once
// The sizes of the current picture: the display size that the size mode asks for (xsize,
// ysize) and the fitted picture img3, the whole picture scaled to fit inside the picture canvas.
#include <QSize>

#include "core/size_mode.h"

struct Viewer;

// The numbers of the sizing rules, free of pictures and canvases. Every width and height is at
// least 1 pixel: a side that computes to 0 (a picture thousands of pixels wide and one high) is
// drawn one pixel thick rather than skipped. The record holds them as warusize, xsize, ysize,
// the size of img3 and canvas_width3.
struct PictureSizes {
    double width_ratio = 1;  // picture width / canvas width, at least 1
    int xsize = 1;           // display size, pixels
    int ysize = 1;
    int fitted_width = 1;  // the whole picture inside the canvas, pixels
    int fitted_height = 1;
    int fitted_left = 0;  // left offset that centres the fitted picture
};

// The part computed before the thumbnail: width_ratio, xsize, the fitted size and its offset,
// and in size_whole the display size. `s.ysize` is kept in the other modes.
void size_fitted(PictureSizes& s, int w, int h, int canvas_width, int canvas_height, int mode);
// The display size of the modes other than size_whole, from `s.width_ratio` of size_fitted.
void size_display(PictureSizes& s, int w, int h, int canvas_width, int mode);
// Both parts in their order, for a w x h picture.
PictureSizes picture_sizes(int w, int h, int canvas_width, int canvas_height, int mode);

// The thumbnail of a w x h picture on the picture canvas: a third of the canvas wide, or half
// the canvas high where a third of its width would make it taller than that. Like every size
// here, each side is at least 1 pixel. The sub-window shows it; the preparation ahead makes it
// with the view's other sizes.
QSize thumbnail_size(int w, int h, int canvas_width, int canvas_height);

// From the working copy gazou[1]: warusize, xsize, img3, canvas_width3, and in size_whole
// ysize. A failed resize to the fitted size is made once more at one pixel less in each
// direction; false when that fails too (img3 and canvas_width3 are then left as they were).
[[nodiscard]] bool compute_fitted(Viewer& v);
// xsize and ysize of the size modes other than size_whole (compute_fitted did that one).
void compute_display_size(Viewer& v);
