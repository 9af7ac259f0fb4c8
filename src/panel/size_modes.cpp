#include "panel/size_modes.h"

#include "core/view_restart.h"
#include "core/viewer.h"
#include "panel/panel_refresh.h"

namespace {

// The picture in view is shown again in the new size from its start; in SEQ mode that is the
// picture under the middle of the view, as the first of a new strip.
void choose_mode(Viewer& v, int mode, bool refresh_buttons) {
    v.mode = mode;
    restart_view_at_picture_in_view(v);
    if (refresh_buttons) refresh_group(v, RefreshGroup::size_modes);
}

void choose_mode_by_button(Viewer& v, int mode) { choose_mode(v, mode, true); }

}  // namespace

void mode1(Viewer& v) { choose_mode_by_button(v, size_natural); }
void mode2(Viewer& v) { choose_mode_by_button(v, size_halfway); }
void mode3(Viewer& v) { choose_mode_by_button(v, size_canvas_width); }
void mode4(Viewer& v) { choose_mode_by_button(v, size_whole); }

// A hidden panel shows the pink button when it is next shown, since showing rebuilds it.
void mode_2(Viewer& v, int mode) { choose_mode(v, mode, v.display == 1); }

void randomize(Viewer& v) {
    if (v.randomorder == 0) {
        v.ops.shuffle();
        v.randomorder = 1;
    } else {
        // The shuffled order is kept: only the order that positions index changes.
        v.randomorder = 0;
    }
    // count1 stays: the display loop steps on from the same index in the other order.
    v.outofimagescroll = 1;
    refresh_widget(v, PanelWidget::button9);
}
