#pragma once
// Turning the current picture by quarter turns clockwise. The turn is not written into the
// file: it is a count of quarter turns (rotatecount) for one position of the picture list
// (rotatecount1), applied by the display pass whenever it opens the picture at that position,
// before any crop. Only one position is turned at a time.
struct Viewer;

// The Rotate command: one more quarter turn for the picture under the middle of the view (the
// fourth brings it back upright; another picture starts at one), the crop dropped, and a fresh
// strip started with that picture.
void rotateimage(Viewer& v);
