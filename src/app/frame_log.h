#pragma once
// For benchmarks of the real window (bench/run-window-cpu): when the environment variable
// ZELVANE_FRAME_LOG names a file, every frame (of every site of the frame schedule: the scroll,
// the pauses, the waits) writes a line to it: the clock's reading as the frame left its wait
// (seconds of the monotonic clock) and how many milliseconds that was past its slot. The lines
// are held in memory and written when the program ends, so that the log costs the frames no
// system call. Nothing is logged without the variable.
struct Viewer;

void log_frames_if_asked(Viewer& v);
