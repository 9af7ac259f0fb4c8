#pragma once
// The stream on a small window (208 x 180 picture canvas) under the virtual clock, with a folder
// of tall solid pictures (208 x 2080 at the start size mode), so that a key pressed a few hundred
// frames into a picture finds that picture under the middle of the view.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <functional>
#include <map>
#include <vector>

#include "core/display_loop.h"
#include "core/startup.h"
#include "next_view.h"
#include "viewer_fixture.h"

class SteeringStream : public ViewerFixture {
protected:
    static constexpr int picture_width = 100, picture_height = 1000;  // pixels, before sizing
    static constexpr long frames_into_picture = 400;  // well past the kept band of a strip
    // Early in a joined strip the middle of the view still shows the kept band: it starts half
    // the canvas (90 pixels) from the join, which 20 frames at up to 3 pixels a frame don't reach.
    static constexpr long frames_into_kept_band = 20;
    static constexpr int max_passes = 12;

    void SetUp() override {
        ViewerFixture::SetUp();
        screen.size = {320, 240};
    }

    // Starts the viewer on a folder of `n` pictures, nothing shown yet.
    void start(int n) {
        make_solid_pictures("pics", n, picture_width, picture_height);
        write("vertical_folder.txt", path("pics").toUtf8());
        startup(*v);
        v->count1 = 0;
    }

    // Streams until `in_view` is the picture taken up, runs `press` `frames` frames into its
    // scroll, and returns the picture that the display loop takes up next (0 when `in_view`
    // never came).
    int shown_after(int in_view, const std::function<void()>& press,
                    long frames = frames_into_picture) {
        return next_view_after(*v, at_frame, in_view, frames, press, max_passes);
    }

    // A key as the window gets it from the keyboard.
    void send_key(int key, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(v->root, &event);
    }
};
