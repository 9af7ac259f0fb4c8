#pragma once
// The film reel: two black side strips with white sprocket squares that move with the scroll,
// and the rebuild of the window's canvases that switching it (or resizing) needs.
struct Viewer;

// Rebuilds the outer canvas and the picture canvas, and with the reel on the side canvases and
// their squares, from canvas_width_initial x canvas_height. Items of the old canvases are gone
// afterwards (the panel is redrawn by its own rebuild).
void display_reel(Viewer& v);
// The Film Reel command: switches the reel, shows it on the panel's button, and asks the display
// loop to rebuild the canvases and start the picture under the middle of the view afresh.
void film_reel_on(Viewer& v);
// One frame of the reel: every square moves by incr; squares that leave the band are recycled
// at the other end, so their number never changes.
void reel_step(Viewer& v);
