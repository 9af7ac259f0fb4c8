#include "panel/controls.h"

#include "core/constants.h"
#include "core/frame_schedule.h"
#include "core/picture_positions.h"
#include "core/strip_position.h"
#include "core/view_restart.h"
#include "core/viewer.h"
#include "panel/panel_refresh.h"

namespace {

constexpr int fastest_step = 3;  // pixels per frame, either direction

// A button press always shows its new state; a key press only on a shown panel, because
// showing the panel rebuilds every button from the state anyway.
enum class Refresh { always, if_panel_shown };

void refresh(Viewer& v, PanelWidget widget, Refresh when) {
    if (when == Refresh::always || v.display == 1) refresh_widget(v, widget);
}

void end_stop(Viewer& v, Refresh when) {
    if (v.still_mode != 1) return;
    v.still_mode = 0;
    v.incr = v.pre_incr;
    refresh(v, PanelWidget::buttonws, when);
}

// Only the end a step moves towards is limited: the wheel can leave incr beyond the fastest
// step for one frame, and a step then must not snap it back from the other side.
void scroll_down_step(Viewer& v, Refresh when) {
    end_stop(v, when);
    v.incr -= 1;
    if (v.incr == 0) v.incr = -1;
    if (v.incr < -fastest_step) v.incr = -fastest_step;
}

void scroll_up_step(Viewer& v, Refresh when) {
    end_stop(v, when);
    v.incr += 1;
    if (v.incr == 0) v.incr = 1;
    if (v.incr > fastest_step) v.incr = fastest_step;
}

void toggle_stop(Viewer& v, Refresh when) {
    if (v.still_mode == 0) {
        v.still_mode = 1;
        v.pre_incr = v.incr;
        v.incr = 0;
    } else {
        v.still_mode = 0;
        v.incr = v.pre_incr;
    }
    refresh(v, PanelWidget::buttonws, when);
}

void toggle_fast(Viewer& v, Refresh when) {
    if (v.toggletime == 0) {
        v.toggletime = 1;
    } else {
        v.toggletime = 0;
        // Frames are paced from now on: the schedule that fell behind during the fast run
        // would otherwise make the scroll race until it caught up.
        restart_schedule(v);
    }
    refresh(v, PanelWidget::buttona, when);
}

void toggle_seq(Viewer& v, Refresh when) {
    v.renzokumode = v.renzokumode == 1 ? 0 : 1;
    refresh(v, PanelWidget::buttonwa, when);
}

void toggle_subwindow(Viewer& v, Refresh when) {
    if (v.zentai_mode == 0) {
        v.zentai_mode = 1;
    } else {
        v.zentai_mode = 0;
        if (v.canvas) v.canvas->remove(QString::fromUtf8(subwindow_tag));
    }
    refresh(v, PanelWidget::buttonwz, when);
    v.zentai_show = 1;
}

// In SEQ mode the step counts from the picture under the middle of the view, not from the
// newest one of the strip, and the display loop starts a new strip with the result.
void seq_hand_over(Viewer& v, int step) {
    v.disablegonextpicture = 1;
    find_current_count1(v, 1);
    restart_view_at(v, wrapped(v.count1 + step, v.count));
}

// Outside SEQ mode the display loop first steps count1 one picture in the scroll direction
// and then walks back by go-back; count1 is set here so that the two together land on the
// previous picture. A hand-over already pending has had no loop step yet, hence one less.
void non_seq_back(Viewer& v) {
    if (v.outofimagescroll == 1) {
        v.count1 = back_by(v.count1, 1, v.count);
    } else if (v.incr <= 0) {
        v.count1 = back_by(v.count1, 2, v.count);
    }
}

void go_next(Viewer& v) {
    v.outofimagescroll = 1;
    v.gonextcommand = 1;
    if (v.renzokumode == 1) seq_hand_over(v, +1);
}

void go_back(Viewer& v) {
    v.gobackcommand = 1;
    if (v.renzokumode == 0) {
        non_seq_back(v);
    } else {
        seq_hand_over(v, -1);
    }
    v.outofimagescroll = 1;
}

}  // namespace

void next(Viewer& v) { go_next(v); }
void back(Viewer& v) { go_back(v); }
void scrolldown(Viewer& v) { scroll_down_step(v, Refresh::always); }
void scrollup(Viewer& v) { scroll_up_step(v, Refresh::always); }
void sbutton(Viewer& v) { toggle_stop(v, Refresh::always); }
void fastscroll(Viewer& v) { toggle_fast(v, Refresh::always); }
void renzokubutton(Viewer& v) { toggle_seq(v, Refresh::always); }
void zbutton(Viewer& v) { toggle_subwindow(v, Refresh::always); }

void next2(Viewer& v) { go_next(v); }
void back2(Viewer& v) { go_back(v); }
void scrolldown2(Viewer& v) { scroll_down_step(v, Refresh::if_panel_shown); }
void scrollup2(Viewer& v) { scroll_up_step(v, Refresh::if_panel_shown); }
void sbutton2(Viewer& v) { toggle_stop(v, Refresh::if_panel_shown); }
void fastscroll2(Viewer& v) { toggle_fast(v, Refresh::if_panel_shown); }
void renzokubutton2(Viewer& v) { toggle_seq(v, Refresh::if_panel_shown); }
void zbutton2(Viewer& v) { toggle_subwindow(v, Refresh::if_panel_shown); }
