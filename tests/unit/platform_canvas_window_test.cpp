// Window items: child widgets placed by anchor, above the drawn items, freed by the delivery.
#include "platform/canvas.h"
#include "platform/event_pump.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

using platform::Anchor;
using platform::Canvas;

namespace {

class PlatformCanvasWindow : public ::testing::Test {
protected:
    // Qt reports a child as visible only while its parents are, so the isVisible check below needs
    // a shown canvas.
    void SetUp() override { canvas.show(); }
    Canvas canvas{nullptr, 300, 200};
    platform::EventPump pump;
};

TEST_F(PlatformCanvasWindow, AnchorPlacesTheWidgetAndItIsAChildOfTheCanvas) {
    struct Case {
        Anchor anchor;
        QPoint top_left;
        QPoint top_left_resized;  // moved by (10, 5), then 60 x 40
    };
    // For center, half of 40 x 20 is taken from (100, 50), giving (80, 40). After the move and
    // resize, half of 60 x 40 is taken from (110, 55), giving (80, 35). For south the anchor is
    // the middle of the bottom edge, so the full height comes off: 55 - 40 = 15.
    const Case cases[] = {{Anchor::north_west, {100, 50}, {110, 55}},
                          {Anchor::center, {80, 40}, {80, 35}},
                          {Anchor::south, {80, 30}, {80, 15}}};
    for (const Case& c : cases) {
        auto* widget = new QWidget;
        widget->setFixedSize(40, 20);
        const auto item = canvas.create_window(100, 50, widget, c.anchor, {});
        EXPECT_EQ(widget->parentWidget(), &canvas);
        EXPECT_TRUE(widget->isVisible());
        EXPECT_EQ(widget->pos(), c.top_left);
        EXPECT_EQ(canvas.window_widget(item), widget);

        canvas.move(item, 10, 5);
        EXPECT_EQ(widget->pos(), c.top_left + QPoint(10, 5));
        // coords gives the anchor point, not the widget's top left corner.
        EXPECT_EQ(canvas.coords(item), (std::vector<double>{110, 55}));
        // The canvas must follow a size change made directly on the widget, without being called
        // and before any events are delivered.
        widget->setFixedSize(60, 40);
        EXPECT_EQ(widget->pos(), c.top_left_resized);
    }
}

TEST_F(PlatformCanvasWindow, KeepsItsAnchorPointWhenTheSizeHintChanges) {
    // A bare label, and a label inside a laid-out frame as the panel's rows are.
    for (const bool framed : {false, true}) {
        auto* label = new QLabel("ab");
        QWidget* widget = label;
        if (framed) {
            widget = new QFrame;
            (new QHBoxLayout(widget))->addWidget(label);
        }
        canvas.create_window(150, 100, widget, Anchor::center, {});
        const auto expect_centred = [&] {
            const QRectF box(widget->geometry());
            // Widgets sit on whole pixels, so a centre can be off by up to half a pixel.
            EXPECT_NEAR(box.center().x(), 150, 0.5) << framed;
            EXPECT_NEAR(box.center().y(), 100, 0.5) << framed;
        };
        expect_centred();
        const int narrow = widget->width();

        label->setText("a much longer text than before");
        // Qt passes on a changed size hint through posted events, so they must be delivered before
        // the new width is checked.
        pump.deliver();
        EXPECT_GT(widget->width(), narrow) << framed;
        expect_centred();
    }
}

TEST_F(PlatformCanvasWindow, PressOnAWindowItemIsNotTheDrawnItemsBelow) {
    const auto below = canvas.create_rectangle(0, 0, 300, 200, Qt::red, 0, Qt::red, {});
    int presses = 0;
    canvas.bind(below, {[&](QPointF) { ++presses; }, {}, {}});
    auto* label = new QLabel("passes presses on to its parent");
    canvas.create_window(20, 20, label, Anchor::north_west, {});

    // QLabel ignores the press, so Qt offers it to the canvas, at (25, 25) in canvas coordinates.
    // The rectangle lies there too, but must not get it.
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), label->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &event);
    EXPECT_EQ(presses, 0);
}

TEST_F(PlatformCanvasWindow, ButtonRemovingItsOwnItemIsFreedByThePump) {
    auto* button = new QPushButton("next");
    // QPointer turns null when the button is destroyed, which lets the test see the moment it is
    // freed.
    QPointer<QPushButton> watch(button);
    const auto item = canvas.create_window(10, 10, button, Anchor::north_west, {"panel"});
    bool alive_in_own_signal = false;
    // The button is still emitting its signal while its item is removed, so deleting it at once
    // would pull it from under its own call. It has to be hidden but alive here.
    QObject::connect(button, &QPushButton::clicked, [&] {
        canvas.remove("panel");
        alive_in_own_signal = !watch.isNull() && watch->isHidden();
    });

    // The click arrives as an event, as a real one does, and is delivered by the pump.
    QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
    // One delivery must do both: run the queued click and free the button afterwards.
    pump.deliver();
    EXPECT_TRUE(alive_in_own_signal);
    EXPECT_FALSE(canvas.exists(item));
    EXPECT_TRUE(watch.isNull());
}

}  // namespace
