#pragma once
// Opening the picture at count1. Any kind of file may be listed and files may vanish while the
// viewer runs, so an entry that doesn't open is skipped silently in the direction of travel;
// when the whole list fails, the recovery (go_exception) brings another folder.
struct Viewer;

// Forward: positions rising, wrapping from count to 1.
void gonextimage(Viewer& v);
// Backward: positions falling, wrapping from 1 to count.
void gopreviousimage(Viewer& v);
// In the direction the view travels: forward while incr <= 0, backward while incr > 0.
void gonextpicture(Viewer& v);
// Has picture `position` prepared as the pass that opens it there asks for it, once the same
// position has been asked for `rest_seconds` without a change (PrepareAhead::prepare_soon): a
// command that will jump there (the slider while it is dragged) finds it prepared or under way.
void prepare_position_soon(Viewer& v, int position, double rest_seconds);
