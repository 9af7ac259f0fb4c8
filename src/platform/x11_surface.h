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
// That report costs an answer from the server to every move, which wakes the toolkit's reader
// and then its main thread each frame. So the surface watches the window's visibility on an X
// connection of its own (event masks are per client: selecting them on the toolkit's connection
// would replace the toolkit's own) and moves without a report while the server says nothing
// hides the window, neither another window nor the screen's edge. When that changes, moves made
// before the news arrived may have carried pixels from a hidden part; when part of the window is
// exposed, moves made before the toolkit painted it may have carried what showed there before.
// Either way the whole window is reported lost once. Without that connection every move is
// reported.
//
// Used on the toolkit's X11 platform only, and only where the screen keeps its pixels as 32-bit
// true colour in the machine's byte order (as QImage::Format_RGB32 holds them); everywhere else,
// or with ZELVANE_TOOLKIT_PAINTING set in the environment, canvases paint through the toolkit.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <deque>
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
    // areas (device pixels of the window) that a move could not fill from the window's pixels;
    // an area may reach past the window's edges. Nothing when not available(). Made as soon as
    // the window exists, before it is shown, so that the first news of its visibility is seen.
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
    class Visibility;
    struct Move {
        std::uint32_t sequence;  // the request's number on the connection
        QRect source;
        QPoint delta;
    };
    // `area` of the window was not filled by the move `sequence`.
    void lost_at_move(const QRect& area, std::uint32_t sequence);
    // The server has reported all it will of the moves before `sequence`.
    void answered(std::uint32_t sequence);

    xcb_connection_t* connection_;
    unsigned long window_;
    std::function<void(const QRect&)> lost_;
    std::uint32_t gc_;        // moves report what they could not fill
    std::uint32_t quiet_gc_;  // moves report nothing: only while nothing hides the window
    std::unique_ptr<Exposures> exposures_;
    std::unique_ptr<Visibility> visibility_;
    std::deque<Move> moves_;  // sent and maybe still to be reported, oldest first
};

}  // namespace platform
