// Dragging a crop rectangle on the sub-window's thumbnail, and the rectangle in picture pixels.
#include "overlays/crop.h"

#include <QApplication>
#include <QMouseEvent>

#include "core/startup.h"
#include "overlays/subwin.h"
#include "overlays/thumbnail.h"
#include "viewer_fixture.h"

namespace {

using imaging::Picture;

struct Box {
    int rx0, ry0, rx1, ry1;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << b.rx0 << ", " << b.ry0 << ", " << b.rx1 << ", " << b.ry1;
}

void send_mouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A scrolling view of picture 2 of 3, a 600 x 200 picture, on a 900 x 600 picture canvas: its
// thumbnail is 300 x 100 at (589, 489), a scale of 2.
class Crop : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        make_window(*v);
        v->canvas_width = 900;
        v->canvas_height = 600;
        v->count = 3;
        scene(2, 600, 200);
    }
    // Picture `index` (w x h) alone in a running scroll at speed -1, its sub-window drawn.
    void scene(int index, int w, int h) {
        v->canvas->remove(QString::fromUtf8(subwindow_tag));
        v->img0 = Picture::black(w, h);
        v->count1 = index;
        v->pic_in_img2 = 1;
        make_thumbnail(*v, v->img0);
        create_subwin(*v);
        v->in_image_scroll = 1;
        v->incr = -1;
        v->outofimagescroll = 0;
        v->count1disable = 0;
        v->renzokuinit = 0;
        v->Risaizumode = 0;
    }
    // A drag through `points` (none: a click); released elsewhere, which must not matter.
    void drag(QPoint from, const std::vector<QPoint>& points) {
        send_mouse(v->canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (QPoint p : points) send_mouse(v->canvas, QEvent::MouseMove, p, Qt::LeftButton);
        send_mouse(v->canvas, QEvent::MouseButtonRelease, QPointF(3, 3), {});
    }
    Box mapped() {
        map_crop(*v);
        return {v->rx0, v->ry0, v->rx1, v->ry1};
    }
    std::vector<double> rectangle() const {
        return {double(v->startX), double(v->startY), double(v->curX), double(v->curY)};
    }
};

