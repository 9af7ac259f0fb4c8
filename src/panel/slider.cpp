#include "panel/slider.h"

#include <QFrame>
#include <QMouseEvent>
#include <QSlider>

#include <algorithm>
#include <functional>

#include "core/view_restart.h"
#include "core/viewer.h"
#include "panel/panel_refresh.h"
#include "panel/panel_widgets.h"

namespace {

constexpr int slider_length_px = 100;
constexpr int slider_width_px = 20;
constexpr int repeat_delay_ms = 300;     // held on the trough: first repeat
constexpr int repeat_interval_ms = 100;  // then one step every interval

// Vertical, 1 at the top; a press on the trough steps by one toward the pointer and repeats
// while held; the release of the left button, wherever it came from, reports.
class PositionSlider : public QSlider {
public:
    PositionSlider(QWidget* parent, std::function<void()> on_release)
        : QSlider(Qt::Vertical, parent), on_release_(std::move(on_release)) {
        setInvertedAppearance(true);
        setInvertedControls(true);
        setSingleStep(1);
        setPageStep(1);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return {slider_width_px, slider_length_px}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        QSlider::mousePressEvent(event);
        if (repeatAction() != SliderNoAction)
            setRepeatAction(repeatAction(), repeat_delay_ms, repeat_interval_ms);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QSlider::mouseReleaseEvent(event);
        // The handler may rebuild this slider; it is only ever freed by the pump.
        if (event->button() == Qt::LeftButton && on_release_) on_release_();
    }

private:
    std::function<void()> on_release_;
};

}  // namespace

int slider_top(int count) {
    return count > slider_steps_max ? slider_steps_max : std::max(count, 1);
}

int slider_value(int count, int count1) {
    if (count <= slider_steps_max) return count1;
    const long long scaled =
        1 + static_cast<long long>(count1 - 1) * slider_steps_max / (count - 1);
    return static_cast<int>(std::min<long long>(scaled, slider_steps_max));
}

int slider_picture(int count, int x) {
    if (count <= slider_steps_max) return x;
    if (x == 1) return 1;
    return static_cast<int>(1 + static_cast<long long>(x) * (count - 1) / slider_steps_max);
}

QWidget* make_position_slider(const Viewer& v, std::function<void()> on_release) {
    auto* slider = new PositionSlider(v.frame, std::move(on_release));
    slider->setRange(1, slider_top(v.count));
    slider->setValue(slider_value(v.count, v.count1));  // the slider keeps it inside the range
    // Moved before its release (dragged, or stepped on the trough): the picture the release
    // would jump to is prepared once the value rests. Nothing of the viewer's state changes.
    QObject::connect(slider, &QSlider::valueChanged, slider, [&v](int value) {
        if (v.count >= 1 && v.ops.prepare_position_soon)
            v.ops.prepare_position_soon(slider_picture(v.count, value),
                                        slider_rest_frames * v.sleep_time);
    });
    return slider;
}

void scbutton(Viewer& v) { refresh_group(v, RefreshGroup::position); }

void renewbuttoncount1(Viewer& v) { build_panel_widget(v, PanelWidget::buttoncount1); }

void scale2(Viewer& v) {
    auto* slider = qobject_cast<QSlider*>(v.buttons);
    // With no picture there is nothing to jump to (position 1 would name a missing entry).
    if (!slider || v.count < 1) return;
    restart_view_at(v, slider_picture(v.count, slider->value()));
    // What the drag asked for last may not be the target; the target is asked for now, so that
    // nothing else is started for the drag and what the drag has prepared stays for the pass.
    if (v.ops.prepare_position_soon) v.ops.prepare_position_soon(v.count1, 0);
    renewbuttoncount1(v);
    v.scalecommand = 1;  // a jump: no double step, and the pass opens the picture it names
}
