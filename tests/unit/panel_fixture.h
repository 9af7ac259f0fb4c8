#pragma once
// A started viewer on a tiny window (320 x 240 screen, 208 x 180 picture canvas) over four
// tiny solid pictures, after the first display pass: the panel is shown on the rebuilt canvas.
#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QPushButton>

#include "core/display_loop.h"
#include "core/startup.h"
#include "panel/panel_show.h"
#include "panel/panel_style.h"
#include "viewer_fixture.h"

class PanelFixture : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        screen.size = {320, 240};
        make_solid_pictures("pics", 4, 20, 10);
        write("vertical_folder.txt", path("pics").toUtf8());
        startup(*v);
        display_pass(*v);
        settle();
    }
    // Delivers pending events and the deferred deletes and paints, as a frame of the program does.
    void settle() { frame_now(*v); }
    bool panel_shown() const { return !v->canvas->find_withtag(panel_tag).empty(); }
    // The text a panel button shows.
    QString label(QWidget* widget) const {
        auto* button = dynamic_cast<PanelButton*>(widget);
        return button ? button->label() : QString();
    }
};
