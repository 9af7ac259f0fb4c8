#include "core/scroll_engine.h"

#include <QApplication>
#include <QMouseEvent>

#include <vector>

#include "core/constants.h"
#include "core/pauses.h"
#include "core/picture_item.h"
#include "core/startup.h"
#include "imaging/banded_picture.h"
#include "viewer_fixture.h"

// A scroll on the offscreen picture canvas (1073 x 810) under the virtual clock.
class ScrollEngine : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        make_window(*v);
    }
    // img2 of the given height at the top of the view (crop_height rows scrolled).
    void place_strip(int height, double crop_height) {
        v->img2 = imaging::Picture::black(64, height);
        v->crop_height = crop_height;
        show_picture_item(*v, v->img2, 0, -crop_height);
        v->img3 = imaging::Picture::black(10, 10);
    }
    double item_y() const { return v->canvas->coords(v->can1)[1]; }
    void scroll() {
        v->initscroll = 0;
        image_scroll(*v);
        v->in_image_scroll = 0;
    }
};

TEST_F(ScrollEngine, PausesLastWholeFramesBelowTheirLength) {
    struct Case {
        double period, seconds;
        long pumps;
    };
    for (const Case c : {Case{1.0 / 60, 1.5, 89}, Case{1.0 / 30, 1, 29},
                         Case{1.0 / 60, 1.0 / 60, 0}, Case{1.0 / 60, 0.01, 0}}) {
        v->sleep_time = c.period;
        const long pumps_before = v->pump.pumps();
        const double start = clock.now();
        sleeploop(*v, c.seconds);
        EXPECT_EQ(v->pump.pumps() - pumps_before, c.pumps) << c.seconds;
        EXPECT_NEAR(clock.now() - start, c.pumps * c.period, 1e-6);
    }
}

TEST_F(ScrollEngine, SleeploopEndsAfterThePumpThatRaisesOutofimagescroll) {
    v->sleep_time = 1.0 / 60;
    at_frame[2] = [this] { v->outofimagescroll = 1; };
    sleeploop(*v, 1.5);
    EXPECT_EQ(v->pump.pumps(), 3);
    sleeploop2(*v, 1.5);  // the same flag doesn't shorten the splash pause
    EXPECT_EQ(v->pump.pumps(), 3 + 89);
}

TEST_F(ScrollEngine, LateFrameIsCaughtUpWithoutDrift) {
    v->sleep_time = 1.0 / 60;
    place_strip(100000, 0);
    std::vector<double> lateness;
    on_scroll_frame([&](double slot, double now) {
        lateness.push_back(now - slot);
        if (lateness.size() == 120) v->outofimagescroll = 1;
    });
    at_frame[10] = [this] { clock.advance(0.1); };  // a handler that takes six frame periods
    const double start = clock.now();
    scroll();
    ASSERT_EQ(lateness.size(), 120u);
    EXPECT_GT(lateness[11], 0.08);  // the frames after it are late...
    for (std::size_t k = 17; k < 120; ++k) EXPECT_LT(lateness[k], 1e-6) << k;  // ...then on time
    EXPECT_NEAR(clock.now() - start, 120.0 / 60, 1e-6);  // and the schedule has not drifted
    EXPECT_EQ(item_y(), -120);                           // one pixel a frame
    EXPECT_EQ(v->crop_height, 120);
}

TEST_F(ScrollEngine, ScrollEnteredWithOutofimagescrollRunsItsEntryStepsOnly) {
    int binds = 0;
    v->ops.bindRisaizu = [&] { ++binds; };
    place_strip(3000, 100);
    v->outofimagescroll = 1;
    v->wheel_incr_enabled = WheelHandOver::past_picture_end;
    v->wheel_incr = -3;
    v->incr = -1;
    scroll();
    EXPECT_EQ(v->pump.pumps(), 0);
    EXPECT_EQ(binds, 1);
    EXPECT_EQ(v->incr, -3);
    EXPECT_EQ(v->wheel_incr_enabled, WheelHandOver::move_then_restore);
    EXPECT_EQ(item_y(), -100);
}

