#include "core/single_display.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>

#include <functional>
#include <map>
#include <vector>

#include "core/scroll_engine.h"
#include "core/sizing.h"
#include "core/startup.h"
#include "panel/controls.h"
#include "viewer_fixture.h"

namespace {

imaging::Picture solid(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return imaging::Picture::from_qimage(image);
}

// What the picture canvas and the record looked like at one pump.
struct PumpView {
    std::vector<double> item_xy;
    int item_width = 0, item_height = 0;
    int in_image_scroll = 0;
    int subwin_calls = 0;
    double crop_height = 0;
};

}  // namespace

// One non-SEQ pass from the working copy on the 1073 x 810 picture canvas under the virtual
// clock; every pump is recorded.
class SingleDisplay : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        imaging::init_image_library();
        make_window(*v);
        v->renzokumode = 0;
        v->ops.create_subwin = [this] { ++subwin_calls; };
    }
    // Every frame is recorded as it comes, before the frame's script runs.
    void watch_frame(long n) override {
        PumpView p;
        if (v->can1 != 0) {
            p.item_xy = v->canvas->coords(v->can1);
            // The item's size, with a drawable or painted from its rows.
            const QRectF box = v->canvas->bbox(v->can1).value();
            p.item_width = static_cast<int>(box.width());
            p.item_height = static_cast<int>(box.height());
        }
        p.in_image_scroll = v->in_image_scroll;
        p.subwin_calls = subwin_calls;
        p.crop_height = v->crop_height;
        pumps.push_back(p);
        if (n == end_at_frame) v->outofimagescroll = 1;
    }
    void show(int w, int h, int mode) {
        v->gazou[1] = solid(w, h, Qt::red);
        v->mode = mode;
        ASSERT_TRUE(compute_fitted(*v));
        compute_display_size(*v);
        ASSERT_TRUE(single_picture_display(*v));
    }
    int pumps_with_scroll() const {
        int n = 0;
        for (const PumpView& p : pumps) n += p.in_image_scroll;
        return n;
    }

    std::vector<PumpView> pumps;
    long end_at_frame = -1;  // a handler ends the scroll at this frame
    int subwin_calls = 0;
};

TEST_F(SingleDisplay, PictureUpToFortyRowsTallerIsShownFittedForThreeSeconds) {
    const double start = clock.now();
    show(1073, 850, size_canvas_width);
    EXPECT_EQ(v->img2.height(), 850);
    EXPECT_EQ(v->canvas->coords(v->can1), (std::vector<double>{25, 0}));
    EXPECT_EQ(v->canvas->image(v->can1)->width(), 1022);
    EXPECT_EQ(v->canvas->image(v->can1)->height(), 810);
    ASSERT_FALSE(pumps.empty());
    EXPECT_EQ(pumps.front().subwin_calls, 1);  // drawn before the pause
    EXPECT_EQ(pumps_with_scroll(), 0);         // the view moves on: no scroll
    EXPECT_NEAR(clock.now() - start, 3 - v->sleep_time, 1e-6);
    EXPECT_EQ(v->renzokuinit, 0);
    EXPECT_EQ(v->border, 0);
    EXPECT_EQ(v->pic_in_img2, 1);
    EXPECT_EQ(v->canvas_width2, 0);
}

TEST_F(SingleDisplay, TallPictureStartsAtTheEndTheViewComesFrom) {
    struct Case {
        int incr;
        double top;
    };
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{2, -(851 - 810)}}) {
        pumps.clear();
        subwin_calls = 0;
        v->outofimagescroll = 0;
        v->incr = c.incr;
        end_at_frame = v->pump.pumps() + 5;  // in the lead-in pause
        show(1073, 851, size_canvas_width);
        ASSERT_GE(pumps.size(), 2u);
        // The first pump comes before the sub-window and the pause.
        EXPECT_EQ(pumps[0].item_xy, (std::vector<double>{0, c.top})) << c.incr;
        EXPECT_EQ(pumps[0].item_height, 851);
        EXPECT_EQ(pumps[0].subwin_calls, 0);
        EXPECT_EQ(pumps[1].subwin_calls, 1);
        EXPECT_EQ(pumps_with_scroll(), 0);  // ended during the pause: no frame
        EXPECT_EQ(v->in_image_scroll, 0);
    }
}

