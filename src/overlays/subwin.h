#pragma once
// The sub-window: the cached thumbnail of the picture under the middle of the view, drawn near
// the bottom-right corner of the picture canvas in a blue frame, with the crop rectangle in
// brown when that picture carries the crop. Every item of it has the tag "zentai", so clearing
// it is removing that tag; whoever redraws it clears it first.
#include "core/constants.h"  // subwindow_tag

struct Viewer;

// Draws the sub-window of the picture under the middle of the view (count1x; count1 stays),
// when its thumbnail is cached; otherwise draws nothing. The thumbnail item becomes label4 and
// takes the crop handlers; a crop frame drawn becomes area.
void create_subwin(Viewer& v);
