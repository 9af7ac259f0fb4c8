/*
 * Checks the film reel at two levels. The first fixture sets the window size and the mode by hand,
 * rebuilds the canvases and calls the reel's step directly, so positions can be compared to the
 * pixel. The second runs the whole stream and switches the reel through its button or the mode
 * field, to see how the reel, the picture canvas and the scroll act together.
 */
#include "overlays/film_reel.h"

#include <QAbstractButton>

#include "core/startup.h"
#include "core/window_layout.h"
#include "steering_fixture.h"

class FilmReel : public ViewerFixture {
protected:
    // The window is made on the first call only; later calls rebuild the canvases inside it, so
    // one test can go through several sizes and modes.
    void rebuild(int width, int height, int reel_on) {
        if (!v->root) make_window(*v);
        v->canvas_width_initial = width;
        v->canvas_height = height;
        v->film_reel_mode = reel_on;
        display_reel(*v);
    }
    // Corners come as left, top, right, bottom. Index 0 is the topmost square, also after
    // recycling.
    std::vector<double> square(std::size_t i) const {
        return v->canvas_left->coords(v->reel_list_l.at(i));
    }
};

TEST_F(FilmReel, GeometryOfTheRebuiltCanvases) {
    struct Case {
        int width, height;
        double width_scale;
        int reel_width, picture_width, squares;
        std::vector<double> first;
    };
    // At 900 wide the reel takes 900 x 0.08 = 72 on each side and leaves 756. At 960 the reel is
    // 67.2, cut to 67, but the picture is 960 - 2 x 67.2 = 825.6, cut to 825: subtracting the cut
    // widths would give 826. The band reaches 180, three tenths of the height, beyond both ends of
    // the canvas.
    const Case cases[] = {
        {900, 600, 0.08, 72, 756, 13, {18, -162, 54, -126}},
        {960, 600, 0.07, 67, 825, 14, {16, -164, 50, -130}},
    };
    for (const Case& c : cases) {
        rebuild(c.width, c.height, 1);
        EXPECT_DOUBLE_EQ(v->width_scale, c.width_scale);
        EXPECT_EQ(v->reel_width, c.reel_width);
        EXPECT_EQ(v->canvas_width_side, c.reel_width);
        EXPECT_EQ(v->canvas_width, c.picture_width);
        EXPECT_EQ(v->canvas_height_top, -180);
        EXPECT_EQ(v->canvas_height_bot, 780);
        ASSERT_EQ(v->reel_list_l.size(), static_cast<std::size_t>(c.squares));
        ASSERT_EQ(v->reel_list_r.size(), v->reel_list_l.size());
        EXPECT_EQ(square(0), c.first);
        EXPECT_EQ(v->canvas_right->coords(v->reel_list_r[0]), c.first);
    }
    // Still the 960 wide case: squares lie one reel width apart, so the last of the 14 starts at
    // -164 + 13 x 67 = 707.
    EXPECT_EQ(square(13), (std::vector<double>{16, 707, 50, 741}));

    rebuild(900, 600, 0);  // reel off: one picture canvas as wide as the window
    EXPECT_EQ(v->canvas_width, 900);
    EXPECT_EQ(v->canvas_width2, 450);
    EXPECT_EQ(v->canvas_height2, 300);
    EXPECT_TRUE(v->reel_list_l.empty());
    EXPECT_EQ(v->canvas_left, nullptr);
    EXPECT_EQ(v->canvas->sizeHint(), QSize(900, 600));
}

