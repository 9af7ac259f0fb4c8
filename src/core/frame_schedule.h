#pragma once
// The frame schedule: the one owner of when a frame happens. A frame is its wait for a slot
// (the presenter's), the frame probe, the delivery of the pending events (where every handler
// of the viewer runs), and the presenter showing what the handlers drew. Every site that waits
// for a frame calls one of the functions below; nothing else waits for a slot or delivers.
//
// The schedule's storage is the record's pacing fields: `start_time` (when it started),
// `timecount` (the frame's number in it), `elapsetime` (that frame's slot past start_time),
// `initscroll` (0: the next scroll frame starts it afresh) and `toggletime` (1: fast, the
// scroll's frames don't wait). The schedule is cumulative: frame k is due at start_time +
// k x sleep_time, so a late frame delays none after it, and the frames behind catch up.
struct Viewer;

// What paced a frame, as the frame probe reports it.
enum class FramePace {
    scroll,      // the slot of the scroll's schedule (next_frame)
    pause,       // a whole period of a pause (pause_frames)
    one_period,  // one period after it was asked for (frame_after_one_period)
    at_once,     // no wait of its own (frame_now)
};

// The scroll's frame: starts the schedule when none runs (initscroll = 0), waits for the slot of
// the frame (not while fast), runs it, and moves the schedule on to the next frame.
void next_frame(Viewer& v);

// Starts the schedule afresh from now: the frame being made, or the next one, is its first,
// due one period from now. The schedule's other state (initscroll) is left as it is.
void restart_schedule(Viewer& v);

// After a join, the next scroll goes on in the running schedule: its first frame comes at the
// next slot of it, not a full period after now. When that slot has passed already (the view
// took longer to build than the rest of a period), the schedule starts again from now, so that
// the frames behind it are not run back to back. Without a running schedule (initscroll = 0)
// the next frame starts one as always.
void continue_schedule(Viewer& v);

// Whether a pause ends at the first of its frames that leaves outofimagescroll = 1.
enum class PauseEnd { on_outofimagescroll, after_full_length };

// Pauses for the largest whole number of frame periods strictly below `seconds`, one frame per
// period on the pause's own slots from now (the scroll's schedule is not touched).
void pause_frames(Viewer& v, double seconds, PauseEnd end);

// One frame, one period from now: the waits that poll the record once a period (a size that
// has to come to rest, a box waiting for its click).
void frame_after_one_period(Viewer& v);

// One frame at once, with no wait: what a handler or the pass has just drawn is shown now
// (a view before its pause, a crop frame), or the frame follows a wait of the caller's own.
void frame_now(Viewer& v);
