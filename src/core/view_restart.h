#pragma once
// A handler that changes what picture is shown, or how, hands the picture to the display loop to
// show afresh: it never builds the view itself (the loop's flags are in core/viewer_state.h).
struct Viewer;

// Makes `position` count1 and has the display loop show it afresh: the running scroll and any
// pause return at once (outofimagescroll), the next pass takes count1 as it stands instead of
// stepping it (count1disable) and shows the picture from its start in the scroll direction, in
// SEQ mode as the first picture of a new strip (renzokuinit).
void restart_view_at(Viewer& v, int position);
// The same for the picture in view: in SEQ mode the one under the middle of the view (it becomes
// count1 and count1x, find_current_count1), outside SEQ mode count1.
void restart_view_at_picture_in_view(Viewer& v);
