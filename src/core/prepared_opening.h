#pragma once
// Opening a picture for the display pass without ever decoding on the display thread: the
// worker prepares it (or has prepared it ahead) and the pass waits for it in steps of one frame,
// pumping events after each, so that keys, Escape and the close request act within a frame
// however long the file takes. It waits no longer than PrepareAhead::longest_preparation_seconds:
// a picture that has not come then is passed over as a file that doesn't open.
#include <optional>

#include "core/prepare_ahead.h"
#include "imaging/picture.h"

struct Viewer;

struct PassOpening {
    std::optional<imaging::Picture> picture;  // nothing: the file doesn't open, or never came
    // A handler ended the pass while it waited (it raised outofimagescroll): nothing was opened
    // and the pass ends, its flags left for the next pass as after a scroll.
    bool interrupted = false;
};

// The picture for `request`. With preparing ahead turned off the pass opens it itself.
PassOpening open_for_pass(Viewer& v, const PrepareRequest& request);