// A 40 x 20000 picture is hundreds of thousands of rows high in the modes that widen it: it is
// shown from its rows, made as they are painted, at the place and size of the whole picture.
TEST_F(SingleDisplay, VeryTallPictureIsShownFromItsRows) {
    struct Case {
        int mode;
        int width, height;
        bool banded;
    };
    for (const Case c :
         {Case{size_natural, 40, 20000, false}, Case{size_halfway, 556, 278000, true},
          Case{size_canvas_width, 1073, 536500, true}}) {
        SCOPED_TRACE(c.mode);
        pumps.clear();
        v->outofimagescroll = 0;
        v->incr = 1;
        end_at_frame = v->pump.pumps() + 5;
        show(40, 20000, c.mode);
        ASSERT_NE(v->img2.whole_picture(), nullptr);  // the picture itself, never a copy
        EXPECT_EQ(v->img2.whole_picture()->banded(), c.banded);
        ASSERT_FALSE(pumps.empty());
        EXPECT_EQ(pumps[0].item_width, c.width);
        EXPECT_EQ(pumps[0].item_height, c.height);
        const int left = (1073 - c.width) / 2;  // whole pixels
        EXPECT_EQ(pumps[0].item_xy,
                  (std::vector<double>{static_cast<double>(left), -(c.height - 810.0)}));
        const platform::BandSourcePtr rows = v->canvas->band_source(v->can1);
        EXPECT_EQ(rows != nullptr, c.banded);
        EXPECT_EQ(v->canvas->image(v->can1) == nullptr, c.banded);
        if (!rows) continue;
        const QImage last = rows->rows(c.height - 64, c.height);
        ASSERT_EQ(last.size(), QSize(c.width, 64));
        EXPECT_EQ(last.pixelColor(c.width / 2, 63), QColor(Qt::red));
    }
}

TEST_F(SingleDisplay, TallPictureScrollsAfterOneSecond) {
    v->incr = -1;
    v->zentai_mode = 0;
    const long lead_in = 59;  // whole frame periods below one second at 60 Hz
    ASSERT_NEAR(v->sleep_time, 1.0 / 60, 1e-9);
    end_at_frame = lead_in + 1 + 10;
    show(600, 2400, size_canvas_width);
    EXPECT_EQ(v->img2.width(), 1073);
    EXPECT_EQ(v->img2.height(), 4292);
    EXPECT_EQ(subwin_calls, 0);
    EXPECT_EQ(pumps[lead_in].in_image_scroll, 0);
    EXPECT_EQ(pumps[lead_in + 1].in_image_scroll, 1);
    EXPECT_EQ(v->in_image_scroll, 0);
}

