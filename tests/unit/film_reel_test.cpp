#include "overlays/film_reel.h"

#include "core/startup.h"
#include "viewer_fixture.h"

class FilmReel : public ViewerFixture {
protected:
    void rebuild(int width, int height, int reel_on) {
        if (!v->root) make_window(*v);
        v->canvas_width_initial = width;
        v->canvas_height = height;
        v->film_reel_mode = reel_on;
        display_reel(*v);
    }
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
    for (int frame = 1; frame <= 27; ++frame) reel_step(*v);
    ASSERT_EQ(v->reel_list_l.size(), 13u);
    EXPECT_EQ(square(12), (std::vector<double>{18, 720, 54, 756}));
    EXPECT_EQ(square(11), (std::vector<double>{18, 648, 54, 684}));
    EXPECT_EQ(v->canvas_left->item_count(), 13u);

    v->incr = 3;  // and back down past the lower end
    for (int frame = 0; frame < 40; ++frame) reel_step(*v);
    EXPECT_EQ(v->canvas_left->item_count(), 13u);
    for (std::size_t i = 1; i < 13; ++i) EXPECT_EQ(square(i)[1] - square(i - 1)[1], 72);
    EXPECT_LT(square(12)[1], v->canvas_height_bot);

    rebuild(900, 600, 1);  // off and on again: the start positions
    EXPECT_EQ(square(0), (std::vector<double>{18, -162, 54, -126}));
}
