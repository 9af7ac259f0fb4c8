#pragma once
// The window's canvases and their split. The outer canvas fills the window; inside it the
// picture canvas, on which everything is drawn, and with the side canvases of the film reel a
// strip left and right of it. Start-up, every canvas rebuild (film reel switched, window
// resized) and the benchmarks lay the window out through these two functions alone.
struct Viewer;

struct WindowLayout {
    double canvas_ratio = 0;    // outer width / height
    double width_scale = 0;     // one side strip's share of the outer width
    int reel_width = 0;         // side strip width, and the pitch of the reel's squares, pixels
    int canvas_width_side = 0;  // side canvas width, pixels
    int canvas_width = 0;       // picture canvas width, pixels
    int canvas_height_top = 0;  // the reel's band: from this many pixels above the top edge
    int canvas_height_bot = 0;  //                  to this row below the bottom edge
};

// The split of an outer canvas `outer_width` x `height` logical pixels, in logical pixels. With
// `side_canvases` the picture canvas is narrowed by the two side strips (the three may add up to
// one pixel less than the outer width); without, it is as wide as the outer canvas.
WindowLayout window_layout(int outer_width, int height, bool side_canvases);

// Makes a new outer canvas canvas_width_initial x canvas_height (logical, canvas_height counted
// back from screen pixels at the last screen_ratio) in the window's grid cell, above whatever
// lies there, and inside it the picture canvas (in screen pixels) and, with `side_canvases`, the
// two side canvases; sets every geometry field of the split, with screen_ratio and the picture
// canvas's canvas_width, canvas_height and their halves in screen pixels. The canvases it
// replaces are the caller's to discard.
void lay_out_canvases(Viewer& v, bool side_canvases);
