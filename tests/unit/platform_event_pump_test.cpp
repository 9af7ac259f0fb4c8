#include "platform/event_pump.h"

#include <gtest/gtest.h>
#include <QPointer>
#include <QWidget>

#include "platform/presenter.h"
#include "support/virtual_clock.h"

namespace {

class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(PlatformEventPump, CarriesOutDeferredDeletes) {
    platform::EventPump pump;
    QPointer<QWidget> widget = new QWidget;
    widget->deleteLater();
    pump.deliver();
    EXPECT_TRUE(widget.isNull());
}

// A frame is the delivery, then the presenter: what the handlers asked to be painted is painted
// in that same frame.
TEST(PlatformEventPump, PresenterPaintsTheUpdatesOfTheFramesHandlers) {
    platform::VirtualClock clock;
    platform::TimerPacedPresenter presenter(clock);
    platform::EventPump pump;
    PaintCounter widget;
    widget.resize(50, 50);
    widget.show();
    pump.deliver();
    presenter.present();
    const int before = widget.paints;
    // As a key handler would: the update is asked for while the pump delivers events.
    QMetaObject::invokeMethod(
        &widget, [&] { widget.update(); }, Qt::QueuedConnection);
    pump.deliver();
    presenter.present();
    EXPECT_EQ(widget.paints, before + 1);
}

TEST(PlatformEventPump, NumbersDeliveriesFromZero) {
    platform::EventPump pump;
    std::vector<long> seen;
    pump.before_pump = [&](long n) { seen.push_back(n); };
    pump.deliver();
    pump.deliver();
    EXPECT_EQ(seen, (std::vector<long>{0, 1}));
    EXPECT_EQ(pump.pumps(), 2);
}

}  // namespace
