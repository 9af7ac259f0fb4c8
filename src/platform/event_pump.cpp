#include "platform/event_pump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

namespace platform {

void EventPump::deliver() {
    if (before_pump) before_pump(pumps_);
    ++pumps_;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Outside an event loop deleteLater() is never carried out unless asked for here; this is a
    // safe point, as no handler is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace platform