// Outside SEQ mode the far end of a picture is held, then the whole picture is shown fitted, at
// the top of the canvas, beneath the sub-window and deaf to clicks; then the scroll returns.
TEST_F(ScrollEngine, NonSeqEndHoldsTheEndThenShowsTheFittedPicture) {
    struct Case {
        int incr;
        long end_hold_pumps, fitted_hold_pumps;  // whole frame periods below 1.5 s, or 1 s and 2 s
        const char* what;
    };
    const Case cases[] = {{-1, 89, 89, "past the bottom"}, {1, 59, 119, "past the top"}};
    v->renzokumode = 0;
    v->sleep_time = 1.0 / 60;
    const int strip = 820;  // ten rows taller than the canvas: the end comes at the 11th frame
    const long frames = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        v->incr = c.incr;
        v->outofimagescroll = 0;
        place_strip(strip, c.incr > 0 ? strip - 810 : 0);  // where the engine starts it
        v->img3 = imaging::Picture::black(60, 810);
        v->canvas_width3 = 500;
        // A sub-window drawn before the fitted picture comes, over the place where it comes.
        const platform::ItemId subwin = v->canvas->create_rectangle(
            480, 20, 600, 100, Qt::blue, 2, QColor(Qt::black), {subwindow_tag});
        int clicks = 0;
        v->ops.callback = [&clicks] { ++clicks; };
        auto click_at = [this](QPointF at) {
            QMouseEvent press(QEvent::MouseButtonPress, at, v->canvas->mapToGlobal(at),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(v->canvas, &press);
        };
        std::vector<int> heights;  // of the picture shown at each pump
        v->pump.before_pump = [&](long) {
            heights.push_back(v->canvas->image(v->can1)->height());
            click_at({30, 400});   // on the scrolled picture, while there is one
            click_at({530, 400});  // on the fitted picture, once it is there
        };
        const long pumps_before = v->pump.pumps();

        scroll();

        const long fitted_from = frames + c.end_hold_pumps;
        ASSERT_EQ(v->pump.pumps() - pumps_before, fitted_from + 1 + c.fitted_hold_pumps);
        EXPECT_EQ(heights[fitted_from - 1], strip);
        EXPECT_EQ(heights[fitted_from], 810);
        EXPECT_EQ(v->canvas->coords(v->can1), (std::vector<double>{500, 0}));
        EXPECT_EQ(v->canvas->find_withtag(picture_tag), std::vector<platform::ItemId>{v->can1});
        EXPECT_EQ(v->canvas->item_at({530, 50}), subwin);  // the fitted picture lies beneath
        EXPECT_EQ(clicks, fitted_from);  // the scrolled picture took every click, the fitted none
        v->canvas->remove(subwin);
    }
}

TEST_F(ScrollEngine, WheelNotchesByDirectionOfTravel) {
    struct Case {
        int incr;
        double up, down;  // in units of m
    };
    const Case cases[] = {{0, 2.5, -2.5}, {-1, 5, -2.5}, {-3, 4.5, -3}, {1, 2.5, -5}, {3, 3, -4.5}};
    for (int height : {810, 100}) {
        v->canvas_height = height;
        const double m = height == 810 ? 32.4 : 5;  // 4 % of the height, at least 5
        v->in_image_scroll = 1;
        for (const Case& c : cases) {
            v->incr = c.incr;
            mouse_wheel(*v, 120);
            EXPECT_NEAR(v->wheel, c.up * m, 1e-9) << c.incr << " at " << height;
            mouse_wheel(*v, -240);
            EXPECT_NEAR(v->wheel, c.down * m, 1e-9) << c.incr << " at " << height;
            v->wheel = 0;
            mouse_wheel(*v, 119);
            EXPECT_EQ(v->wheel, 0);
        }
    }
    v->in_image_scroll = 0;
    mouse_wheel(*v, 120);
    EXPECT_EQ(v->wheel, 0);
}

TEST_F(ScrollEngine, WheelPastTheEndOutsideSeqStandsThenLeavesAtOnePixel) {
    v->renzokumode = 0;
    v->incr = -2;
    place_strip(2000, 0);
    // Entry step 5 puts a single picture at its top; move there by the space key's rule.
    std::vector<double> ys;
    on_scroll_frame([&](double, double) { ys.push_back(item_y()); });
    v->crop_height = 0;
    at_frame[0] = [this] {  // jump near the bottom, then a notch down that would pass it
        v->crop_height = 1150;
        v->canvas->set_coords(v->can1, {0, -1150});
        mouse_wheel(*v, -120);
    };
    v->in_image_scroll = 1;
    scroll();
    // Frame 2 overshoots: no move in it nor in the next; the next passes the end at -1.
    ASSERT_GE(ys.size(), 3u);
    EXPECT_EQ(ys[1], -1150);
    EXPECT_EQ(ys[2], -1150);
    EXPECT_EQ(v->incr, -1);
    EXPECT_EQ(v->wheel_incr, -2);
    // The display loop restores -2 for the next picture.
    EXPECT_EQ(v->wheel_incr_enabled, WheelHandOver::past_picture_end);
}

