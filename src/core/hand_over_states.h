#pragma once
// The named values of the record's fields that hold more than on and off. Each field keeps its
// name in viewer_state; its type says which of these it holds, so that a bare number can't be
// stored into it or compared with it.

// wheel_incr_enabled: what a wheel move that passed an end of the view still owes the scroll.
enum class WheelHandOver {
    // Nothing pending: frames move by incr + wheel.
    none = 0,
    // The next frame moves once by the present incr, then restores incr from wheel_incr.
    move_then_restore = 1,
    // SEQ mode: a wheel move carried the view past an end of the strip and the scroll returned
    // for the next strip; that scroll's first frame moves by twice abs(wheel_incr) in the
    // wheel's direction, then the former speed wheel_incr resumes.
    past_strip_end = 2,
    // Outside SEQ mode: a wheel move carried the view past an end of the picture; incr leaves it
    // at one pixel a frame and wheel_incr holds the former speed, which the display loop (or a
    // scroll entered before it could) restores.
    past_picture_end = 3,
};

// configevent: how the window resizes handled so far bear on the next one.
enum class ConfigEvent {
    // No resize handled yet and no full-screen command given: the next resize in SEQ mode also
    // re-positions the strip.
    none = 0,
    // A resize has been handled in the ordinary way.
    resized = 1,
    // A full-screen command was given: a resize in SEQ mode only takes the new size, one outside
    // SEQ mode is handled in the ordinary way.
    full_screen = 2,
};

// stall: the modal wait of a click-to-continue box, and which box ended it.
enum class Stall {
    waiting = 0,    // a box waits for its click
    continued = 1,  // a box with the command xto1 was clicked: any box but the one below
    cancelled = 2,  // the box with the command xto2 was clicked: the save question's cancel box
};
