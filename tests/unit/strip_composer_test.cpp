#include "core/strip_composer.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>
#include <QRandomGenerator>

#include <algorithm>
#include <vector>

#include "core/constants.h"
#include "core/picture_item.h"
#include "core/startup.h"
#include "core/strip_position.h"
#include "viewer_fixture.h"

namespace {

constexpr int cw = 1073, ch = 810;  // picture canvas on a 1920 x 1080 screen
constexpr int down = -1, up = 1;

const QColor red(220, 0, 0), green(0, 200, 0), blue(0, 0, 230), yellow(230, 230, 0);

imaging::Picture solid(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return imaging::Picture::from_qimage(image);
}

QColor colour_at(const imaging::Picture& p, int x, int y) {
    return QColor(p.red(x, y), p.green(x, y), p.blue(x, y));
}

// The pixel that the strip shows at (x, y).
QColor colour_at(const StripImage& strip, int x, int y) {
    return colour_at(strip.composed().value(), x, y);
}

// Rows [first, last] of column x hold `colour`, checked at both ends and the middle.
void expect_rows(const StripImage& strip, int x, int first, int last, QColor colour) {
    const imaging::Picture p = strip.composed().value();
    for (int y : {first, (first + last) / 2, last})
        EXPECT_EQ(colour_at(p, x, y), colour) << "row " << y << " column " << x;
}

Strip build(const Strip& old, const imaging::Picture& picture, int incr, int previous_incr,
            bool new_strip = false, int width = cw) {
    return build_strip(old, picture, StripCourse{incr, previous_incr, new_strip}, width, ch);
}

}  // namespace

// The walk through a folder in mode 3 on 1073 x 810: 800 x 600 (shown 1073 x 804), a picture
// of display height 1500, one of 600, then the direction turns up and a 900-row one comes.
TEST(StripComposer, ConsecutivePicturesJoinWhereTheViewWas) {
    const Strip first = build(Strip{}, solid(cw, 804, red), down, down, true);
    EXPECT_EQ(first.image.width(), cw);
    EXPECT_EQ(first.image.height(), 810);
    EXPECT_EQ(first.newest_height, 0);
    EXPECT_EQ(first.pictures, 1);
    EXPECT_EQ(first.view_top, 0);
    expect_rows(first.image, 500, 0, 2, Qt::black);
    expect_rows(first.image, 500, 3, 806, red);
    expect_rows(first.image, 500, 807, 809, Qt::black);

    // The one-picture strip is kept whole.
    const Strip second = build(first, solid(cw, 1500, green), down, down);
    EXPECT_EQ(second.image.height(), 2310);
    EXPECT_EQ(second.join_row, 810);
    EXPECT_EQ(second.newest_height, 1500);
    EXPECT_EQ(second.pictures, 2);
    EXPECT_EQ(second.view_top, 0);
    EXPECT_EQ(second.kept_band.height(), 810);
    expect_rows(second.image, 0, 3, 806, red);
    expect_rows(second.image, 0, 807, 809, Qt::black);
    expect_rows(second.image, 0, 810, 2309, green);

    // Now only the 1500-row band is kept; the short picture sits in the middle of its slot.
    const Strip third = build(second, solid(cw, 600, blue), down, down);
    EXPECT_EQ(third.image.height(), 2310);
    EXPECT_EQ(third.join_row, 1500);
    EXPECT_EQ(third.newest_height, 810);
    EXPECT_EQ(third.view_top, 690);  // the view shows rows 690..1500, as before
    EXPECT_EQ(third.kept_band.height(), 1500);
    expect_rows(third.image, 1072, 0, 1499, green);
    expect_rows(third.image, 1072, 1500, 1604, Qt::black);
    expect_rows(third.image, 1072, 1605, 2204, blue);
    expect_rows(third.image, 1072, 2205, 2309, Qt::black);

    // Turned up: the band above the old join is kept and the new slot goes on top of it.
    const Strip fourth = build(third, solid(cw, 900, yellow), up, down);
    EXPECT_EQ(fourth.image.height(), 2400);
    EXPECT_EQ(fourth.join_row, 900);
    EXPECT_EQ(fourth.newest_height, 900);
    EXPECT_EQ(fourth.view_top, 900);  // the top of the 1500-row band
    EXPECT_EQ(fourth.kept_band.height(), 1500);
    expect_rows(fourth.image, 0, 0, 899, yellow);
    expect_rows(fourth.image, 0, 900, 2399, green);

    // Going on up keeps the newest slot (the top newest_height rows).
    const Strip fifth = build(fourth, solid(cw, 700, red), up, up);
    EXPECT_EQ(fifth.image.height(), 810 + 900);
    EXPECT_EQ(fifth.join_row, 810);
    EXPECT_EQ(fifth.view_top, 810);
    expect_rows(fifth.image, 9, 0, 54, Qt::black);
    expect_rows(fifth.image, 9, 55, 754, red);
    expect_rows(fifth.image, 9, 755, 809, Qt::black);
    expect_rows(fifth.image, 9, 810, 1709, yellow);

    // Turned down after an upward build: the bottom newest_height rows are kept.
    const Strip sixth = build(fourth, solid(cw, 810, blue), down, up);
    EXPECT_EQ(sixth.image.height(), 900 + 810);
    EXPECT_EQ(sixth.join_row, 900);
    EXPECT_EQ(sixth.view_top, 90);
    expect_rows(sixth.image, 9, 0, 899, green);
    expect_rows(sixth.image, 9, 900, 1709, blue);
}

