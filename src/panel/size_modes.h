#pragma once
// Size modes and shuffle. The panel labels " 1 " to " 4 ", the keys 1 to 4 and the mode values
// (SizeMode) are numbered differently: label/key 1 sets mode 4 (size_whole), 2 sets 1, 3 sets 2,
// 4 sets 3. The handler's digit is the mode value, not the label.
struct Viewer;

// Button handlers: set mode N (size_natural, size_halfway, size_canvas_width, size_whole) and
// show the current picture afresh in that size.
void mode1(Viewer& v);
void mode2(Viewer& v);
void mode3(Viewer& v);
void mode4(Viewer& v);

// Key handler of the digit keys (mode1_2 to mode4_2 in one, the key table gives the mode): sets
// `mode` as its button does, refreshing the size-mode buttons only while the panel is shown.
void mode_2(Viewer& v, int mode);

// The SHUFFLE button: switches between list order and a fresh random order, keeping count1.
void randomize(Viewer& v);
