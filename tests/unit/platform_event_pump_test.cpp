#include "platform/event_pump.h"

#include <gtest/gtest.h>
#include <QPointer>
#include <QWidget>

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
    pump.pump();
    EXPECT_TRUE(widget.isNull());
}

TEST(PlatformEventPump, PaintsPendingUpdatesInTheSamePump) {
    platform::EventPump pump;
    PaintCounter widget;
    widget.resize(50, 50);
    widget.show();
    pump.pump();
    const int before = widget.paints;
    // As a key handler would: the update is asked for while the pump delivers events.
    QMetaObject::invokeMethod(
        &widget, [&] { widget.update(); }, Qt::QueuedConnection);
    pump.pump();
    EXPECT_EQ(widget.paints, before + 1);
}

TEST(PlatformEventPump, NumbersPumpsFromZero) {
    platform::EventPump pump;
    std::vector<long> seen;
    pump.before_pump = [&](long n) { seen.push_back(n); };
    pump.pump();
    pump.pump();
    EXPECT_EQ(seen, (std::vector<long>{0, 1}));
    EXPECT_EQ(pump.pumps(), 2);
}

}  // namespace