// The colour at (x, y) of a strip whose pictures may be banded, from that row alone.
QColor banded_colour_at(const StripImage& strip, int x, int y) {
    return colour_at(strip.band(y, 1).composed().value(), x, 0);
}

// How many of the strip's pictures are banded (kept as they are, not copied into it).
long banded_pictures(const StripImage& strip) {
    return std::count_if(strip.pictures().begin(), strip.pictures().end(),
                         [](const PlacedPicture& p) { return p.picture.banded(); });
}

// A picture too tall to hold whole at the canvas width (a 40 x 2000 one) is joined without
// copying it into the strip: the strip keeps the banded picture, with the same geometry and
// the same rows.
TEST(StripComposer, VeryTallPicturesJoinWithoutBeingCopied) {
    imaging::init_image_library();
    const auto tall = [](QColor colour) {
        return solid(40, 2000, colour).resized(cw, 53650).value();  // 165 MB held whole
    };
    const Strip first = build(Strip{}, tall(red), down, down, true);
    ASSERT_NE(first.image.whole_picture(), nullptr);
    EXPECT_TRUE(first.image.whole_picture()->banded());
    EXPECT_EQ(first.image.height(), 53650);

    const Strip second = build(first, solid(cw, 1500, green), down, down);
    EXPECT_EQ(banded_pictures(second.image), 1);
    EXPECT_EQ(second.image.height(), 53650 + 1500);
    EXPECT_EQ(second.join_row, 53650);
    EXPECT_EQ(second.newest_height, 1500);
    EXPECT_EQ(second.view_top, 53650 - ch);
    EXPECT_EQ(banded_colour_at(second.image, 9, 53649), red);
    EXPECT_EQ(banded_colour_at(second.image, 9, 53650), green);

    // A short picture after it: only the green band is kept, and no banded picture with it.
    const Strip third = build(second, solid(cw, 600, blue), down, down);
    EXPECT_EQ(banded_pictures(third.image), 0);
    EXPECT_EQ(third.image.height(), 1500 + 810);
    expect_rows(third.image, 9, 0, 1499, green);
    expect_rows(third.image, 9, 1605, 2204, blue);

    // Up into a tall one: it goes on top of the band above the old join.
    const Strip fourth = build(third, tall(yellow), up, down);
    EXPECT_EQ(banded_pictures(fourth.image), 1);
    EXPECT_EQ(fourth.image.height(), 53650 + 1500);
    EXPECT_EQ(fourth.join_row, 53650);
    EXPECT_EQ(fourth.view_top, 53650);
    EXPECT_EQ(banded_colour_at(fourth.image, 1000, 0), yellow);
    EXPECT_EQ(banded_colour_at(fourth.image, 1000, 53649), yellow);
    EXPECT_EQ(banded_colour_at(fourth.image, 1000, 53650), green);
}

