#include "core/window_resize.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>

#include "core/constants.h"
#include "core/strip_position.h"
#include "panel/panel_show.h"
#include "steering_fixture.h"

// configure by itself: what it takes from the size, and the picture it leaves for the next pass.
class Configure : public ViewerFixture {};

TEST_F(Configure, TakesTheSizeAndRepositionsOnlyAFirstResizeInSeq) {
    struct Case {
        int seq;
        ConfigEvent configevent;
        int incr, count1, want_count1;
        ConfigEvent want_configevent;
        int want_renzokuinit;
    };
    constexpr ConfigEvent none = ConfigEvent::none, resized = ConfigEvent::resized,
                          full = ConfigEvent::full_screen;
    const Case cases[] = {
        // SEQ, first resize: one back travelling down, two on travelling up, wrapping to 0.
        {1, none, -1, 5, 4, resized, 1},
        {1, none, 0, 1, 0, resized, 1},
        {1, none, -2, 0, 9, resized, 1},  // below 0: count - 1
        {1, none, 1, 5, 7, resized, 1},
        {1, none, 1, 9, 0, resized, 1},  // count - 1 travelling up: 0
        {1, none, 2, 10, 1, resized, 1},
        // SEQ after a full-screen switch: the size only.
        {1, full, -1, 5, 5, full, 0},
        // SEQ after a first resize, and outside SEQ: nothing repositioned.
        {1, resized, -1, 5, 5, resized, 0},
        {0, none, -1, 5, 5, resized, 0},
        {0, full, 1, 5, 5, resized, 0},
    };
    for (const Case& c : cases) {
        v->count = 10;
        v->renzokumode = c.seq;
        v->configevent = c.configevent;
        v->incr = c.incr;
        v->count1 = c.count1;
        v->renzokuinit = 0;
        v->fromreel = 0;
        v->outofimagescroll = 0;
        v->area_count1 = 3;
        configure(*v, QSize(901, 603));
        const auto where = ::testing::Message()
                           << "seq " << c.seq << " configevent " << static_cast<int>(c.configevent)
                           << " incr " << c.incr << " count1 " << c.count1;
        EXPECT_EQ(v->count1, c.want_count1) << where;
        EXPECT_EQ(v->configevent, c.want_configevent) << where;
        EXPECT_EQ(v->renzokuinit, c.want_renzokuinit) << where;
        EXPECT_EQ(v->fromreel, 1) << where;
        EXPECT_EQ(v->outofimagescroll, 1) << where;
        EXPECT_EQ(v->area_count1, 0) << where;
        EXPECT_EQ(v->canvas_width, 901);
        EXPECT_EQ(v->canvas_width_initial, 901);
        EXPECT_EQ(v->canvas_height, 603);
        EXPECT_EQ(v->canvas_width2, 450);
        EXPECT_EQ(v->canvas_height2, 301);
    }
}

// The stream on its window: resizes through the window itself and full screen through its key.
class WindowResize : public SteeringStream {
protected:
    void start(int n) {
        SteeringStream::start(n);
        v->ops.display_reel = [this, rebuild = v->ops.display_reel] {
            ++rebuilds;
            rebuild();
        };
    }
    // The size of the outer canvas that reports the window's size changes.
    QSize outer() const { return v->startup_canvas_zero->size(); }
    int rebuilds = 0;
};

TEST_F(WindowResize, AFirstResizeInSeqStartsThePictureInViewAfreshAtTheNewSize) {
    start(4);
    const int next = shown_after(2, [this] { v->root->resize(300, 200); });
    EXPECT_EQ(next, 2);
    EXPECT_EQ(v->configevent, ConfigEvent::resized);
    EXPECT_EQ(v->canvas_width, 300);  // film reel off: the picture canvas is the whole window
    EXPECT_EQ(v->canvas_height, 200);
    EXPECT_EQ(v->canvas->sizeHint(), QSize(300, 200));
    EXPECT_EQ(v->pic_in_img2, 1) << "a fresh strip";
    EXPECT_EQ(v->img2.width(), 300);
    ASSERT_NE(v->frame, nullptr);
    EXPECT_EQ(v->frame->parentWidget(), v->canvas) << "the panel is shown on the new canvas";
}

// After the first resize (SEQ), and any resize outside SEQ, the loop steps on as after a scroll.
TEST_F(WindowResize, AResizeAfterTheFirstStepsOnInSeq) {
    start(4);
    v->configevent = ConfigEvent::resized;
    EXPECT_EQ(shown_after(2, [this] { v->root->resize(300, 200); }), 3);
    EXPECT_EQ(v->canvas_width, 300);
}

