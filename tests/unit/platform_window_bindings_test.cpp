// The window's key table, wheel notches, close request and size changes.
#include "platform/window_bindings.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

using platform::KeyBinding;
using platform::WindowBindings;

namespace {

// sendEvent delivers before it returns, so a test can check the outcome on its next line without
// running an event loop.
void send_key(QObject* target, int key, const QString& text,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text, repeat);
    QApplication::sendEvent(target, &event);
}

// A focused widget of the window: it sees only the keys the table leaves alone.
class KeyRecorder : public QWidget {
public:
    using QWidget::QWidget;
    int keys = 0;

protected:
    // Leaves the event accepted, so Qt doesn't pass the key on to the parent window.
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

void send_wheel(QObject* target, int delta) {
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

class PlatformWindowBindings : public ::testing::Test {
protected:
    void SetUp() override {
        child->setFocusPolicy(Qt::StrongFocus);
        window.resize(200, 100);
        // Showing creates the native window behind windowHandle(), which two tests send events to,
        // and lets the child get resize events at once instead of at its first show.
        window.show();
        // Each handler appends its row's name to fired, so fired tells which rows ran and in what
        // order.
        for (const auto& [key, text, name] : rows)
            bindings.bind_key({key, text, [this, name = name] { fired.push_back(name); }});
    }

    struct Row {
        int key;
        QString text;
        QString name;
    };
    // A row with key 0 is matched by its text, the others by their key code.
    const std::vector<Row> rows{{0, "d", "d"},
                                {0, "1", "one"},
                                {Qt::Key_Space, {}, "space"},
                                {Qt::Key_Escape, {}, "escape"},
                                {Qt::Key_Down, {}, "down"}};
    // The order matters: child and bindings are built on window. Destruction runs backwards, so
    // bindings goes before window, which then deletes child as its parent.
    QWidget window;
    KeyRecorder* child = new KeyRecorder(&window);
    WindowBindings bindings{&window};
    QStringList fired;
};

TEST_F(PlatformWindowBindings, KeyTableMatchesTextExactlyAndNamedKeysByCode) {
    struct Case {
        int key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        QString expected;  // empty: no row may fire, and the key goes on to the widget
    };
    // Shift turns the text into "D", which is not "d". The keypad's 1 has the right text but is
    // refused for its modifier, while Down carries the same modifier and still fires, as it is
    // matched by code.
    const Case cases[] = {
        {Qt::Key_D, "d", Qt::NoModifier, "d"},
        {Qt::Key_D, "D", Qt::ShiftModifier, ""},
        {Qt::Key_1, "1", Qt::NoModifier, "one"},
        {Qt::Key_1, "1", Qt::KeypadModifier, ""},
        {Qt::Key_Space, " ", Qt::NoModifier, "space"},
        {Qt::Key_Escape, "\x1b", Qt::NoModifier, "escape"},
        {Qt::Key_Down, "", Qt::KeypadModifier, "down"},
        {Qt::Key_E, "e", Qt::NoModifier, ""},
    };
    for (const Case& c : cases) {
        fired.clear();
        child->keys = 0;
        send_key(child, c.key, c.text, c.modifiers);
        EXPECT_EQ(fired, c.expected.isEmpty() ? QStringList{} : QStringList{c.expected})
            << c.text.toStdString();
        // A key that fires a row must not reach the widget as well, and one that fires none must
        // reach it exactly once.
        EXPECT_EQ(child->keys, c.expected.isEmpty() ? 1 : 0) << c.text.toStdString();
    }
}

TEST_F(PlatformWindowBindings, RepeatsCountAndOtherWindowsDoNot) {
    send_key(&window, Qt::Key_D, "d");
    send_key(&window, Qt::Key_D, "d", Qt::NoModifier, true);
    EXPECT_EQ(fired, (QStringList{"d", "d"}));
    // The toolkit hands a key to the window first, which passes it on to the focus widget.
    fired.clear();
    // The press passes both the window and the focus widget but must fire once; acting at both
    // would leave two entries.
    send_key(window.windowHandle(), Qt::Key_D, "d");
    EXPECT_EQ(fired, QStringList{"d"});

    // The bindings belong to another window, so fired keeps the single entry from the step before.
    QWidget stranger;
    send_key(&stranger, Qt::Key_D, "d");
    EXPECT_EQ(fired.size(), 1);
}

TEST_F(PlatformWindowBindings, WheelStepsAddUpToNotches) {
    std::vector<int> notches;
    bindings.bind_wheel([&](int delta) { notches.push_back(delta); });
    // 40 + 40 + 40 makes 120, so only the third step reports a notch.
    for (int i = 0; i < 3; ++i) send_wheel(child, 40);
    EXPECT_EQ(notches, (std::vector<int>{120}));
    send_wheel(&window, -120);
    // Two notches in one event come as two calls of 120, not one of 240.
    send_wheel(&window, 240);
    EXPECT_EQ(notches, (std::vector<int>{120, -120, 120, 120}));
    // Less than a notch: no call is made, but the 100 is kept for the next event.
    send_wheel(&window, 100);
    EXPECT_EQ(notches.size(), 4u);
    // The toolkit hands a wheel event to its window first, which passes it on to a widget.
    notches.clear();
    // 100 + 140 = 240. Counting the event at both the window and the widget would make 380 and
    // report three notches.
    send_wheel(window.windowHandle(), 140);  // with the 100 left over: two notches
    EXPECT_EQ(notches, (std::vector<int>{120, 120}));
}

TEST_F(PlatformWindowBindings, BoundCloseKeepsTheWindowOpen) {
    int requests = 0;
    bindings.bind_close([&] { ++requests; });
    // close() returns false because the close event was refused; the bound handler is told of the
    // request, and the window stays as it is.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(window.isVisible());
}

// With no handler bound, the bindings must let Qt's normal closing go ahead.
TEST_F(PlatformWindowBindings, UnboundCloseCloses) {
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PlatformWindowBindings, ResizeOfABoundWidget) {
    std::vector<QSize> sizes;
    bindings.bind_resize(child, [&](QSize size) { sizes.push_back(size); });
    child->resize(50, 60);
    // No layout ties the child to the window, so the child keeps its size and nothing is added to
    // sizes.
    window.resize(300, 150);  // not bound
    EXPECT_EQ(sizes, (std::vector<QSize>{{50, 60}}));
}

}  // namespace
