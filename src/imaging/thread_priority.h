#pragma once
// Work made ahead of the frames runs below them: on a machine with few cores the display thread
// must win. On Linux a thread is a task with a niceness of its own, which the threads it starts
// inherit; the work ahead is lowered by one step from the thread that starts it, so that a viewer
// started under nice still runs it below its frames (and never above them).
namespace imaging {

// Niceness steps of the work ahead below the thread that starts it.
inline constexpr int ahead_niceness_steps = 10;
inline constexpr int lowest_niceness = 19;

// Lowers the calling thread ahead_niceness_steps below the niceness it has (the one of the
// thread that started it, when called first thing), never past lowest_niceness.
void run_below_the_frames();

// The calling thread's niceness.
int own_niceness();

}  // namespace imaging
