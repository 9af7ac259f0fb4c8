#include "platform/presenter.h"

#include <QCoreApplication>
#include <QEvent>

namespace platform {

void TimerPacedPresenter::present() {
    // The updates that the frame's handlers scheduled are still posted; paint them now, not at
    // the next delivery.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

}  // namespace platform
