#include "core/display_loop.h"

#include <cstdlib>

#include "core/constants.h"
#include "core/pass_step.h"
#include "core/picture_positions.h"
#include "core/single_display.h"
#include "core/sizing.h"
#include "core/strip_composer.h"
#include "core/viewer.h"
#include "core/window_resize.h"

// The numbers in the comments count the steps of a pass in the order they run, from 1 (the
// canvas rebuild) to 21 (the final clamps).

namespace {

// Opens count1, or the first picture from it in that direction that opens (the opener's skip).
void open_walking(Viewer& v, bool forward) {
    if (forward) {
        v.ops.gonextimage();
    } else {
        v.ops.gopreviousimage();
    }
}

// `places` places on from count1, opening the picture at each.
void walk(Viewer& v, int places, bool forward) {
    for (int i = 0; i < places && !v.opening_interrupted; ++i) {
        v.count1 = neighbour_in_travel(v.count1, v.count, forward);
        open_walking(v, forward);
    }
}

// Step 3: one step in the direction of travel, or the double step asked for (see pass_step.h).
void step_count1(Viewer& v) {
    const PassStep step = step_of_pass(v, v.count1, v.count);
    v.count1 = step.count1;
    if (step.gonext2 != 0) v.gonext2 = step.gonext2;
    if (step.single_step_taken) v.Risaizumode3 = 0;
}

// Step 5, the double step after a turn of direction in SEQ mode: the neighbour in the new
// direction is already on the screen, so the picture two steps away is opened (each skipping
// the files that don't open in that direction). Not after a jump by the slider.
void double_step(Viewer& v) {
    if (v.scalecommand != 0) return;
    if (v.gonext2 == 2 || v.gonext2 == -2) {
        walk(v, 2, v.gonext2 > 0);
        v.gonext2 = 0;
    }
}

// The places a go command's walk takes from the last view's picture `past` to `now`, where the
// pass's stepping put count1: their distance, except across the end of the list, which the walk
// wraps round (forward, from count to 1 is one place, to 2 two, and from count - 1 to 1 two).
// Going back is going forward on the list read from its end.
int go_walk_places(int past, int now, int count, bool forward) {
    if (!forward) return go_walk_places(count + 1 - past, count + 1 - now, count, true);
    if (past == count && now == 1) return 1;
    if (past == count && now == 2) return 2;
    if (past == count - 1 && now == 1) return 2;
    return std::abs(now - past);
}

// Steps 6 and 7: the picture a go-next (forward) or go-back asked for, counted from the last
// view: that view's picture again when the stepping has not moved, else one or two places on.
void reconcile_go(Viewer& v, bool forward) {
    const int places = go_walk_places(v.past_count1, v.count1, v.count, forward);
    if (places > 2) return;
    v.count1 = v.past_count1;
    if (places == 0) {
        open_walking(v, forward);
    } else {
        walk(v, places, forward);
    }
}

bool direction_changed_since_build(const Viewer& v) {
    return (v.incr > 0 && v.previous_incr <= 0) || (v.incr <= 0 && v.previous_incr > 0);
}

// Steps 9 to 11, once img0 holds the picture of the new view: the read-folder button after a
// new folder, the flags of the pass consumed, the position slider and counter.
void after_opening(Viewer& v) {
    // 9. New read folder.
    if (v.folder_renewed == 1) {
        v.folder_renewed = 0;
        v.ops.w6button();
    }
    // 10. The flags of this pass are consumed.
    v.scalecommand = 0;
    v.disablegonextpicture = 0;
    v.gobackcommand = 0;
    v.gonextcommand = 0;
    v.past_count1 = v.count1;
    v.outofimagescroll = 0;
    if (v.probes.on_view_opened) v.probes.on_view_opened();

    // 11. Panel position.
    v.ops.scbutton();
    v.ops.renewbuttoncount1();
}

// Steps 12 to 20 on img0. false when its pixels can't be had (its file has changed or gone
// since it was opened): then nothing of this picture has been drawn.
bool build_view(Viewer& v) {
    // 12. Rotation.
    if (v.rotatecount1 == v.count1 && v.rotatecount >= 1 && v.rotatecount <= 3) {
        std::optional<imaging::Picture> turned = v.img0.turned(v.rotatecount);
        if (!turned) return false;
        v.img0 = std::move(*turned);
        v.renzokuinit = 1;
        v.count1disable = 0;
    }
    // 13. Crop. Its flags are consumed even when the cut fails: the box belongs to this picture.
    const bool keep_thumbnail = v.Risaizumode4 == 1 && direction_changed_since_build(v);
    v.Risaizumode4 = 0;
    imaging::Picture uncropped;
    if (v.Risaizumode == 0 && v.area_count1 == v.count1) {
        uncropped = v.img0;
        std::optional<imaging::Picture> cropped = v.img0.cut(v.rx0, v.ry0, v.rx1, v.ry1);
        v.Risaizumode2 = 1;
        if (!cropped) return false;
        v.img0 = std::move(*cropped);
    }
    if (v.Risaizumode == 1) {
        v.ops.map_crop();
        uncropped = v.img0;
        std::optional<imaging::Picture> cropped = v.img0.cut(v.rx0, v.ry0, v.rx1, v.ry1);
        v.Risaizumode = 0;
        v.renzokuinit = 1;
        v.Risaizumode2 = 1;
        v.Risaizumode3 = 1;
        if (!cropped) return false;
        v.img0 = std::move(*cropped);
    }
    // 14. Working copy; 15. fitted picture.
    v.gazou[1] = v.img0;
    if (!compute_fitted(v)) return false;
    // 16. Thumbnail.
    if (!keep_thumbnail) {
        // A mark left by a pass that kept its thumbnail belongs to the picture of that pass:
        // one not cut in this pass is its own source.
        const bool from_uncropped = v.Risaizumode2 == 1 && !uncropped.empty();
        if (v.ops.make_thumbnail) v.ops.make_thumbnail(from_uncropped ? uncropped : v.gazou[1]);
        v.Risaizumode2 = 0;
    }
    // 17. Sub-window clearing: a continuing strip keeps it until the engine redraws it.
    if (v.zentai_mode == 0 || v.renzokumode == 0 || v.renzokuinit == 1)
        v.canvas->remove(QString::fromUtf8(subwindow_tag));
    // 18. The middle of the view starts in the upper picture of a joined strip when travelling
    // down, in the lower one when travelling up. 19. Display size of the size modes other than
    // size_whole (step 15 did that one).
    v.prev_top1bot0 = v.incr > 0 ? 0 : 1;
    compute_display_size(v);
    // 20. Build and scroll.
    return v.renzokumode == 1 ? compose_strip(v) : single_picture_display(v);
}

}  // namespace

