#include "platform/presenter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace platform {

void TimerPacedPresenter::present() {
    // The updates that the frame's handlers scheduled are still posted; paint them now, not at
    // the next delivery.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    // A canvas that paints on screen takes its updates itself; beside it, the window's own
    // repaint manager was seen holding dirty widgets with no update request pending (the
    // panel's rebuilt counter never showed its new number). Asking each window to sync every
    // frame paints what is dirty; with nothing dirty it returns at once.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        QEvent sync(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(window, &sync);
    }
}

}  // namespace platform