TEST_F(Crop, DragsAcceptedAtTwentyPixelsEachWayAndMappedAtTheHorizontalScale) {
    struct Case {
        const char* what;
        QPoint from;
        std::vector<QPoint> through;
        bool accepted;
        Box box;
    };
    const Case cases[] = {
        {"the example", {600, 500}, {{650, 530}, {700, 560}}, true, {22, 22, 222, 142}},
        {"reversed", {700, 560}, {{600, 500}}, true, {22, 22, 222, 142}},
        {"20 x 20", {600, 500}, {{620, 520}}, true, {22, 22, 62, 62}},
        {"past the bottom-right edge", {600, 500}, {{2000, 2000}}, true, {22, 22, 600, 200}},
        {"past the top-left edge", {700, 560}, {{0, 0}}, true, {0, 0, 222, 142}},
        {"19 high", {600, 500}, {{700, 519}}, false, {}},
        {"19 wide", {600, 500}, {{619, 560}}, false, {}},
        {"wide enough, then back", {600, 500}, {{700, 560}, {610, 560}}, false, {}},
        {"a click", {600, 500}, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        v->area_count1 = 0;
        v->startX = v->startY = v->curX = v->curY = 0;
        scene(2, 600, 200);
        drag(c.from, c.through);
        EXPECT_EQ(v->pressevent, 0);
        EXPECT_EQ(v->incr, -1) << "the scroll goes on at its speed";
        if (!c.accepted) {
            EXPECT_EQ(v->area_count1, 0);
            EXPECT_EQ(v->Risaizumode, 0);
            EXPECT_EQ(v->outofimagescroll, 0);
            EXPECT_EQ(rectangle(), (std::vector<double>{0, 0, 0, 0}));
            EXPECT_FALSE(v->canvas->exists(v->area)) << "no crop frame on a picture without crop";
            continue;
        }
        EXPECT_EQ(v->area_count1, 2);
        EXPECT_EQ(v->Risaizumode, 1);
        EXPECT_EQ(v->Risaizumode2, 0);
        EXPECT_EQ(v->Risaizumode3, 0);
        EXPECT_EQ(v->outofimagescroll, 1);
        EXPECT_EQ(v->count1disable, 1);
        EXPECT_EQ(v->renzokuinit, 1);
        EXPECT_EQ(v->canvas->coords(v->area), rectangle());
        EXPECT_EQ(mapped(), c.box);
    }
}

TEST_F(Crop, ClickKeepsTheCropAndRedrawingTheOwnersCropMarksIt) {
    drag({600, 500}, {{700, 560}});
    ASSERT_EQ(v->area_count1, 2);
    const std::vector<double> accepted = rectangle();
    scene(2, 600, 200);  // the owner shown again, its crop frame with it
    ASSERT_TRUE(v->canvas->exists(v->area));

    drag({650, 520}, {});
    EXPECT_EQ(v->area_count1, 2);
    EXPECT_EQ(v->Risaizumode, 0);
    EXPECT_EQ(v->outofimagescroll, 0);
    EXPECT_EQ(rectangle(), accepted);
    EXPECT_EQ(v->canvas->coords(v->area), accepted) << "the frame is back on the crop";

    drag({620, 510}, {{720, 580}});  // drawn again on the owner
    EXPECT_EQ(v->area_count1, 2);
    EXPECT_EQ(v->Risaizumode, 1);
    EXPECT_EQ(v->Risaizumode2, 1);
    EXPECT_EQ(v->Risaizumode4, 1);
    EXPECT_EQ(v->outofimagescroll, 1);
    EXPECT_EQ(mapped(), (Box{62, 42, 262, 182}));

    scene(3, 600, 200);  // another picture: a rejected drag leaves no frame on it
    drag({600, 500}, {{610, 510}});
    EXPECT_EQ(v->area_count1, 2);
    EXPECT_FALSE(v->canvas->exists(v->area));
}

TEST_F(Crop, StopControlKeepsTheScrollStoppedAndAStandingScrollTakesThePausedStep) {
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "rejected");
        scene(2, 600, 200);
        v->still_mode = 1;
        v->incr = 0;
        v->pre_incr = -3;  // what the stop control saved
        drag({600, 500}, {{accept ? 700 : 610, 560}});
        EXPECT_EQ(v->Risaizumode, accept ? 1 : 0);
        EXPECT_EQ(v->incr, 0);
        EXPECT_EQ(v->pre_incr, -3);
    }
    scene(2, 600, 200);
    v->still_mode = 0;
    v->incr = 0;
    v->pre_incr = -2;
    drag({650, 520}, {});  // inside the crop frame: its outline takes no press
    EXPECT_EQ(v->incr, -2);

    v->in_image_scroll = 0;  // outside a scroll nothing happens
    v->incr = -1;
    v->area_count1 = 0;
    drag({600, 500}, {{700, 560}});
    EXPECT_EQ(v->incr, -1);
    EXPECT_EQ(v->pressevent, 0);
    EXPECT_EQ(v->area_count1, 0);
}

TEST_F(Crop, ADragToTheThumbnailsBottomAndRightEdgesReachesThePicturesEdges) {
    // 1248 x 810: the 600 x 200 picture's thumbnail is 416 x 138 (its height truncated from
    // 138.67) at (821, 661); at the horizontal scale its bottom edge lies at row 199.04.
    v->canvas_width = 1248;
    v->canvas_height = 810;
    scene(2, 600, 200);
    ASSERT_EQ(v->canvas->bbox(v->label4), QRectF(821, 661, 416, 138));
    drag({1000, 700}, {{1247, 809}});
    ASSERT_EQ(v->Risaizumode, 1);
    EXPECT_EQ(mapped(), (Box{258, 56, 600, 200}));

    v->area_count1 = 0;  // no crop frame over the thumbnail to take the next press
    scene(2, 600, 200);
    drag({1000, 700}, {{1236, 798}});  // the last pixels inside: the scale alone
    ASSERT_EQ(v->Risaizumode, 1);
    EXPECT_EQ(mapped(), (Box{258, 56, 598, 197}));
}

TEST_F(Crop, BoxLiesInsideThePictureAndIsNeverEmpty) {
    // A thumbnail far larger than its picture: the drag covers less than one picture pixel.
    scene(2, 10, 5);                 // thumbnail 300 x 150 at (589, 439), a scale of 1/30
    drag({592, 442}, {{612, 462}});  // inside the blue frame's outline
    ASSERT_EQ(v->Risaizumode, 1);
    EXPECT_EQ(mapped(), (Box{0, 0, 1, 1}));

    // The thumbnail gone: scale 1 from the canvas origin, so the box lies beyond the picture.
    scene(2, 100, 50);
    v->startX = 600, v->startY = 500, v->curX = 700, v->curY = 560;
    v->canvas->remove(QString::fromUtf8(subwindow_tag));
    EXPECT_EQ(mapped(), (Box{99, 49, 100, 50}));
    v->startX = 20, v->startY = 10, v->curX = 70, v->curY = 30;
    EXPECT_EQ(mapped(), (Box{20, 10, 70, 30}));
}

}  // namespace
