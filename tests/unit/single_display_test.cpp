#include "core/single_display.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <vector>

#include "core/sizing.h"
#include "core/startup.h"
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
        v->pump.before_pump = [this](long n) {
            PumpView p;
            if (v->can1 != 0) {
                p.item_xy = v->canvas->coords(v->can1);
                p.item_width = v->canvas->image(v->can1)->width();
                p.item_height = v->canvas->image(v->can1)->height();
            }
            p.in_image_scroll = v->in_image_scroll;
            p.subwin_calls = subwin_calls;
            pumps.push_back(p);
            if (n == end_at_pump) v->outofimagescroll = 1;
        };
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
    long end_at_pump = -1;  // a handler ends the scroll at this pump
    int subwin_calls = 0;
};

TEST_F(SingleDisplay, PictureUpToFortyRowsTallerIsShownFittedForThreeSeconds) {
    const double start = clock.now();
    show(1073, 850, 3);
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
        end_at_pump = v->pump.pumps() + 5;  // in the lead-in pause
        show(1073, 851, 3);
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

TEST_F(SingleDisplay, TallPictureScrollsAfterOneSecond) {
    v->incr = -1;
    v->zentai_mode = 0;
    const long lead_in = 59;  // whole frame periods below one second at 60 Hz
    ASSERT_NEAR(v->sleep_time, 1.0 / 60, 1e-9);
    end_at_pump = lead_in + 1 + 10;
    show(600, 2400, 3);
    EXPECT_EQ(v->img2.width(), 1073);
    EXPECT_EQ(v->img2.height(), 4292);
    EXPECT_EQ(subwin_calls, 0);
    EXPECT_EQ(pumps[lead_in].in_image_scroll, 0);
    EXPECT_EQ(pumps[lead_in + 1].in_image_scroll, 1);
    EXPECT_EQ(v->in_image_scroll, 0);
}

TEST_F(SingleDisplay, ShortPictureIsCentredInAWindowAndAtTheTopInFullScreen) {
    struct Case {
        int fullscreen;
        double top;
    };
    for (const Case c : {Case{0, 137}, Case{1, 0}}) {
        v->fullscreen = c.fullscreen;
        show(200, 100, 1);
        EXPECT_EQ(v->img2.width(), 200);  // the size mode's picture is scrolled, if ever
        EXPECT_EQ(v->canvas->coords(v->can1), (std::vector<double>{0, c.top}));
        EXPECT_EQ(v->canvas->image(v->can1)->width(), 1073);
        EXPECT_EQ(v->canvas->image(v->can1)->height(), 536);
    }
}

TEST_F(SingleDisplay, StandingViewKeepsTheFittedPictureUntilAHandlerActs) {
    v->incr = 0;
    const long hold = 179;  // whole frame periods below three seconds at 60 Hz
    end_at_pump = hold + 500;
    show(800, 600, 3);
    EXPECT_EQ(pumps.size(), static_cast<std::size_t>(hold + 501));
    EXPECT_EQ(pumps[hold - 1].in_image_scroll, 0);
    EXPECT_EQ(pumps[hold].in_image_scroll, 1);
    EXPECT_EQ(v->canvas->coords(v->can1), (std::vector<double>{0, 3}));  // it never moved
    EXPECT_EQ(v->in_image_scroll, 0);
}

TEST_F(SingleDisplay, WheelHandOverRestoresTheFormerSpeed) {
    v->wheel_incr_enabled = 3;
    v->wheel_incr = -4;
    v->incr = 1;
    v->outofimagescroll = 1;  // end the pause at once
    show(800, 600, 3);
    EXPECT_EQ(v->incr, -4);
    EXPECT_EQ(v->wheel_incr, 0);
    EXPECT_EQ(v->wheel_incr_enabled, 0);
}
