#pragma once
// Keys, the mouse wheel, the close request and size changes, bound on the top-level window
// whatever widget has the focus. A key table is data: one row per binding.
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace platform {

// Angle-delta units of one wheel notch (1/8 degree each): the delta a wheel handler is called with.
inline constexpr int wheel_notch = 120;

struct KeyBinding {
    int key = 0;   // Qt::Key for named keys (space, arrows, Escape); 0 when `text` is used
    QString text;  // exact text of the key for letters and digits ("d", "1"); Shift or
                   // Caps Lock changes the text and so matches nothing
    std::function<void()> handler;
};

class WindowBindings : public QObject {
    Q_OBJECT
public:
    // Filters the events of the whole application for `window` and its children.
    explicit WindowBindings(QWidget* window);
    ~WindowBindings() override;

    void bind_key(KeyBinding binding);
    // Called with +wheel_notch or -wheel_notch for every whole notch; smaller steps of high-resolution wheels
    // and touchpads are added up until they make a notch.
    void bind_wheel(std::function<void(int delta)> handler);
    // The window's close request. With a handler bound the window does not close by itself.
    void bind_close(std::function<void()> handler);
    // Size changes of `widget` (any widget of the window).
    void bind_resize(QWidget* widget, std::function<void(QSize)> handler);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool belongs_to_window(QObject* object) const;

    QPointer<QWidget> window_;  // null once the window is gone: it may go before the bindings
    std::vector<KeyBinding> keys_;
    std::function<void(int)> wheel_;
    int wheel_rest_ = 0;
    std::function<void()> close_;
    std::vector<std::pair<QWidget*, std::function<void(QSize)>>> resizes_;
};

}  // namespace platform
