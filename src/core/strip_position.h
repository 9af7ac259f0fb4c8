#pragma once
// Which picture lies under the middle of the view.
struct Viewer;

// The position of the picture under the middle of the view, into count1x; with `make_current`
// = 1 it also becomes count1.
void find_current_count1(Viewer& v, int make_current);
