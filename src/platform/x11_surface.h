#pragma once
// How a canvas's pixels reach an X server without the toolkit's backing store.
//
// The toolkit scrolls a widget by moving the pixels of its own image of the window and then
// copying that image to the window: the X server copies every frame twice, and at a fractional
// device pixel ratio it can't move whole screen pixels at all. A canvas with a native window of
// its own presents through an X11Surface instead: the server moves the window's pixels in place
// (one copy a frame, in screen pixels at any ratio), and the canvas puts only what a move
// uncovers and what it marks for painting. Other X clients may hide part of the window; what a
// move couldn't take from there is reported back and painted afresh.
//
// Used on the toolkit's X11 platform only, and only where the screen keeps its pixels as 32-bit
// true colour in the machine's byte order (as QImage::Format_RGB32 holds them); everywhere else,
// or with ZELVANE_TOOLKIT_PAINTING set in the environment, canvases paint through the toolkit.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>

struct xcb_connection_t;

namespace platform {

class X11Surface {
public:
    // Whether canvases can present through a surface here: the toolkit runs on an X server whose
    // screen suits it, and the environment doesn't ask for the toolkit's painting.
    static bool available();
    // A surface on the native window `window` of the toolkit's X connection. `lost` is told the
    // areas (device pixels of the window) that a move could not fill from the window's pixels.
    // Nothing when not available().
    static std::unique_ptr<X11Surface> make(unsigned long window,
                                            std::function<void(const QRect&)> lost);
    ~X11Surface();
    X11Surface(const X11Surface&) = delete;
    X11Surface& operator=(const X11Surface&) = delete;

    unsigned long window() const;
    // Moves the window's pixels of `source` by `delta` (device pixels).
    void move_pixels(const QRect& source, QPoint delta);
    // Puts `image` (Format_RGB32, one pixel a device pixel) with its top-left corner at `at`.
    void put(const QImage& image, QPoint at);
    // Sends what was asked so far to the server now, so a frame is not held in the queue.
    void flush();

private:
    X11Surface(xcb_connection_t* connection, unsigned long window,
               std::function<void(const QRect&)> lost);
    class Exposures;

    xcb_connection_t* connection_;
    unsigned long window_;
    std::uint32_t gc_;
    std::unique_ptr<Exposures> exposures_;
};

}  // namespace platform
