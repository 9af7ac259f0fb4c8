#pragma once
// How a rebuild of the canvases (the film reel's display_reel, which the display loop's first
// pass and every switch of the reel or resize of the window run) divides the outer canvas's
// width between the reel's two side strips and the picture canvas. The start forecast sizes the
// first pictures for the picture canvas of that first rebuild, so it asks here too.

// The share of the outer width that each side strip takes: less in a wide window.
double side_strip_share(int outer_width, int outer_height);

// The picture canvas's width in pixels: with the reel on (film_reel_mode = 1), what the two side
// strips leave of the outer width; with it off, the whole outer width.
int picture_canvas_width(int outer_width, int outer_height, int film_reel_mode);
