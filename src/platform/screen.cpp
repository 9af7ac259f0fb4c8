#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace platform {

namespace {
QScreen* screen_of(const QWidget* window) {
    if (window && window->screen()) return window->screen();
    return QGuiApplication::primaryScreen();
}
}  // namespace

QSize screen_size(const QWidget* window) {
    QScreen* screen = screen_of(window);
    return screen ? screen->size() : QSize();
}

double refresh_rate(const QWidget* window) {
    QScreen* screen = screen_of(window);
    if (!screen) return 0.0;
    const double rate = screen->refreshRate();
    return std::isfinite(rate) && rate > 0.0 ? rate : 0.0;
}

}  // namespace platform