TEST_F(WindowResize, AResizeOutsideSeqStepsOn) {
    start(4);
    v->renzokumode = 0;
    EXPECT_EQ(shown_after(2, [this] { v->root->resize(300, 200); }), 3);
    EXPECT_EQ(v->canvas_width, 300);
}

TEST_F(WindowResize, AContinuousResizeRebuildsOnceAtTheLastSize) {
    start(4);
    constexpr int changes = 20;  // one a frame: a third of a second at 60 Hz
    const int next = shown_after(2, [this] {
        rebuilds = 0;
        const long now = v->pump.pumps();
        for (int i = 0; i < changes; ++i)
            at_frame[now + i] = [this, i] { v->root->resize(260 + 2 * i, 190 + i); };
    });
    EXPECT_EQ(next, 2);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(v->canvas_width, 260 + 2 * (changes - 1));
    EXPECT_EQ(v->canvas_height, 190 + changes - 1);
    EXPECT_EQ(outer(), QSize(v->canvas_width, v->canvas_height));
}

TEST_F(WindowResize, FullScreenKeepsThePictureDropsTheCropAndComesBack) {
    start(4);
    const QSize window_before = v->root->size();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const int next = shown_after(2, [this] {
        v->area_count1 = v->count1;  // a crop on the picture in view
        send_key(0, "a");
    });
    EXPECT_EQ(next, 2);
    EXPECT_EQ(v->area_count1, 0);
    EXPECT_EQ(v->fullscreen, 1);
    EXPECT_EQ(v->configevent, ConfigEvent::full_screen);
    EXPECT_TRUE(v->root->isFullScreen());
    EXPECT_EQ(v->canvas_width_initial, screen.width());
    EXPECT_EQ(v->canvas_height, screen.height());
    EXPECT_EQ(v->pic_in_img2, 1) << "a fresh strip";

    // And back: the window's border of one pixel frames the outer canvas.
    EXPECT_EQ(shown_after(2, [this] { send_key(0, "a"); }), 2);
    EXPECT_EQ(v->fullscreen, 0);
    EXPECT_FALSE(v->root->isFullScreen());
    EXPECT_EQ(v->root->size(), window_before);
    EXPECT_EQ(outer(), window_before - QSize(2, 2));
    EXPECT_EQ(v->canvas_width_initial, window_before.width() - 2);
}

TEST_F(WindowResize, OutsideSeqFullScreenKeepsThePictureWhereAResizeStepsOn) {
    start(4);
    v->renzokumode = 0;
    EXPECT_EQ(shown_after(2, [this] { send_key(0, "a"); }), 2);
    EXPECT_EQ(v->configevent, ConfigEvent::resized) << "a resize outside SEQ";
}

TEST_F(WindowResize, TheFullButtonIsRebuiltPinkInFullScreen) {
    start(4);
    const QPointer<QWidget> before = v->button5;
    ASSERT_FALSE(before.isNull());
    full_screen(*v);
    frame_now(*v);
    EXPECT_TRUE(before.isNull());
    ASSERT_NE(v->button5, nullptr);
    EXPECT_NE(v->button5->styleSheet().indexOf(QColor("pink").name()), -1);
    EXPECT_TRUE(v->canvas->find_withtag(picture_tag).empty());
}

// A window manager answers a full-screen switch some frames later: the next view waits for the
// new size, and it is the picture that was in view.
TEST_F(WindowResize, FullScreenWaitsForALateSizeChange) {
    start(4);
    // Already as large as the screen: the switch itself changes no size here.
    v->root->resize(QGuiApplication::primaryScreen()->geometry().size());
    std::vector<std::pair<int, int>> views;  // position and canvas width of each view taken up
    v->probes.on_view_opened = [&] { views.emplace_back(v->count1, v->canvas_width); };
    std::size_t views_before_press = 0;
    at_frame[v->pump.pumps() + 3 * frames_into_picture] = [&] {
        views_before_press = views.size();
        const int in_view = (find_current_count1(*v, 0), v->count1x);
        views.emplace_back(-in_view, 0);  // marks the press and the picture in view
        send_key(0, "a");
        at_frame[v->pump.pumps() + 10] = [this] { v->root->resize(300, 200); };
    };
    for (int i = 0;
         i < max_passes && (views_before_press == 0 || views.size() < views_before_press + 3); ++i)
        display_pass(*v);
    ASSERT_GE(views.size(), views_before_press + 2);
    const int in_view = -views[views_before_press].first;
    EXPECT_EQ(views[views_before_press + 1], std::make_pair(in_view, 300));
}
