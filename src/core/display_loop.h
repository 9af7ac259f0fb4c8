#pragma once
// The display loop: after start-up it owns control until the exit request. Each pass decides
// which picture comes next, opens it, applies rotation and crop, computes the sizes, builds the
// view (strip or single picture) and hands over to the scroll engine.
struct Viewer;

// Never returns: the program ends through the exit at the top of a pass.
[[noreturn]] void display_loop(Viewer& v);

// One pass (for tests and benchmarks). The first pass of a run also rebuilds the canvases.
void display_pass(Viewer& v);
