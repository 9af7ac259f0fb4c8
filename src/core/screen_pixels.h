#pragma once
// Logical pixels of the toolkit and the screen's own pixels. Pictures are sized, placed and moved
// in screen pixels, so that a picture at its own size puts each pixel on one screen pixel and a
// picture as wide as the canvas uses every screen pixel across; the toolkit's widgets and the
// window's layout stay in logical pixels. At a ratio of 1 the two are the same.

// Whole screen pixels inside `logical` pixels at `ratio` screen pixels to a logical pixel: a
// fraction of a pixel at a fractional ratio is left out, so that what is sized by it fits.
int screen_pixels(int logical, double ratio);

// The logical pixels of which screen_pixels gives `screen` at `ratio` (ratio 1 or more).
int logical_pixels(int screen, double ratio);

// The move of one frame, in screen pixels, at a speed of `incr` logical pixels a frame: the same
// whole number every frame, round(abs(incr) x ratio) with incr's sign, so that the picture
// crosses the screen at the speed it has at a ratio of 1 as nearly as whole pixels allow
// (1.5: 2, 3, 5; 2: 2, 4, 6) and never alternates between two steps.
int screen_step(int incr, double ratio);
