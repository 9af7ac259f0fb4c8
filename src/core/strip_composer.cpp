#include "core/strip_composer.h"

#include <algorithm>

#include "core/frame_schedule.h"
#include "core/picture_item.h"
#include "core/scroll_engine.h"
#include "core/viewer.h"

namespace {

// Offset that centres a picture of `size` in `room`.
int centred(int room, int size) { return static_cast<int>((room - size) / 2.0); }

// A one-picture strip: the picture centred in at least a canvas, the rest black.
StripImage new_strip_image(const imaging::Picture& picture, int cw, int ch) {
    const int w = picture.width(), h = picture.height();
    if (w >= cw && h >= ch) return picture;  // nothing to centre it in
    return StripImage(picture).placed_in(std::max(w, cw), std::max(h, ch),
                                         w < cw ? centred(cw, w) : 0, h < ch ? centred(ch, h) : 0);
}

// A one-picture strip brought to the canvas width before something is joined to it (it may be
// a strip of another width or a single picture of a non-SEQ pass).
StripImage widened(const StripImage& old, int cw) {
    if (old.width() == cw) return old;
    return old.placed_in(cw, old.height(), old.width() < cw ? centred(cw, old.width()) : 0, 0);
}

// The band of the old strip that stays on the screen. Travelling down it is the bottom
// `newest_height` rows; travelling up it is the top `newest_height` rows, or, when the direction
// has just turned up, the band above the old join (the kept part of the last build).
StripImage kept_part(const Strip& old, const StripImage& old_image, StripCourse course) {
    if (old.newest_height == 0) return old_image;
    const int h = old_image.height();
    if (course.step <= 0) {
        const int rows = std::min(old.newest_height, h);
        return old_image.band(h - rows, rows);
    }
    if (course.old_step > 0) return old_image.band(0, std::min(old.newest_height, h));
    if (old.kept_band.empty()) return old_image;  // no band above a join to keep
    return old_image.band(0, std::min(old.kept_band.height(), h));
}

}  // namespace

Strip build_strip(const Strip& old, const imaging::Picture& picture, StripCourse course, int cw,
                  int ch) {
    Strip s = old;
    if (course.new_strip) {
        s.image = new_strip_image(picture, cw, ch);
        s.newest_height = 0;
        s.pictures = 1;
        s.view_top = course.step <= 0 ? 0 : s.image.height() - ch;
        return s;
    }

    const StripImage old_image = old.newest_height == 0 ? widened(old.image, cw) : old.image;
    StripImage kept = kept_part(old, old_image, course);

    const int slot = std::max(picture.height(), ch);
    const int kept_height = kept.height();
    const int slot_top = course.step <= 0 ? kept_height : 0;
    const int kept_top = course.step <= 0 ? 0 : slot;

    // The kept part at the left edge with its own width (cut at the right edge when wider),
    // the picture centred in its slot.
    const int picture_top = slot_top + (picture.height() < ch ? centred(ch, picture.height()) : 0);
    std::vector<PlacedPicture> placed =
        kept.placed_in(cw, slot + kept_height, 0, kept_top).pictures();
    const QPoint at(centred(cw, picture.width()), picture_top);
    placed.push_back({picture, at, QRect(at, QSize(picture.width(), picture.height()))});

    s.image = StripImage(cw, slot + kept_height, std::move(placed));
    s.join_row = course.step <= 0 ? kept_height : slot;
    s.newest_height = slot;
    s.pictures = 2;
    s.kept_band = std::move(kept);
    // The view starts on the rows of the kept part that the old view showed last.
    s.view_top = course.step <= 0 ? kept_height - ch : slot;
    return s;
}

bool compose_strip(Viewer& v) {
    std::optional<imaging::Picture> resized = v.gazou[1].resized(v.xsize, v.ysize);
    if (!resized) return false;
    v.resized_img1 = std::move(*resized);
    Strip old;
    old.image = std::move(v.img2);
    old.newest_height = v.border;
    old.pictures = v.pic_in_img2;
    old.join_row = v.img2_border;
    old.kept_band = std::move(v.previous_img1);
    old.view_top = v.crop_height;
    const StripCourse course{v.incr, v.previous_incr, v.renzokuinit == 1};
    Strip s = build_strip(old, v.resized_img1, course, v.canvas_width, v.canvas_height);
    old = Strip();

    v.img2 = std::move(s.image);
    v.border = s.newest_height;
    v.pic_in_img2 = s.pictures;
    v.img2_border = s.join_row;
    v.previous_img1 = std::move(s.kept_band);
    v.crop_height = s.view_top;

    show_picture_item(v, v.img2, 0, 0);
    v.canvas->move(v.can1, 0, -v.crop_height);

    v.previous_incr = v.incr;
    // A strip that continues the last one goes on in its frame schedule: restarting it with a
    // full period from now would hold the picture still for a frame at every join.
    if (course.new_strip) {
        v.initscroll = 0;
    } else {
        continue_schedule(v);
    }
    v.renzokuinit = 0;
    if (v.zentai_mode == 1) v.ops.bindRisaizu();
    v.in_image_scroll = 1;
    image_scroll(v);
    v.in_image_scroll = 0;
    return true;
}
