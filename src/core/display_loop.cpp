#include "core/display_loop.h"

#include <cstdlib>

#include "core/single_display.h"
#include "core/sizing.h"
#include "core/strip_composer.h"
#include "core/viewer.h"
#include "core/window_resize.h"

namespace {

constexpr const char* subwindow_tag = "zentai";

int wrap_up(const Viewer& v, int position) { return position > v.count ? 1 : position; }
int wrap_down(const Viewer& v, int position) { return position < 1 ? v.count : position; }

// Step 3: one step in the direction of travel; in SEQ mode a turn of direction is left to the
// double step, because the neighbour in the new direction is already on the screen.
void step_count1(Viewer& v) {
    if (v.count1disable == 1) return;
    if (v.renzokumode == 1) {
        if (v.incr > 0) {
            if (v.previous_incr <= 0 && v.Risaizumode3 == 0) {
                v.gonext2 = -2;
            } else {
                v.count1 -= 1;
                v.Risaizumode3 = 0;
            }
            if (v.count1 < 1) v.count1 = v.count;
        } else {
            if (v.previous_incr > 0 && v.Risaizumode3 == 0) {
                v.gonext2 = 2;
            } else {
                v.count1 += 1;
                v.Risaizumode3 = 0;
            }
            if (v.count1 > v.count) v.count1 = 1;
        }
    } else if (v.scalecommand == 0) {
        v.count1 = v.incr <= 0 ? wrap_up(v, v.count1 + 1) : wrap_down(v, v.count1 - 1);
    }
}

// Step 5.
void double_step(Viewer& v) {
    if (v.scalecommand != 0) return;
    if (v.gonext2 == 2) {
        for (int i = 0; i < 2; ++i) {
            v.count1 = wrap_up(v, v.count1 + 1);
            v.ops.gonextimage();
        }
        v.gonext2 = 0;
    } else if (v.gonext2 == -2) {
        for (int i = 0; i < 2; ++i) {
            v.count1 = wrap_down(v, v.count1 - 1);
            v.ops.gopreviousimage();
        }
        v.gonext2 = 0;
    }
}

// Steps 6 and 7: the picture a go-next or go-back asked for, counted from the last view.
void reconcile_go_next(Viewer& v) {
    int n = std::abs(v.count1 - v.past_count1);
    if (v.past_count1 == v.count && v.count1 == 1) {
        n = 1;
    } else if (v.past_count1 == v.count && v.count1 == 2) {
        n = 2;
    } else if (v.past_count1 == v.count - 1 && v.count1 == 1) {
        n = 2;
    }
    if (n == 0) {
        v.count1 = v.past_count1;
        v.ops.gonextimage();
    } else if (n == 1 || n == 2) {
        v.count1 = v.past_count1;
        for (int i = 0; i < n; ++i) {
            v.count1 = wrap_up(v, v.count1 + 1);
            v.ops.gonextimage();
        }
    }
}

void reconcile_go_back(Viewer& v) {
    int n = std::abs(v.count1 - v.past_count1);
    if (v.past_count1 == 1 && v.count1 == v.count) {
        n = 1;
    } else if (v.past_count1 == 1 && v.count1 == v.count - 1) {
        n = 2;
    } else if (v.past_count1 == 2 && v.count1 == v.count) {
        n = 2;
    }
    if (n == 0) {
        v.count1 = v.past_count1;
        v.ops.gopreviousimage();
    } else if (n == 1 || n == 2) {
        v.count1 = v.past_count1;
        for (int i = 0; i < n; ++i) {
            v.count1 = wrap_down(v, v.count1 - 1);
            v.ops.gopreviousimage();
        }
    }
}

bool direction_changed_since_build(const Viewer& v) {
    return (v.incr > 0 && v.previous_incr <= 0) || (v.incr <= 0 && v.previous_incr > 0);
}

// Steps 9 to 11, once img0 holds the picture of the new view.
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
        const bool from_uncropped = v.Risaizumode2 == 1;
        if (v.ops.make_thumbnail) v.ops.make_thumbnail(from_uncropped ? uncropped : v.gazou[1]);
        v.Risaizumode2 = 0;
    }
    // 17. Sub-window clearing: a continuing strip keeps it until the engine redraws it.
    if (v.zentai_mode == 0 || v.renzokumode == 0 || v.renzokuinit == 1)
        v.canvas->remove(QString::fromUtf8(subwindow_tag));
    // 18, 19.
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

    // 3 to 8: which picture, and open it.
    step_count1(v);
    v.count1disable = 0;
    if (v.zentai_mode == 1) v.zentai_show = 1;
    double_step(v);
    if (v.gonextcommand == 1) reconcile_go_next(v);
    if (v.gobackcommand == 1) reconcile_go_back(v);
    if (v.disablegonextpicture == 0 || v.scalecommand == 1) v.ops.gonextpicture();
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
        v.count1 = v.incr <= 0 ? wrap_up(v, v.count1 + 1) : wrap_down(v, v.count1 - 1);
        v.ops.gonextpicture();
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
