#pragma once
// The small picture of what was just written, shown over the middle of the picture canvas until
// the flow's last box is clicked (tag "savedimage").
#include <QSize>

#include "imaging/picture.h"

struct Viewer;

inline constexpr int preview_width = 150;       // pixels
inline constexpr int preview_max_height = 200;  // pixels
inline constexpr int preview_border = 3;        // pixels of pink around it

// The preview's size for a picture of width x height: 150 wide, or 200 high when it would be
// higher than that; a side that comes out below one pixel is one pixel.
QSize preview_size(int width, int height);
// A preview that can't be made is left out: the file has been written all the same.
void show_preview(Viewer& v, const imaging::Picture& written);
