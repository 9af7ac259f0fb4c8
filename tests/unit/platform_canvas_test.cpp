// Items of the canvas: tags, stacking, geometry and the mouse bindings on items.
#include "platform/canvas.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>

using platform::Canvas;
using platform::ItemId;

namespace {

platform::Drawable solid_image(int width, int height, QColor colour) {
    auto image = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
    image->fill(colour);
    return image;
}

// Sends one mouse event and returns after it has been handled, so a test can check the result on
// the next line. A move carries NoButton because no button changes state; the buttons still down
// are passed in held.
void send_mouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void press(QWidget* t, QPointF at) { send_mouse(t, QEvent::MouseButtonPress, at, Qt::LeftButton); }
void drag(QWidget* t, QPointF at) { send_mouse(t, QEvent::MouseMove, at, Qt::LeftButton); }
// The held set is empty because it describes the state after the event, when the left button is
// already up.
void release(QWidget* t, QPointF at) { send_mouse(t, QEvent::MouseButtonRelease, at, {}); }

// Each test gets its own canvas of 200 by 100, so item ids, bindings and a grab never carry over
// from one test to another.
class PlatformCanvas : public ::testing::Test {
protected:
    Canvas canvas{nullptr, 200, 100};
};

TEST_F(PlatformCanvas, TagsFindAndRemoveByTag) {
    const ItemId a = canvas.create_rectangle(0, 0, 10, 10, Qt::red, 1, std::nullopt, {"box", "a"});
    const ItemId b = canvas.create_image(5, 5, solid_image(4, 4, Qt::blue), {"pic"});
    const ItemId c = canvas.create_rectangle(1, 1, 2, 2, Qt::red, 0, Qt::green, {"box"});
    // 0 has to stay free as an id, because item_at returns it when there is no item at a point.
    EXPECT_NE(a, 0);
    EXPECT_EQ(canvas.find_withtag("box"), (std::vector<ItemId>{a, c}));
    EXPECT_EQ(canvas.tags(a), (QStringList{"box", "a"}));
    EXPECT_TRUE(canvas.find_withtag("none").empty());

    canvas.remove("box");
    EXPECT_FALSE(canvas.exists(a));
    EXPECT_FALSE(canvas.exists(c));
    EXPECT_TRUE(canvas.exists(b));
    EXPECT_EQ(canvas.item_count(), 1u);
    // Asking about a removed id is allowed and gives an empty answer.
    EXPECT_TRUE(canvas.coords(a).empty());
    EXPECT_FALSE(canvas.bbox(a).has_value());
    EXPECT_FALSE(canvas.bbox("box").has_value());
}

TEST_F(PlatformCanvas, BboxOfEachKindAndOfATag) {
    const ItemId image = canvas.create_image(10.5, 20, solid_image(30, 40, Qt::red), {"all"});
    // The corners are given in reverse, (50, 60) to (40, 30). The box must come back sorted, 10
    // wide and 30 high, and without the outline's width of 3.
    const ItemId rect = canvas.create_rectangle(50, 60, 40, 30, Qt::red, 3, std::nullopt, {"all"});
    auto* widget = new QWidget;
    widget->setFixedSize(16, 8);
    const ItemId window =
        canvas.create_window(100, 50, widget, platform::Anchor::north_west, {"all"});

    EXPECT_EQ(canvas.bbox(image), QRectF(10.5, 20, 30, 40));
    EXPECT_EQ(canvas.bbox(rect), QRectF(40, 30, 10, 30));  // normalised
    EXPECT_EQ(canvas.bbox(window), QRectF(100, 50, 16, 8));
    // The union runs from the image's left at 10.5 to the window's right at 116, which is 105.5
    // wide, and from 20 to 60, where both image and rectangle end.
    EXPECT_EQ(canvas.bbox("all"), QRectF(10.5, 20, 105.5, 40));
}

TEST_F(PlatformCanvas, MoveKeepsFractionsAndMovesEveryTaggedItem) {
    const ItemId image = canvas.create_image(10, 20, solid_image(2, 2, Qt::red), {"strip"});
    const ItemId rect = canvas.create_rectangle(1, 2, 3, 4, Qt::red, 1, std::nullopt, {"strip"});
    const ItemId other = canvas.create_image(0, 0, solid_image(2, 2, Qt::red), {});

    // Positions keep their fractions instead of snapping to pixels. Quarters and halves are exact
    // in binary, so comparing with equality works here.
    canvas.move(image, 0.25, -0.5);
    EXPECT_EQ(canvas.coords(image), (std::vector<double>{10.25, 19.5}));
    canvas.move_tag("strip", 1, 10);
    EXPECT_EQ(canvas.coords(image), (std::vector<double>{11.25, 29.5}));
    EXPECT_EQ(canvas.coords(rect), (std::vector<double>{2, 12, 4, 14}));
    EXPECT_EQ(canvas.coords(other), (std::vector<double>{0, 0}));

    // Unlike move, set_coords replaces the position, and a rectangle takes four numbers.
    canvas.set_coords(rect, {0, 0, 5, 5});
    EXPECT_EQ(canvas.bbox(rect), QRectF(0, 0, 5, 5));
    canvas.set_coords(rect, {7, 7});  // wrong arity: ignored
    EXPECT_EQ(canvas.coords(rect), (std::vector<double>{0, 0, 5, 5}));
}

TEST_F(PlatformCanvas, TopmostDrawnItemIsHitAndLowerPutsItBeneath) {
    const ItemId below = canvas.create_rectangle(0, 0, 50, 50, Qt::red, 1, Qt::red, {"x"});
    // The image covers 20 to 70 both ways, so it overlaps the rectangle between 20 and 50 and is
    // hit there as the later item.
    const ItemId above = canvas.create_image(20, 20, solid_image(50, 50, Qt::red), {"x"});
    auto* widget = new QWidget;
    widget->setFixedSize(10, 10);
    canvas.create_window(30, 30, widget, platform::Anchor::north_west, {"x"});

    EXPECT_EQ(canvas.item_at({10, 10}), below);
    EXPECT_EQ(canvas.item_at({30, 30}), above);  // window items are not drawn items
    EXPECT_EQ(canvas.item_at({49.9, 49.9}), above);
    EXPECT_EQ(canvas.item_at({70, 20}), 0);  // right edge lies outside
    EXPECT_EQ(canvas.item_at({150, 90}), 0);

    canvas.lower(above);
    EXPECT_EQ(canvas.item_at({30, 30}), below);
    // find_withtag lists items from the bottom up, so the lowered image now comes first although
    // it was created second.
    EXPECT_EQ(canvas.find_withtag("x").front(), above);
}

TEST_F(PlatformCanvas, PressOnUnboundTopItemDoesNotReachTheBoundOneBelow) {
    const ItemId below = canvas.create_rectangle(0, 0, 100, 100, Qt::red, 1, Qt::red, {});
    canvas.create_rectangle(0, 0, 20, 20, Qt::red, 1, Qt::red, {});
    int presses = 0;
    // The handlers are given in the order press, drag, release, and any of them may be left empty.
    canvas.bind(below, {[&](QPointF) { ++presses; }, {}, {}});

    // The small rectangle on top has no binding, yet it takes the press: only the topmost item
    // counts, bound or not.
    press(&canvas, {10, 10});
    release(&canvas, {10, 10});
    EXPECT_EQ(presses, 0);
    press(&canvas, {50, 50});
    EXPECT_EQ(presses, 1);
}

TEST_F(PlatformCanvas, FrameWithoutFillIsHitOnItsOutlineOnly) {
    const ItemId picture = canvas.create_image(0, 0, solid_image(100, 100, Qt::red), {});
    // Width 4 is centred on the edge, so the left outline spans x 18 to 22 and the bottom one y 58
    // to 62. That is why 18.5, 21.5 and 61.5 hit the frame while 22.5 falls through to the
    // picture.
    const ItemId frame = canvas.create_rectangle(20, 20, 60, 60, Qt::blue, 4, std::nullopt, {});
    int presses = 0;
    canvas.bind(picture, {[&](QPointF) { ++presses; }, {}, {}});

    EXPECT_EQ(canvas.item_at({40, 40}), picture);  // inside the frame
    EXPECT_EQ(canvas.item_at({18.5, 40}), frame);  // on the outline, outside the box
    EXPECT_EQ(canvas.item_at({21.5, 40}), frame);  // on the outline, inside the box
    EXPECT_EQ(canvas.item_at({22.5, 40}), picture);
    EXPECT_EQ(canvas.item_at({40, 61.5}), frame);
    press(&canvas, {40, 40});
    release(&canvas, {40, 40});
    EXPECT_EQ(presses, 1);
    // This press lands on the outline. The frame has no handler and still keeps it from the
    // picture, so the count stays at 1.
    press(&canvas, {20, 40});
    EXPECT_EQ(presses, 1);

    // With neither outline nor fill there is nothing to hit, not even on the edge at x = 0,
    // although the item is topmost.
    const ItemId invisible = canvas.create_rectangle(0, 0, 100, 100, Qt::blue, 0, std::nullopt, {});
    EXPECT_EQ(canvas.item_at({0, 50}), picture);
    canvas.remove(invisible);
}

TEST_F(PlatformCanvas, DragAndReleaseGoToTheGrabbedItemOutsideIt) {
    const ItemId handle = canvas.create_rectangle(0, 0, 10, 10, Qt::red, 1, Qt::red, {});
    const ItemId other = canvas.create_rectangle(50, 0, 100, 50, Qt::red, 1, Qt::red, {});
    std::vector<QString> log;
    auto record = [&](const QString& what) {
        // The returned handler outlives this call, so it copies the text; the log is shared by
        // reference and keeps the order across both items.
        return [&log, what](QPointF p) {
            log.push_back(QString("%1 %2,%3").arg(what).arg(p.x()).arg(p.y()));
        };
    };
    canvas.bind(handle, {record("press"), record("drag"), record("release")});
    canvas.bind(other, {record("other"), record("other"), record("other")});

    press(&canvas, {5, 5});
    // This point lies on the other item, which has a drag handler too, but the press gave the grab
    // to the handle. The position is passed on as it is, not limited to the item.
    drag(&canvas, {60, 20});
    drag(&canvas, {150, 90});
    release(&canvas, {150, 90});
    drag(&canvas, {60, 20});  // the grab has ended
    EXPECT_EQ(log,
              (std::vector<QString>{"press 5,5", "drag 60,20", "drag 150,90", "release 150,90"}));
}

TEST_F(PlatformCanvas, AHeldItemThatIsRemovedHearsItLostItsRelease) {
    const ItemId held = canvas.create_rectangle(0, 0, 10, 10, Qt::red, 1, Qt::red, {"held"});
    const ItemId other = canvas.create_rectangle(50, 0, 60, 10, Qt::red, 1, Qt::red, {});
    int releases = 0, lost = 0, other_lost = 0;
    // The fourth handler takes no position. It runs in place of the release when a held item is
    // removed, so whoever started something on the press can still end it.
    canvas.bind(held, {[](QPointF) {},
                       {},
                       [&](QPointF) { ++releases; },
                       [&] {
                           ++lost;
                           EXPECT_FALSE(canvas.exists(held)) << "told once it is gone";
                           canvas.remove(other);  // the handler may change the canvas
                       }});
    // This item is removed as well, from inside the first one's handler, but it was not pressed
    // and so must not be told of a loss.
    canvas.bind(other, {[](QPointF) {}, {}, {}, [&] { ++other_lost; }});
    press(&canvas, {5, 5});
    canvas.remove(QString("held"));
    release(&canvas, {5, 5});
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(other_lost, 0) << "not held";
    EXPECT_FALSE(canvas.exists(other));
}

TEST_F(PlatformCanvas, HandlerMayRemoveItsOwnItem) {
    const ItemId item = canvas.create_rectangle(0, 0, 10, 10, Qt::red, 1, Qt::red, {});
    int drags = 0;
    // The item, and with it this handler, is removed while the handler is running. The drag that
    // follows must find neither an item nor a grab.
    canvas.bind(item, {[&](QPointF) { canvas.remove(item); }, [&](QPointF) { ++drags; }, {}});
    press(&canvas, {5, 5});
    drag(&canvas, {6, 6});
    release(&canvas, {6, 6});
    EXPECT_FALSE(canvas.exists(item));
    EXPECT_EQ(drags, 0);
}

}  // namespace
