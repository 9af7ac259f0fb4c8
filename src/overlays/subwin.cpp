/*
 * Draws the cached thumbnail and the frames around it as canvas items that share one tag.
 */
#include "overlays/subwin.h"

#include "core/strip_position.h"
#include "core/viewer.h"
#include "overlays/crop.h"
#include "overlays/thumbnail.h"

namespace {

const QColor frame_colour{"blue"};
constexpr int frame_width_px = 3;

}  // namespace

void create_subwin(Viewer& v) {
    find_current_count1(v, 2);
    const ThumbnailCacheRow* row = cached_thumbnail(v, v.count1x);
    if (!row || !v.canvas) return;
    const QStringList tags{QString::fromUtf8(subwindow_tag)};
    v.label4 = v.canvas->create_image(row->left, row->top, row->drawable, tags);
    // The frame is drawn around the box the canvas reports for the thumbnail item, so it needs no
    // size of its own.
    if (const std::optional<QRectF> box = v.canvas->bbox(v.label4))
        v.canvas->create_rectangle(box->left(), box->top(), box->right(), box->bottom(),
                                   frame_colour, frame_width_px, std::nullopt, tags);
    bindRisaizu(v);
    if (v.area_count1 == v.count1x) draw_crop_frame(v);
}
