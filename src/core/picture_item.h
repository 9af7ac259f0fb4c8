#pragma once
// The picture item: the one canvas item (tag "picture") that shows a picture, always beneath
// the panel, the sub-window and the boxes.
#include "core/constants.h"
#include "core/strip_image.h"
#include "imaging/picture.h"
#include "platform/canvas.h"

struct Viewer;

// The toolkit form of a picture.
platform::Drawable make_drawable(const imaging::Picture& picture);

// Shows `picture` with its top-left corner at (x, y) as the new picture item: it becomes can1
// and image_data (none for a banded picture, which is painted from its rows), lies beneath
// every other item, and a left press on it calls the panel toggle (callback) unless `clickable`
// is false. The previous picture item is removed, so only the newest one shows a picture. A
// strip of several pictures is one item painted from each picture's own pixels, a banded one
// from its rows; image_data is then empty, the item holding what it paints from.
void show_picture_item(Viewer& v, const StripImage& picture, double x, double y,
                       bool clickable = true);