TEST(StripComposer, NewStripStartsAtTheEndTheViewComesFrom) {
    struct Case {
        int w, h, incr;
        int width, height;
        double view_top;
    };
    const Case cases[] = {
        {cw, 1500, down, cw, 1500, 0},
        {cw, 1500, up, cw, 1500, 690},
        {cw, 600, up, cw, 810, 0},
        {1500, 900, down, 1500, 900, 0},  // a wider picture is kept at its width
    };
    Strip old;
    old.join_row = 321;  // a new strip leaves the join of the last strip alone
    for (const Case& c : cases) {
        const Strip s = build(old, solid(c.w, c.h, red), c.incr, -c.incr, true);
        EXPECT_EQ(s.image.width(), c.width) << c.w << "x" << c.h;
        EXPECT_EQ(s.image.height(), c.height) << c.w << "x" << c.h;
        EXPECT_EQ(s.view_top, c.view_top) << c.w << "x" << c.h;
        EXPECT_EQ(s.join_row, 321);
    }
    const Strip narrow = build(old, solid(202, 600, red), down, down, true);
    expect_rows(narrow.image, 435, 105, 704, red);
    expect_rows(narrow.image, 434, 105, 704, Qt::black);
    expect_rows(narrow.image, 637, 105, 704, Qt::black);
}

TEST(StripComposer, SinglePictureIsWidenedToTheCanvasBeforeTheJoin) {
    Strip old;  // what a non-SEQ pass leaves: one picture, newest_height 0
    old.image = solid(600, 2400, red);
    const Strip s = build(old, solid(cw, 900, blue), down, up);
    EXPECT_EQ(s.image.width(), cw);
    EXPECT_EQ(s.image.height(), 3300);
    EXPECT_EQ(s.join_row, 2400);
    EXPECT_EQ(s.view_top, 2400 - ch);
    expect_rows(s.image, 235, 0, 2399, Qt::black);
    expect_rows(s.image, 236, 0, 2399, red);
    expect_rows(s.image, 835, 0, 2399, red);
    expect_rows(s.image, 836, 0, 2399, Qt::black);
    expect_rows(s.image, 836, 2400, 3299, blue);
}

TEST(StripComposer, KeptPartStaysAtTheLeftWhenTheCanvasWidthChanged) {
    Strip old;
    imaging::Picture two_colours = solid(1200, 1000, red);
    ASSERT_TRUE(two_colours.paste(solid(600, 1000, green), 600, 0));
    old.image = two_colours;
    old.newest_height = 1000;
    old.pictures = 2;

    const Strip narrower = build(old, solid(cw, 810, blue), down, down);
    EXPECT_EQ(narrower.image.width(), cw);
    EXPECT_EQ(colour_at(narrower.image, 0, 10), red);
    EXPECT_EQ(colour_at(narrower.image, 1072, 10), green);

    const int wide = 1300;
    const Strip wider = build(old, solid(800, 810, blue), down, down, false, wide);
    EXPECT_EQ(wider.image.width(), wide);
    EXPECT_EQ(colour_at(wider.image, 1199, 10), green);
    EXPECT_EQ(colour_at(wider.image, 1200, 10), Qt::black);
    EXPECT_EQ(colour_at(wider.image, 249, 1500), Qt::black);  // the new picture is centred
    EXPECT_EQ(colour_at(wider.image, 250, 1500), blue);
    EXPECT_EQ(colour_at(wider.image, 1049, 1500), blue);
    EXPECT_EQ(colour_at(wider.image, 1050, 1500), Qt::black);
}

// The composer on the record and the real picture canvas; the scroll is told to end before its
// first frame.
class StripComposerViewer : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        imaging::init_image_library();
        make_window(*v);
        v->ops.bindRisaizu = [this] { bind_calls.push_back(v->in_image_scroll); };
    }
    std::vector<int> bind_calls;  // in_image_scroll at each call
};

