#pragma once
// Following the window's size, and full screen. Neither handler builds anything: they take the
// new size, end the running scroll and leave the canvas rebuild (and the view at the new size)
// to the display loop's next pass.
#include <QSize>

struct Viewer;

// Quiet time after a size change before the display loop rebuilds: a window dragged by its
// corner changes size dozens of times a second, and each rebuild shows the view afresh.
inline constexpr double resize_quiet_seconds = 0.05;
// Longest the display loop waits for the size to come to rest; a window resized without pause
// still follows at this pace.
inline constexpr double resize_settle_max_seconds = 1.0;
// How long a full-screen switch waits for the window manager to change the window's size.
inline constexpr double full_screen_resize_wait_seconds = 0.5;

// Bound to size changes of the outer canvas made at start-up, which fills the window for the
// whole run: `size` is its new size in pixels.
void configure(Viewer& v, QSize size);
// The full-screen button and the a key: full screen on or off, the picture under the middle of
// the view shown afresh at the new size, the crop dropped.
void full_screen(Viewer& v);
void full_screen2(Viewer& v);

// The display loop, before its canvas rebuild: while the window's size is still changing (a size
// change came less than resize_quiet_seconds ago, or a full-screen switch awaits its size
// change), pumps events once a frame period, for at most resize_settle_max_seconds. So a
// continuous resize costs one rebuild, at the latest size.
void settle_window_size(Viewer& v);
