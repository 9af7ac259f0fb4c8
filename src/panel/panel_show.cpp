/*
 * Shows, hides and rebuilds the panel's container with its widgets. A fresh show runs hide_panel,
 * new_container and dispbuttons in that order: the first clears v.frame, the second makes the
 * frame the widgets go into, and the last builds them and puts the frame on the canvas.
 */
#include "panel/panel_show.h"

#include <QFrame>

#include "core/viewer.h"
#include "panel/panel_table.h"
#include "panel/panel_widgets.h"

namespace {

constexpr int container_border_px = 2;

void hide_panel(Viewer& v) {
    if (v.canvas) v.canvas->remove(QString::fromLatin1(panel_tag));
    v.frame = nullptr;
}

void new_container(Viewer& v) {
    auto* frame = new QFrame(v.canvas);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(container_border_px);
    // The container is opaque: the picture must not show through between its widgets.
    frame->setAutoFillBackground(true);
    v.frame = frame;
    v.panel_made = true;
}

void show_new_panel(Viewer& v) {
    hide_panel(v);
    if (!v.canvas) return;
    new_container(v);
    dispbuttons(v);
}

bool container_on_canvas(const Viewer& v) {
    for (platform::ItemId item : v.canvas->find_withtag(QString::fromLatin1(panel_tag)))
        if (v.canvas->window_widget(item) == v.frame) return true;
    return false;
}

// q and the start-up show.
void toggle_panel_only(Viewer& v) {
    if (v.display == 1) {
        hide_panel(v);
        v.display = 0;
        return;
    }
    v.display = 1;
    show_new_panel(v);
}

}  // namespace

// Starting at (display, zentai_mode) = (0, 0), presses lead to (1, 1), then (0, 1), then back to
// (0, 0); from (1, 0) a press goes to (0, 0).
void callback(Viewer& v) {
    hide_panel(v);
    const int display = v.display;
    const int zentai_mode = v.zentai_mode;
    if (display == 0 && zentai_mode == 0) {
        // The state is set before the panel is built, because the widgets take their look from it.
        v.display = 1;
        v.zentai_mode = 1;
        v.zentai_show = 1;
        show_new_panel(v);
    } else if (display == 0) {
        v.zentai_mode = 0;
    } else if (zentai_mode == 0) {
        v.display = 0;
    } else {
        v.display = 0;
        v.zentai_show = 1;
    }
}

void callback1(Viewer& v) { toggle_panel_only(v); }
void callback2(Viewer& v) { toggle_panel_only(v); }

void callback4(Viewer& v) {
    if (v.display == 0) return;
    // The old container is dropped, not reused, because it was made for the canvas before the
    // rebuild.
    show_new_panel(v);
}

void dispbuttons(Viewer& v) {
    if (!v.canvas) return;
    if (!v.frame) new_container(v);
    // Every widget is built, in the order of the table, before the container is shown.
    for (const PanelRow& row : panel_rows()) build_panel_widget(v, row.id);
    // A reused container may already have its window item, and then no second one is made.
    if (!container_on_canvas(v))
        v.canvas->create_window(panel_x * v.screen_ratio, panel_y * v.screen_ratio, v.frame,
                                platform::Anchor::north_west, {QString::fromLatin1(panel_tag)});
}