TEST_F(FilmReel, SquaresRecycleAtTheBandsEnds) {
    rebuild(900, 600, 1);
    v->incr = -2;
    // 27 frames of -2 lift the squares by 54, which brings the first one's lower edge from -126 to
    // -180, the band's top. It is then taken to the other end: the former last square, now at
    // index 11, stands at 702 - 54 = 648, and the recycled one 72 below it at 720.
    for (int frame = 1; frame <= 27; ++frame) reel_step(*v);
    ASSERT_EQ(v->reel_list_l.size(), 13u);
    EXPECT_EQ(square(12), (std::vector<double>{18, 720, 54, 756}));
    EXPECT_EQ(square(11), (std::vector<double>{18, 648, 54, 684}));
    EXPECT_EQ(v->canvas_left->item_count(), 13u);

    v->incr = 3;  // and back down past the lower end
    for (int frame = 0; frame < 40; ++frame) reel_step(*v);
    EXPECT_EQ(v->canvas_left->item_count(), 13u);
    // An even distance of 72 shows that recycling downwards also keeps the list in order from top
    // to bottom, with no gap or overlap.
    for (std::size_t i = 1; i < 13; ++i) EXPECT_EQ(square(i)[1] - square(i - 1)[1], 72);
    EXPECT_LT(square(12)[1], v->canvas_height_bot);

    rebuild(900, 600, 1);  // off and on again: the start positions
    EXPECT_EQ(square(0), (std::vector<double>{18, -162, 54, -126}));
}

// The reel on the stream: its switch, and the squares in the frames of a scroll.
class FilmReelStream : public SteeringStream {
protected:
    // A panel button clicked as the user does.
    void click(QWidget* button) {
        ASSERT_NE(button, nullptr);
        static_cast<QAbstractButton*>(button)->click();
    }
};

TEST_F(FilmReelStream, TheSwitchNarrowsThePictureCanvasAndStartsThePictureInViewAfresh) {
    start(4);
    const WindowLayout with_reel = window_layout(208, 180, true);
    EXPECT_EQ(shown_after(2, [this] { click(v->buttonreel); }), 2);
    EXPECT_EQ(v->film_reel_mode, 1);
    EXPECT_EQ(v->canvas_width, with_reel.canvas_width);
    ASSERT_NE(v->canvas_left, nullptr);
    EXPECT_EQ(v->canvas_left->item_count(), v->reel_list_l.size());
    EXPECT_FALSE(v->reel_list_l.empty());
    EXPECT_EQ(v->pic_in_img2, 1) << "a fresh strip";
    EXPECT_EQ(v->img2.width(), with_reel.canvas_width);
    EXPECT_NE(v->buttonreel->styleSheet().indexOf(QColor("pink").name()), -1);

    EXPECT_EQ(shown_after(3, [this] { click(v->buttonreel); }), 3);
    EXPECT_EQ(v->film_reel_mode, 0);
    EXPECT_EQ(v->canvas_width, 208);
    EXPECT_EQ(v->canvas_left, nullptr);
    EXPECT_TRUE(v->reel_list_l.empty());
}

TEST_F(FilmReelStream, SquaresFollowTheScrollStepAloneNotTheWheelNorTheSpaceKey) {
    start(4);
    v->film_reel_mode = 1;  // the first pass rebuilds with the reel
    v->incr = -2;
    constexpr int frames = 12;
    // Held as an item and not as a list index, because recycling shifts the indexes.
    platform::ItemId square = 0;
    double top_before = 0, view_before = 0, top_after = 0, view_after = 0;
    shown_after(
        2,
        [&] {
            // A square in the middle of the band, far from either end during these frames.
            square = v->reel_list_l[v->reel_list_l.size() / 2];
            top_before = v->canvas_left->coords(square)[1];
            view_before = v->crop_height;
            const long now = v->pump.pumps();
            // The wheel and the key come at frames 2 and 5 of the 12 measured, so their effect is
            // in the view's position when it is read.
            at_frame[now + 2] = [this] { v->ops.mouse_wheel(-120); };
            at_frame[now + 5] = [this] { send_key(Qt::Key_Space, " "); };
            at_frame[now + frames] = [&] {
                top_after = v->canvas_left->coords(square).at(1);
                view_after = v->crop_height;
            };
        },
        frames_into_picture);
    // Each frame moves before it pumps: the frames after the one that armed this.
    EXPECT_EQ(top_after - top_before, frames * -2);
    // The scroll alone accounts for 12 x 2 = 24 pixels; the rest, more than half a canvas height,
    // can only come from the two inputs.
    EXPECT_GT(view_after - view_before, frames * 2 + v->canvas_height2)
        << "the wheel and the space key moved the picture further";
}
