#pragma once
// Timed pauses that keep the window alive: whole frame periods, one event pump per period.
struct Viewer;

// Pauses for the largest whole number of frame periods strictly below `seconds`, pumping events
// once per period; returns right after the first pump that leaves outofimagescroll = 1.
void sleeploop(Viewer& v, double seconds);
// The same without the early return.
void sleeploop2(Viewer& v, double seconds);
