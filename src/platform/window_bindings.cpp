/*
 * Routes application events to bound handlers through one event filter. Key, wheel and close
 * events that find a handler stop here, while resize events are reported and still reach their
 * widget. Handlers run synchronously inside the filter and may change the bindings, so each is
 * called through a local copy.
 */
#include "platform/window_bindings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

namespace platform {

namespace {
bool is_digit_text(const QString& text) { return text.size() == 1 && text.at(0).isDigit(); }

// A row with a key code is decided by that code alone: its text and the modifiers don't count.
bool key_matches(const KeyBinding& row, const QKeyEvent& event) {
    if (row.key != 0) return event.key() == row.key;
    if (row.text.isEmpty() || event.text() != row.text) return false;
    // The keypad's digits are other keys than the row of digits.
    return !(is_digit_text(row.text) && event.modifiers().testFlag(Qt::KeypadModifier));
}
}  // namespace

WindowBindings::WindowBindings(QWidget* window) : window_(window) {
    qApp->installEventFilter(this);
}

WindowBindings::~WindowBindings() {
    // The application object may already be gone when the bindings are destroyed.
    if (qApp) qApp->removeEventFilter(this);
}

void WindowBindings::bind_key(KeyBinding binding) { keys_.push_back(std::move(binding)); }

void WindowBindings::bind_wheel(std::function<void(int)> handler) {
    wheel_ = std::move(handler);
    wheel_rest_ = 0;
}

void WindowBindings::bind_close(std::function<void()> handler) { close_ = std::move(handler); }

void WindowBindings::bind_resize(QWidget* widget, std::function<void(QSize)> handler) {
    resizes_.emplace_back(widget, std::move(handler));
    // A freed widget's address may be reused by a new one, which is not bound.
    connect(widget, &QObject::destroyed, this, [this](QObject* gone) {
        std::erase_if(resizes_, [gone](const auto& row) { return row.first == gone; });
    });
}

// isAncestorOf stops at window borders, so a dialog opened as a child of the window keeps its own
// keys and wheel.
bool WindowBindings::belongs_to_window(QObject* object) const {
    if (!window_ || !object) return false;
    if (object->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(object);
        return widget == window_ || window_->isAncestorOf(widget);
    }
    // Qt delivers input to the native window object before the widgets, so that one counts as
    // well.
    if (object->isWindowType()) return object == window_->windowHandle();
    return false;
}

bool WindowBindings::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (!belongs_to_window(watched)) return false;
        const auto& key_event = *static_cast<QKeyEvent*>(event);
        // The first matching row wins; later rows for the same key are not reached.
        for (const KeyBinding& row : keys_) {
            if (!key_matches(row, key_event)) continue;
            // The handler may rebind keys; keep its own copy alive while it runs.
            const auto handler = row.handler;
            if (handler) handler();
            return true;
        }
        return false;
    }
    case QEvent::Wheel: {
        if (!wheel_ || !belongs_to_window(watched)) return false;
        wheel_rest_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
        const auto handler = wheel_;
        while (std::abs(wheel_rest_) >= wheel_notch) {
            const int notch = wheel_rest_ > 0 ? wheel_notch : -wheel_notch;
            // Taken off before the call: a handler that calls bind_wheel sets the rest to 0, which
            // then ends the loop. Example: steps of 50, 50 and 50 add up to 150, giving one call
            // with 120 and leaving 30.
            wheel_rest_ -= notch;
            handler(notch);
        }
        // Consumed, or it would be counted again at every parent it propagates to.
        return true;
    }
    case QEvent::Close: {
        if (!close_ || watched != window_) return false;
        // An ignored close request leaves the window open.
        event->ignore();
        const auto handler = close_;
        handler();
        return true;
    }
    case QEvent::Resize: {
        for (const auto& [widget, handler] : resizes_) {
            if (widget != watched) continue;
            const auto call = handler;
            call(static_cast<QResizeEvent*>(event)->size());
            // The handler may have bound another widget and so moved the rows in memory; the loop
            // must not go on after the call.
            break;
        }
        return false;
    }
    default:
        return false;
    }
}

}  // namespace platform