// The direction turned while a tall picture waits to move: the scroll starts from the end that
// the new direction comes from, and the view's position always matches the picture's.
TEST_F(SingleDisplay, DirectionTurnedDuringTheLeadInStartsFromTheNewEnd) {
    struct Case {
        int incr;
        std::function<void()> turn;
        const char* what;
    };
    const Case cases[] = {
        {-1, [this] { scrollup2(*v); }, "e from -1"},
        {1, [this] { scrolldown2(*v); }, "d from +1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pumps.clear();
        at_frame.clear();
        v->outofimagescroll = 0;
        v->incr = c.incr;
        at_frame[v->pump.pumps() + 10] = c.turn;  // in the lead-in pause
        long frames = 0;
        on_scroll_frame([&frames](double, double) { ++frames; });
        show(600, 2400, size_canvas_width);
        ASSERT_EQ(v->img2.height(), 4292);

        // Every pump of the scroll that still shows the tall picture: its frames and the far
        // end's hold.
        long off_position = 0, out_of_view = 0;
        for (const PumpView& p : pumps) {
            if (p.in_image_scroll == 0 || p.item_height != 4292) continue;
            if (p.crop_height != -p.item_xy[1]) ++off_position;
            if (p.item_xy[1] >= v->canvas_height || p.item_xy[1] + p.item_height <= 0)
                ++out_of_view;
        }
        EXPECT_EQ(frames,
                  4292 - 810 + 1);  // the whole picture, one pixel a frame, and past its end
        EXPECT_EQ(off_position, 0);
        EXPECT_EQ(out_of_view, 0);
    }
}

TEST_F(SingleDisplay, ShortPictureIsCentredInAWindowAndAtTheTopInFullScreen) {
    struct Case {
        int fullscreen;
        double top;
    };
    for (const Case c : {Case{0, 137}, Case{1, 0}}) {
        v->fullscreen = c.fullscreen;
        show(200, 100, size_natural);
        EXPECT_EQ(v->img2.width(), 200);  // the size mode's picture is scrolled, if ever
        EXPECT_EQ(v->canvas->coords(v->can1), (std::vector<double>{0, c.top}));
        EXPECT_EQ(v->canvas->image(v->can1)->width(), 1073);
        EXPECT_EQ(v->canvas->image(v->can1)->height(), 536);
    }
}

TEST_F(SingleDisplay, StandingViewKeepsTheFittedPictureUntilAHandlerActs) {
    v->incr = 0;
    const long hold = 179;  // whole frame periods below three seconds at 60 Hz
    end_at_frame = hold + 500;
    show(800, 600, size_canvas_width);
    EXPECT_EQ(pumps.size(), static_cast<std::size_t>(hold + 501));
    EXPECT_EQ(pumps[hold - 1].in_image_scroll, 0);
    EXPECT_EQ(pumps[hold].in_image_scroll, 1);
    EXPECT_EQ(v->canvas->coords(v->can1), (std::vector<double>{0, 3}));  // it never moved
    EXPECT_EQ(v->in_image_scroll, 0);
}

TEST_F(SingleDisplay, WheelHandOverRestoresTheFormerSpeed) {
    v->wheel_incr_enabled = WheelHandOver::past_picture_end;
    v->wheel_incr = -4;
    v->incr = 1;
    v->outofimagescroll = 1;  // end the pause at once
    show(800, 600, size_canvas_width);
    EXPECT_EQ(v->incr, -4);
    EXPECT_EQ(v->wheel_incr, 0);
    EXPECT_EQ(v->wheel_incr_enabled, WheelHandOver::none);
}

// Travelling down at -2, a wheel notch down that would carry the view past the end: the picture
// stands in that frame and the next, which leaves the picture at -1; the end is held, the fitted
// picture shown, and the next picture scrolls at -2 again.
TEST_F(SingleDisplay, WheelPastTheEndLeavesThePictureAndTheNextScrollsAtTheFormerSpeed) {
    v->incr = -2;
    const long notch_frame = 1720;  // the view 3440 rows down; 3482 is the last before the end
    std::vector<double> ys;
    std::vector<int> incrs;
    on_scroll_frame([&](double, double) {
        ys.push_back(v->canvas->coords(v->can1)[1]);
        incrs.push_back(v->incr);
        if (static_cast<long>(ys.size()) == notch_frame) mouse_wheel(*v, -120);
    });
    show(600, 2400, size_canvas_width);
    ASSERT_EQ(static_cast<long>(ys.size()),
              notch_frame + 2);  // the overshoot and the leaving frame
    EXPECT_EQ(ys[notch_frame - 1], -3440);
    EXPECT_EQ(ys[notch_frame], -3440);
    EXPECT_EQ(ys[notch_frame + 1], -3440);
    EXPECT_EQ(incrs[notch_frame + 1], -1);
    // Then the bottom end's pauses ran in full, with the fitted picture shown for the second.
    EXPECT_EQ(pumps_with_scroll(), notch_frame + 2 + 89 + 1 + 89);
    EXPECT_EQ(v->canvas->image(v->can1)->height(), 810);

    ys.clear();
    on_scroll_frame([&](double, double) {
        ys.push_back(v->canvas->coords(v->can1)[1]);
        if (ys.size() == 3) v->outofimagescroll = 1;
    });
    show(600, 2400, size_canvas_width);
    EXPECT_EQ(ys, (std::vector<double>{-2, -4, -6}));
    EXPECT_EQ(v->incr, -2);
}
