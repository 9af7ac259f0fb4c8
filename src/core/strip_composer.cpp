#include "core/strip_composer.h"

#include <algorithm>

#include "core/picture_item.h"
#include "core/scroll_engine.h"
#include "core/viewer.h"

namespace {

// Offset that centres a picture of `size` in `room`.
int centred(int room, int size) { return static_cast<int>((room - size) / 2.0); }

// A one-picture strip: the picture centred in at least a canvas, the rest black.
std::optional<imaging::Picture> new_strip_image(const imaging::Picture& picture, int cw, int ch) {
    const int w = picture.width(), h = picture.height();
    if (w >= cw && h >= ch) return picture;  // nothing to centre it in
    imaging::Picture strip = imaging::Picture::black(std::max(w, cw), std::max(h, ch));
    if (!strip.paste(picture, w < cw ? centred(cw, w) : 0, h < ch ? centred(ch, h) : 0))
        return std::nullopt;
    return strip;
}

// A one-picture strip brought to the canvas width before something is joined to it (it may be
// a strip of another width or a single picture of a non-SEQ pass).
std::optional<imaging::Picture> widened(const imaging::Picture& old, int cw) {
    if (old.width() == cw) return old;
    imaging::Picture strip = imaging::Picture::black(cw, old.height());
    if (!strip.paste(old, old.width() < cw ? centred(cw, old.width()) : 0, 0)) return std::nullopt;
    return strip;
}

// The band of the old strip that stays on the screen. Travelling down it is the bottom
// `border` rows; travelling up it is the top `border` rows, or, when the direction has just
// turned up, the band above the old join (the kept part of the last build).
std::optional<imaging::Picture> kept_part(const Strip& old, const imaging::Picture& old_image,
                                          StripCourse course) {
    if (old.border == 0) return old_image;
    const int h = old_image.height(), w = old_image.width();
    if (course.incr <= 0) {
        const int rows = std::min(old.border, h);
        return old_image.cut(0, h - rows, w, h);
    }
    if (course.previous_incr > 0) return old_image.cut(0, 0, w, std::min(old.border, h));
    if (old.previous_img1.empty()) return old_image;  // no band above a join to keep
    return old_image.cut(0, 0, w, std::min(old.previous_img1.height(), h));
}

}  // namespace

std::optional<Strip> build_strip(const Strip& old, const imaging::Picture& picture,
                                 StripCourse course, int cw, int ch) {
    Strip s = old;
    if (course.new_strip) {
        std::optional<imaging::Picture> image = new_strip_image(picture, cw, ch);
        if (!image) return std::nullopt;
        s.img2 = std::move(*image);
        s.border = 0;
        s.pic_in_img2 = 1;
        s.crop_height = course.incr <= 0 ? 0 : s.img2.height() - ch;
        return s;
    }

    const std::optional<imaging::Picture> old_image =
        old.border == 0 ? widened(old.img2, cw) : old.img2;
    if (!old_image) return std::nullopt;
    std::optional<imaging::Picture> kept = kept_part(old, *old_image, course);
    if (!kept) return std::nullopt;

    const int slot = std::max(picture.height(), ch);
    const int kept_height = kept->height();
    const int slot_top = course.incr <= 0 ? kept_height : 0;
    const int kept_top = course.incr <= 0 ? 0 : slot;

    imaging::Picture strip = imaging::Picture::black(cw, slot + kept_height);
    const int picture_top =
        slot_top + (picture.height() < ch ? centred(ch, picture.height()) : 0);
    if (!strip.paste(*kept, 0, kept_top) ||
        !strip.paste(picture, centred(cw, picture.width()), picture_top))
        return std::nullopt;

    s.img2 = std::move(strip);
    s.img2_border = course.incr <= 0 ? kept_height : slot;
    s.border = slot;
    s.pic_in_img2 = 2;
    s.previous_img1 = std::move(*kept);
    // The view starts on the rows of the kept part that the old view showed last.
    s.crop_height = course.incr <= 0 ? kept_height - ch : slot;
    return s;
}

bool compose_strip(Viewer& v) {
    std::optional<imaging::Picture> resized = v.gazou[1].resized(v.xsize, v.ysize);
    if (!resized) return false;
    v.resized_img1 = std::move(*resized);
    Strip old;
    old.img2 = std::move(v.img2);
    old.border = v.border;
    old.pic_in_img2 = v.pic_in_img2;
    old.img2_border = v.img2_border;
    old.previous_img1 = std::move(v.previous_img1);
    old.crop_height = v.crop_height;
    const StripCourse course{v.incr, v.previous_incr, v.renzokuinit == 1};
    std::optional<Strip> s = build_strip(old, v.resized_img1, course, v.canvas_width, v.canvas_height);
    if (!s) {
        v.img2 = std::move(old.img2);
        v.previous_img1 = std::move(old.previous_img1);
        return false;
    }
    old = Strip();

    v.img2 = std::move(s->img2);
    v.border = s->border;
    v.pic_in_img2 = s->pic_in_img2;
    v.img2_border = s->img2_border;
    v.previous_img1 = std::move(s->previous_img1);
    v.crop_height = s->crop_height;

    show_picture_item(v, v.img2, 0, 0);
    v.canvas->move(v.can1, 0, -v.crop_height);

    v.previous_incr = v.incr;
    v.renzokuinit = 0;
    v.initscroll = 0;
    if (v.zentai_mode == 1) v.ops.bindRisaizu();
    v.in_image_scroll = 1;
    image_scroll(v);
    v.in_image_scroll = 0;
    return true;
}