TEST_F(StripComposerViewer, PlacesTheStripAtItsOffsetAndHandsOver) {
    ASSERT_EQ(v->canvas_width, cw);
    ASSERT_EQ(v->canvas_height, ch);
    v->img2 = solid(cw, 2000, green);
    v->border = 1500;
    v->pic_in_img2 = 2;
    v->previous_img1 = solid(cw, 500, green);
    v->gazou[1] = solid(400, 300, red);
    v->xsize = cw;
    v->ysize = 804;
    v->incr = down;
    v->previous_incr = up;
    v->renzokuinit = 0;
    v->zentai_mode = 1;
    v->outofimagescroll = 1;

    ASSERT_TRUE(compose_strip(*v));
    EXPECT_EQ(v->img2.height(), 1500 + 810);
    EXPECT_EQ(v->img2_border, 1500);
    EXPECT_EQ(v->crop_height, 690);
    EXPECT_EQ(v->resized_img1.width(), cw);
    EXPECT_EQ(v->resized_img1.height(), 804);
    EXPECT_EQ(colour_at(v->img2, 500, 1500 + 3), red);
    ASSERT_NE(v->can1, 0);
    EXPECT_EQ(v->canvas->coords(v->can1), (std::vector<double>{0, -690}));
    EXPECT_EQ(v->canvas->tags(v->can1), QStringList{picture_tag});
    EXPECT_EQ(v->canvas->bbox(v->can1)->height(), 2310);
    EXPECT_EQ(v->previous_incr, down);
    EXPECT_EQ(v->renzokuinit, 0);
    EXPECT_EQ(v->in_image_scroll, 0);
    ASSERT_FALSE(bind_calls.empty());
    EXPECT_EQ(bind_calls.front(), 0);  // attached before the scroll starts

    // Sub-window off: the composer attaches nothing itself.
    bind_calls.clear();
    v->zentai_mode = 0;
    v->renzokuinit = 1;
    v->incr = up;
    v->ysize = 1000;
    ASSERT_TRUE(compose_strip(*v));
    EXPECT_EQ(v->img2.height(), 1000);
    EXPECT_EQ(v->canvas->coords(v->can1), (std::vector<double>{0, -190}));  // bottom in view
    EXPECT_EQ(v->previous_incr, up);
    for (int in_scroll : bind_calls) EXPECT_EQ(in_scroll, 1);
}

// Which picture lies under the middle of the view, on a joined strip with the join at row 1500.
TEST_F(StripComposerViewer, PositionUnderTheViewFollowsTheBuildDirection) {
    struct Case {
        int previous_incr, count1;
        double crop_height;  // middle of the view at crop_height + 405
        int expected;
    };
    const Case cases[] = {
        {down, 3, 1094, 2}, {down, 3, 1095, 2}, {down, 3, 1096, 3},  // m < 0, m = 0, m > 0
        {up, 3, 1094, 3},   {up, 3, 1095, 3},   {up, 3, 1096, 4},
        {down, 1, 1095, 5},  // 0 wraps to count
        {up, 5, 1096, 1},    // count + 1 wraps to 1
        {up, 3, 1095.5, 4},  // fractional rows count
    };
    v->count = 5;
    v->pic_in_img2 = 2;
    v->img2_border = 1500;
    v->incr = up;  // the present direction does not matter
    for (const Case& c : cases) {
        v->previous_incr = c.previous_incr;
        v->count1 = c.count1;
        v->crop_height = c.crop_height;
        find_current_count1(*v, 0);
        EXPECT_EQ(v->count1x, c.expected) << c.crop_height << " " << c.previous_incr;
        EXPECT_EQ(v->count1, c.count1);
        find_current_count1(*v, 2);
        EXPECT_EQ(v->count1, c.count1);
        find_current_count1(*v, 1);
        EXPECT_EQ(v->count1, c.expected);
    }
}

TEST_F(StripComposerViewer, OnePictureStripIsTheCurrentPicture) {
    v->count = 5;
    v->count1 = 4;
    v->pic_in_img2 = 1;
    v->img2_border = 1500;
    v->crop_height = 5000;
    v->previous_incr = up;
    find_current_count1(*v, 1);
    EXPECT_EQ(v->count1x, 4);
    EXPECT_EQ(v->count1, 4);
}

namespace {

// Every pixel its own noise, so that a row or column shown from the wrong place shows.
imaging::Picture noise(int width, int height, quint32 seed) {
    QImage image(width, height, QImage::Format_RGB888);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor::fromRgb(random.generate() | 0xff000000u));
    return imaging::Picture::from_qimage(image);
}

QImage rendered(platform::Canvas& canvas) {
    QImage out(canvas.size(), QImage::Format_RGB32);
    out.fill(Qt::magenta);
    canvas.render(&out);
    return out;
}

}  // namespace

