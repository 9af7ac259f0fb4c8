#include "core/display_loop.h"

#include <QColor>
#include <QFile>
#include <QImage>

#include "core/startup.h"
#include "viewer_fixture.h"

// The whole display loop on a small window (208 x 180 picture canvas) under the virtual clock,
// on a folder of four solid pictures 100 x 50 (208 x 104 at the start size mode).
class DisplayLoop : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        screen.size = {320, 240};
        make_solid_pictures("pics", 4, 100, 50);
        write("vertical_folder.txt", path("pics").toUtf8());  // folder only: start position 1
        startup(*v);
        v->count1 = 0;
        v->probes.on_view_opened = [this] { opened.push_back(v->count1); };
    }
    // Runs passes and returns the positions they opened.
    std::vector<int> passes(int n) {
        opened.clear();
        for (int i = 0; i < n; ++i) display_pass(*v);
        return opened;
    }
    std::vector<int> opened;
};

TEST_F(DisplayLoop, SeqStreamsInListOrderAndWraps) {
    EXPECT_EQ(passes(5), (std::vector<int>{1, 2, 3, 4, 1}));
    EXPECT_EQ(v->canvas_width, 208);  // the first pass rebuilt the canvases without a reel
    EXPECT_EQ(v->pic_in_img2, 2);
    EXPECT_EQ(v->previous_incr, -1);
}

TEST_F(DisplayLoop, TurningUpWithTwoPicturesJoinsTheOneBeyondTheOther) {
    EXPECT_EQ(passes(2), (std::vector<int>{1, 2}));  // the strip holds 1 above 2
    v->incr = 1;
    EXPECT_EQ(passes(2), (std::vector<int>{4, 3}));  // beyond 1 lies 4 (wrapped), then 3
    EXPECT_EQ(v->pic_in_img2, 2);
}

TEST_F(DisplayLoop, TurningWithOnePictureStillTakesTheDoubleStep) {
    EXPECT_EQ(passes(1), (std::vector<int>{1}));
    v->incr = 1;
    EXPECT_EQ(passes(1), (std::vector<int>{3}));  // 1 is on the screen; 4 is passed over
}

TEST_F(DisplayLoop, TurningAfterANewCropTakesASingleStep) {
    EXPECT_EQ(passes(1), (std::vector<int>{1}));
    v->incr = 1;
    v->Risaizumode3 = 1;
    EXPECT_EQ(passes(1), (std::vector<int>{4}));
    EXPECT_EQ(v->Risaizumode3, 0);
}

TEST_F(DisplayLoop, GoNextIsReconciledBeforeGoBack) {
    passes(2);
    ASSERT_EQ(v->past_count1, 2);
    // What a go-next and a go-back handler leave in the same pass.
    v->count1 = 3;
    v->count1disable = 1;
    v->disablegonextpicture = 1;
    v->gonextcommand = 1;
    v->gobackcommand = 1;
    v->renzokuinit = 1;
    EXPECT_EQ(passes(1), (std::vector<int>{1}));  // 2 -> 3 by go-next, then 2 - 1 by go-back
    EXPECT_EQ(v->gonextcommand, 0);
    EXPECT_EQ(v->gobackcommand, 0);
    EXPECT_EQ(v->count1disable, 0);
}

// The walk of a go command wraps round the end of the list like the stepping: it opens the
// picture it counted to (each picture is a colour of its own), not only names its position.
TEST_F(DisplayLoop, GoCommandsAcrossTheEndOfTheListOpenThePictureTheyCountTo) {
    struct Row {
        int past, now;  // the last view's picture, and count1 as the handler set it
        bool next;
        int expected;
    };
    const Row rows[] = {
        {4, 1, true, 1},  {4, 2, true, 2},  {3, 1, true, 1},
        {1, 4, false, 4}, {1, 3, false, 3}, {2, 4, false, 4},
    };
    const Qt::GlobalColor colours[] = {Qt::red, Qt::blue, Qt::yellow, Qt::magenta};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.next ? "next" : "back") << " from " << row.past
                                        << " with count1 " << row.now);
        for (int i = 0; i < 8 && v->past_count1 != row.past; ++i) passes(1);
        ASSERT_EQ(v->past_count1, row.past);
        v->count1 = row.now;
        v->count1disable = 1;
        v->disablegonextpicture = 1;
        (row.next ? v->gonextcommand : v->gobackcommand) = 1;
        v->renzokuinit = 1;
        EXPECT_EQ(passes(1), (std::vector<int>{row.expected}));
        const imaging::Picture& shown = v->resized_img1;  // the new strip's one picture
        ASSERT_EQ(shown.width(), 208);
        EXPECT_EQ(QColor(shown.red(104, 52), shown.green(104, 52), shown.blue(104, 52)),
                  QColor(colours[row.expected - 1]));
    }
}

TEST_F(DisplayLoop, OutsideSeqEveryPassStepsOneAndWrapsAtBothEnds) {
    v->renzokumode = 0;
    v->count1 = 3;
    EXPECT_EQ(passes(2), (std::vector<int>{4, 1}));
    v->incr = 1;
    EXPECT_EQ(passes(2), (std::vector<int>{4, 3}));
    EXPECT_EQ(v->border, 0);
}

TEST_F(DisplayLoop, OutsideSeqAStandingViewWaitsForAHandler) {
    v->renzokumode = 0;
    v->incr = 0;
    const long start = v->pump.pumps();
    at_frame[start + 1000] = [this] { v->outofimagescroll = 1; };  // long after the 3 s pause
    EXPECT_EQ(passes(1), (std::vector<int>{1}));
    EXPECT_EQ(v->pump.pumps(), start + 1001);
    at_frame[v->pump.pumps() + 1000] = [this] { v->outofimagescroll = 1; };
    EXPECT_EQ(passes(1), (std::vector<int>{2}));  // and a standing view steps forward
}

TEST_F(DisplayLoop, APictureWhoseFileGoesBeforeItsViewIsBuiltIsSkipped) {
    // Picture 2 opens, but for no size the pass asks for, and its file goes before the pass
    // needs its pixels: the pass goes on to 3 as if 2 had not opened.
    const Operation opener = v->ops.gonextpicture;
    v->ops.gonextpicture = [this, opener] {
        opener();
        if (v->count1 != 2) return;
        const auto no_sizes = [](int, int) { return std::vector<QSize>{}; };
        v->img0 = imaging::Picture::open_for_sizes(path("pics/2.png"), no_sizes).value();
        ASSERT_TRUE(QFile::remove(path("pics/2.png")));
    };
    EXPECT_EQ(passes(2), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(v->count1, 3);
    EXPECT_EQ(v->past_count1, 3);
    EXPECT_EQ(v->pic_in_img2, 2);
    const imaging::Picture& newest = v->resized_img1;
    ASSERT_EQ(newest.width(), 208);
    EXPECT_EQ(QColor(newest.red(104, 52), newest.green(104, 52), newest.blue(104, 52)),
              QColor(Qt::yellow));
}

TEST_F(DisplayLoop, ExitRequestEndsAtTheTopOfTheNextPass) {
    passes(1);
    v->getoutofprogram = 1;
    v->emergencyquit = 1;
    try {
        display_pass(*v);
        FAIL() << "the pass went on after an exit request";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.status, 0);
    }
    EXPECT_EQ(v->emergencyquit, 0);
}
