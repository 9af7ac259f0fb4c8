#include "platform/event_pump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

namespace platform {

void EventPump::pump() {
    if (before_pump) before_pump(pumps_);
    ++pumps_;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Outside an event loop deleteLater() is never carried out unless asked for here; this is a
    // safe point, as no handler is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Updates scheduled by the handlers above are still posted; paint them in this pump.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

}  // namespace platform
