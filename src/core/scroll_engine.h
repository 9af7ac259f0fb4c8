#pragma once
// The scroll engine: moves the picture item frame by frame on the cumulative frame schedule
// until the view passes the end of img2 or a handler raises outofimagescroll. Each frame is one
// of the frame schedule's (core/frame_schedule.h); its delivery is where the handlers run.
struct Viewer;

// Runs the scroll of the current img2. The caller sets initscroll = 0 and in_image_scroll = 1
// before, and in_image_scroll = 0 after.
void image_scroll(Viewer& v);

// Space key: jumps the view half a canvas (near the end a quarter, at last exactly to the end)
// in the direction of travel; never past an end.
void skip_quater_canvas(Viewer& v);

// Mouse wheel, one notch (delta +120 or -120, platform::wheel_notch; smaller deltas change nothing): sets the one-frame
// extra step `wheel` by the direction of travel. Ignored while no scroll runs.
void mouse_wheel(Viewer& v, int delta);
