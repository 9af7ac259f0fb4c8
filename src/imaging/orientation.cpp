/*
 * Makes decoded pixels upright through a table of mirror and turn steps indexed by orientation;
 * the value must be 1 to 8, which exif_orientation ensures and upright doesn't check.
 */
#include "imaging/orientation.h"

#include "imaging/vips_pixels.h"

namespace imaging {

namespace {

constexpr int first_orientation = 1;
constexpr int last_orientation = 8;
constexpr int first_transposing = 5;

// Each orientation as a mirror left to right (first), then clockwise quarter turns.
struct Steps {
    bool mirrored;
    int quarter_turns;
};
// Orientation 5 moves (x, y) to (w - 1 - x, y), then by three turns to (y, x).
constexpr Steps steps_of[last_orientation + 1] = {
    {false, 0},                                      // unused
    {false, 0}, {true, 0},  {false, 2}, {true, 2},   // 1 to 4
    {true, 3},  {false, 1}, {true, 1},  {false, 3},  // 5 to 8
};

}  // namespace

int exif_orientation(const vips::VImage& image) {
    // get_int throws when the field is missing, so its presence is tested first.
    if (image.get_typeof(VIPS_META_ORIENTATION) == 0) return first_orientation;
    const int value = image.get_int(VIPS_META_ORIENTATION);
    return value >= first_orientation && value <= last_orientation ? value : first_orientation;
}

QSize upright_size(QSize stored, int orientation) {
    return orientation >= first_transposing ? stored.transposed() : stored;
}

Picture upright(const Picture& decoded, int orientation) {
    const Steps steps = steps_of[orientation];
    Picture picture = decoded;
    // The mirror must precede the turns: swapped, orientation 5 would come out as 7.
    if (steps.mirrored) picture = picture_from_vips(vips_view(decoded).fliphor());
    if (steps.quarter_turns == 0) return picture;
    std::optional<Picture> turned = picture.turned(steps.quarter_turns);
    if (!turned) throw std::bad_alloc();
    return *turned;
}

}  // namespace imaging
