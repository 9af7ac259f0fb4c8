#pragma once
// A picture shown by itself (SEQ mode off): a picture clearly taller than the canvas is
// scrolled; any other is shown whole, fitted into the canvas, for a pause or, with the view
// standing, until a handler ends the scroll.
struct Viewer;

// A picture scrolls only when it is more than this many pixels taller than the canvas.
inline constexpr int tall_picture_margin = 40;
// Pauses, seconds: before a tall picture starts to move, and while a fitted one is shown.
inline constexpr double tall_picture_lead_in = 1;
inline constexpr double fitted_picture_hold = 3;

// Builds img2 at the display size from gazou[1] and shows it (tall) or img3 (any other).
// Returns once the pause and, where one runs, the scroll have ended; false at once, with
// nothing changed, when the picture at the display size can't be had.
[[nodiscard]] bool single_picture_display(Viewer& v);
