#pragma once
// A picture that is painted without ever being held whole: its rows are made when they are
// first shown. A very tall picture at the width it is shown may take gigabytes, of which a view
// shows a few hundred rows. Making rows may take longer than a frame, so the rows a frame will
// paint are prepared before it paints (Canvas::prepare_painted_rows), and painting only takes
// them.
#include <QImage>
#include <QSize>
#include <memory>

namespace platform {

class BandSource {
public:
    virtual ~BandSource() = default;
    // Never changes.
    virtual QSize size() const = 0;
    // Rows [top, bottom) of the picture at its full width (0 <= top < bottom <= height), opaque;
    // a null image when they can't be made, which paints nothing there. Called on the thread
    // that paints.
    virtual QImage rows(int top, int bottom) const = 0;
    // Makes rows [top, bottom) (as rows() takes them) now, so that rows() inside them takes
    // them made and waits for nothing; called before a frame paints, off the paint, and it may
    // take that long itself. What it made stays until other rows are prepared. Nothing to do
    // for a source whose rows cost no more than a copy, the default.
    virtual void prepare_rows(int /*top*/, int /*bottom*/) const {}
    // Whether rows() of [top, bottom) would take them made, without making or waiting; never
    // waits itself. Always, by default.
    virtual bool rows_ready(int /*top*/, int /*bottom*/) const { return true; }
};

using BandSourcePtr = std::shared_ptr<const BandSource>;

}  // namespace platform
