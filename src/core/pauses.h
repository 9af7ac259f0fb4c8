#pragma once
// Timed pauses that keep the window alive: whole frame periods, one frame per period (the frame
// schedule's pause_frames, core/frame_schedule.h).
struct Viewer;

// Pauses for the largest whole number of frame periods strictly below `seconds`, one frame per
// period; returns right after the first frame that leaves outofimagescroll = 1.
void sleeploop(Viewer& v, double seconds);
// The same without the early return.
void sleeploop2(Viewer& v, double seconds);