// The strip painted from its pictures' own pixels shows what the one composed image of them
// shows, at every place a scroll takes the view: down and up by the step and by wheel notches,
// on the strips of a walk through pictures wider, narrower, shorter and taller than the canvas,
// and through pictures too large to hold whole, painted from their rows alone or as a part.
TEST_F(StripComposerViewer, PlacedPicturesShowWhatTheComposedStripShows) {
    imaging::init_image_library();
    struct Build {
        const char* what;
        int width, height;
        int incr, previous_incr;
        bool new_strip;
        bool banded = false;  // resized from a small picture, too large to hold whole
    };
    const Build builds[] = {
        {"narrow and short, a new strip", 300, 500, down, down, true},
        {"wider than the canvas", cw + 90, 1300, down, down, false},
        {"canvas wide, tall", cw, 2100, down, down, false},
        {"banded, a new strip", cw, 21000, down, down, true, true},
        {"turned up, short, below the banded one", 700, 400, up, down, false},
        {"going on up", 900, 1000, up, up, false},
        {"turned down", cw, 810, down, up, false},
        {"banded, wider than the canvas", cw + 90, 20000, down, down, false, true},
        {"turned up from the banded one", cw, 900, up, down, false},
    };
    const double wheel_notch = 0.04 * ch;  // the wheel's step unit, fractional
    const double steps[] = {-1, -3, -2.5 * wheel_notch, 1, 3, 5 * wheel_notch};
    Strip strip;
    strip.image = noise(cw, 900, 1);
    quint32 seed = 2;
    for (const Build& b : builds) {
        const imaging::Picture picture =
            b.banded ? noise(40, 400, seed++).resized(b.width, b.height).value()
                     : noise(b.width, b.height, seed++);
        ASSERT_EQ(picture.banded(), b.banded) << b.what;
        strip = build(strip, picture, b.incr, b.previous_incr, b.new_strip);
        const StripImage listed = strip.image;
        // The pixels held whole, also where the strip is one banded picture.
        const imaging::Picture composed = listed.composed().value();
        const imaging::Picture held =
            composed.banded() ? composed.rows(0, composed.height()).value() : composed;
        ASSERT_FALSE(held.banded()) << b.what;
        ASSERT_NE(listed.whole_picture(), &held);
        for (const double step : steps) {
            for (int frame = 0; frame < 40; frame += 13) {
                const double top = strip.view_top - step * frame;
                show_picture_item(*v, listed, 0, -top);
                const QImage from_pictures = rendered(*v->canvas);
                show_picture_item(*v, held, 0, -top);
                ASSERT_EQ(from_pictures, rendered(*v->canvas))
                    << b.what << ", step " << step << ", frame " << frame;
            }
        }
    }
}

// A strip that goes on from the last one has its first frame at the next slot of the running
// schedule; a new strip starts the schedule afresh, a full period from now.
TEST_F(StripComposerViewer, AJoinGoesOnInTheRunningFrameSchedule) {
    std::vector<double> slots;
    on_scroll_frame([&](double slot, double) { slots.push_back(slot); });
    v->pump.before_pump = [this](long) { v->outofimagescroll = 1; };  // one frame a scroll
    const double period = v->sleep_time;
    struct Case {
        const char* what;
        int renzokuinit;
        double since_last_slot;  // periods from the last frame's slot to the join
        double first_slot;       // periods from the last frame's slot
    };
    const Case cases[] = {
        {"join within the period", 0, 0.4, 1},
        {"join past the next slot", 0, 1.5, 1.5},  // at once, the schedule from now
        {"new strip", 1, 0.4, 1.4},
    };
    for (const Case& c : cases) {
        const double last_slot = clock.now();
        v->start_time = last_slot - 7 * period;
        v->timecount = 8;
        v->elapsetime = 8 * period;
        v->initscroll = 1;
        clock.set(last_slot + c.since_last_slot * period);
        v->img2 = solid(cw, 900, green);
        v->border = 900;
        v->pic_in_img2 = 2;
        v->gazou[1] = solid(cw, 900, blue);
        v->xsize = cw;
        v->ysize = 900;
        v->renzokuinit = c.renzokuinit;
        v->outofimagescroll = 0;
        slots.clear();
        ASSERT_TRUE(compose_strip(*v));
        ASSERT_EQ(slots.size(), 1u) << c.what;
        EXPECT_NEAR(slots[0], last_slot + c.first_slot * period, 1e-9) << c.what;
        clock.advance(period);
    }
}
