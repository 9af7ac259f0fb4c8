#pragma once
// A picture that is painted without ever being held whole: its rows are made when they are
// painted. A very tall picture at the width it is shown may take gigabytes, of which a view
// shows a few hundred rows.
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
};

using BandSourcePtr = std::shared_ptr<const BandSource>;

}  // namespace platform
