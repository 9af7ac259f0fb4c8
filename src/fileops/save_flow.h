#pragma once
// "Save": the picture under the view, turned and cut as shown, written at full size into the
// save folder under a name that replaces no file there.
struct Viewer;

// The scroll stands (incr = 0) while the flow runs and gets its speed of before back at every
// ending; a speed changed meanwhile is undone. A save started during one of its waits runs
// inside it: both share stall, so the click that ends the inner flow's last wait ends the outer
// wait too.
void write_image(Viewer& v);
