#pragma once
// SEQ mode: consecutive pictures follow each other without a break. Each build keeps the band
// of the old strip that is still on the screen and joins the new picture to it on the side
// toward which the view travels, so the new strip, placed at its offset, shows exactly what the
// screen showed and the scroll goes on into the new picture. A strip is its pictures placed on
// black, never a copy of them: a join moves no rows of pixels, however large the pictures.
#include "core/strip_image.h"
#include "imaging/picture.h"

struct Viewer;

// A strip and its geometry (rows counted from the top of the image). The record holds the same
// values as img2, border, pic_in_img2, img2_border, previous_img1 and crop_height.
struct Strip {
    StripImage image;       // black background; one picture or two joined
    int newest_height = 0;  // height of the newest picture's slot; 0 = one picture
    int pictures = 1;       // pictures in the image: 1 or 2
    int join_row = 0;       // row of the join (height of the upper band)
    StripImage kept_band;   // band of the old strip kept by the last joined build
    double view_top = 0;    // row at the top edge of the view when the scroll starts
};

// Where the view goes while this build scrolls (step, the record's incr) and went when the old
// strip was built (old_step, its previous_incr); <= 0 is down the strip.
struct StripCourse {
    int step = -1;
    int old_step = -1;
    bool new_strip = false;  // renzokuinit = 1: the picture alone, nothing kept
};

// The next strip after `old`, with `picture` (already at display size) as the newest picture,
// for a picture canvas of canvas_width x canvas_height. No canvas is touched. Fields that a
// new strip does not set (join_row, kept_band) carry over from `old`. No pixel is read.
Strip build_strip(const Strip& old, const imaging::Picture& picture, StripCourse course,
                  int canvas_width, int canvas_height);

// The SEQ step of a display pass: joins gazou[1] at (xsize, ysize) into img2, places it and runs
// the scroll; returns when the scroll has ended. false, with the strip and the canvas as they
// were, when the picture at that size can't be had.
[[nodiscard]] bool compose_strip(Viewer& v);