void display_pass(Viewer& v) {
    // 1. Canvas rebuild, once the window's size has come to rest.
    settle_window_size(v);
    if (v.first_pass || v.fromreel == 1) {
        v.first_pass = false;
        v.ops.display_reel();
        if (v.display == 1) v.ops.callback4();
        v.fromreel = 0;
    }
    // 2. Exit: the quit handler has written the settings already.
    v.emergencyquit = 0;
    if (v.getoutofprogram == 1) end_program(v, 0);

    // 3 to 8: which picture, and open it. A handler that ends the pass while its picture is
    // being prepared ends it here, before anything of a new view is done; the next pass acts
    // on its flags as after a scroll.
    v.opening_interrupted = false;
    step_count1(v);
    v.count1disable = 0;
    if (v.zentai_mode == 1) v.zentai_show = 1;
    double_step(v);
    if (!v.opening_interrupted && v.gonextcommand == 1) reconcile_go(v, true);
    if (!v.opening_interrupted && v.gobackcommand == 1) reconcile_go(v, false);
    if (!v.opening_interrupted && (v.disablegonextpicture == 0 || v.scalecommand == 1))
        v.ops.gonextpicture();
    if (v.opening_interrupted) return;
    after_opening(v);
    // No picture was ever opened (the very first opening travelled backward from position 0):
    // there is nothing to build; the next pass steps on from here.
    if (v.img0.empty()) return;

    // 12 to 20. A picture that opened but whose file has changed or gone by the time its pixels
    // are needed is skipped in the direction of travel like a file that doesn't open. Each
    // entry is tried once at most, so that a folder rewritten under the viewer can't hold the
    // pass here.
    for (int skipped = 0; !build_view(v); ++skipped) {
        if (skipped == v.count) break;
        v.count1 = neighbour_in_travel(v.count1, v.count, v.incr <= 0);
        v.ops.gonextpicture();
        if (v.opening_interrupted) return;
        after_opening(v);
    }
    // 21. Final clamps.
    if (v.count1 > v.count && v.renzokumode == 1 && v.incr <= 0 && v.count1disable == 0)
        v.count1 = 1;
    if (v.count1 == 0 && v.count == 0) v.ops.go_exception();
}

void display_loop(Viewer& v) {
    for (;;) display_pass(v);
}