TEST_F(ScrollEngine, WheelPastTheStripEndInSeqHandsTheBoostToTheNextStrip) {
    v->renzokumode = 1;
    v->incr = -2;
    place_strip(2000, 1150);
    at_frame[0] = [this] { mouse_wheel(*v, -120); };
    v->in_image_scroll = 1;
    scroll();
    EXPECT_EQ(v->pump.pumps(), 2);  // returned right after the overshoot frame's pump
    EXPECT_EQ(v->outofimagescroll, 1);
    EXPECT_EQ(v->wheel_incr_enabled, WheelHandOver::past_strip_end);
    EXPECT_EQ(v->wheel_incr, -2);

    // The next strip: its first frame moves by 2 x the former speed and the former speed again.
    place_strip(5000, 0);
    v->outofimagescroll = 0;
    std::vector<double> ys;
    on_scroll_frame([&](double, double) {
        ys.push_back(item_y());
        if (ys.size() == 3) v->outofimagescroll = 1;
    });
    scroll();
    ASSERT_EQ(ys.size(), 3u);
    EXPECT_EQ(ys[0], -6);
    EXPECT_EQ(ys[1], -8);
    EXPECT_EQ(ys[2], -10);
    EXPECT_EQ(v->incr, -2);
    EXPECT_EQ(v->crop_height, 8);  // the boost counted once in the position of the view
}

TEST_F(ScrollEngine, SpaceJumpsHalfThenQuarterThenExactlyToTheEnd) {
    place_strip(2000, 0);  // bottomofimage = 2000 - 810 = 1190
    v->incr = -1;
    skip_quater_canvas(*v);  // at the top: nothing
    EXPECT_EQ(v->crop_height, 0);
    v->crop_height = 1;
    v->canvas->set_coords(v->can1, {0, -1});
    const double down[] = {406, 811, 1013, 1190, 1190};
    for (double expected : down) {
        skip_quater_canvas(*v);
        EXPECT_EQ(v->crop_height, expected);
        EXPECT_EQ(item_y(), -expected);
    }
    v->incr = 2;
    const double up[] = {785, 380, 178, 0, 0};
    for (double expected : up) {
        skip_quater_canvas(*v);
        EXPECT_EQ(v->crop_height, expected);
        EXPECT_EQ(item_y(), -expected);
    }
}

TEST_F(ScrollEngine, SingleStripInSeqEndsWhenTheViewPassesIt) {
    v->renzokumode = 1;
    v->incr = -1;
    place_strip(810, 0);
    scroll();
    EXPECT_EQ(v->pump.pumps(), 1);  // one frame and the view is past the bottom
    EXPECT_EQ(v->crop_height, 1);
}

TEST_F(ScrollEngine, StandingViewNeverEndsByItself) {
    v->incr = 0;
    place_strip(810, 0);
    at_frame[500] = [this] { v->outofimagescroll = 1; };
    scroll();
    EXPECT_EQ(v->pump.pumps(), 501);
    EXPECT_EQ(item_y(), 0);
}

// A picture too tall to hold whole is painted from rows that the frame has made before it
// paints: its paints, across the chunks its rows are made in, make and wait for none.
TEST_F(ScrollEngine, FramesOfATallPicturePaintRowsMadeBeforeThePaint) {
    const std::optional<imaging::Picture> tall =
        imaging::Picture::black(40, 800).resized(1073, 22000);
    ASSERT_TRUE(tall && tall->banded());
    v->img2 = *tall;
    v->crop_height = 10000;  // far from the ends, which are made ahead
    show_picture_item(*v, v->img2, 0, -v->crop_height);
    v->img3 = imaging::Picture::black(10, 10);
    v->incr = -40;  // a new chunk of rows every few frames
    at_frame[60] = [this] { v->outofimagescroll = 1; };
    scroll();
    EXPECT_EQ(v->pump.pumps(), 61);
    EXPECT_EQ(item_y(), -(10000 + 40 * 61));
    EXPECT_EQ(imaging::BandAccess::rows_made_when_read(*tall), 0);
}
