#include "command_probe.h"

#include <QSlider>
#include <algorithm>
#include <numeric>

#include "core/prepare_ahead.h"
#include "core/viewer.h"
#include "core/window_resize.h"
#include "panel/controls.h"
#include "panel/slider.h"
#include "support/scripted_choosers.h"

namespace {

// Frames a picture scrolls at least before a command, and at most while the worker is busy:
// a preparation that outlasts this is measured as it stands.
constexpr int least_settle_frames = 60;
constexpr int most_settle_frames = 600;
constexpr double ms_per_second = 1000;
// A drag of the slider's knob as a hand makes it: the value moves to its target over a few
// frames, rests there a moment while the eye checks the counter, and the button is let go.
constexpr int drag_frames = 4;
constexpr double drag_hold_seconds = 0.3;

constexpr const char* names[CommandProbe::commands] = {
    "down", "up", "full_screen_on", "full_screen_off", "slider", "read_folder", "slider_no_drag"};

QSlider* slider_of(const Viewer& v) { return qobject_cast<QSlider*>(v.buttons); }

// Half the folder away from the slider's value.
int jump_target(const Viewer& v, int value) {
    const int top = slider_top(v.count);
    return (value - 1 + top / 2) % top + 1;
}

}  // namespace

CommandProbe::CommandProbe(Viewer& v, int rounds, platform::ScriptedChoosers& choosers,
                           QString folder, const std::atomic<int>& preparations)
    : v_(v),
      rounds_(rounds),
      choosers_(choosers),
      folder_(std::move(folder)),
      preparations_(preparations) {}

void CommandProbe::view_opened() { view_seen_ = true; }

void CommandProbe::start_measuring(double now) {
    awaiting_ = true;
    view_seen_ = false;
    command_at_ = now;
    preparations_before_ = preparations_.load();
}

void CommandProbe::give(Command c, double now) {
    if (c == Command::slider) {
        // Measured from the release, once the drag has rested.
        QSlider* slider = slider_of(v_);
        drag_from_ = slider ? slider->value() : 1;
        drag_to_ = jump_target(v_, drag_from_);
        drag_frame_ = 0;
        return;
    }
    start_measuring(now);
    switch (c) {
    case Command::down:
        next2(v_);
        break;
    case Command::up:
        back2(v_);
        break;
    case Command::full_screen_on:
    case Command::full_screen_off:
        full_screen2(v_);
        break;
    case Command::slider:
        break;
    case Command::slider_no_drag:
        // The value set and the knob let go at once: nothing could be prepared before.
        if (QSlider* slider = slider_of(v_)) slider->setValue(jump_target(v_, slider->value()));
        scale2(v_);
        break;
    case Command::read_folder:
        choosers_.answer(folder_);
        v_.ops.directory3();
        break;
    }
}

void CommandProbe::drag(double now) {
    drag_frame_ += 1;
    const int hold_frames = static_cast<int>(drag_hold_seconds / v_.sleep_time);
    QSlider* slider = slider_of(v_);
    if (drag_frame_ > drag_frames + hold_frames) {
        drag_frame_ = -1;
        start_measuring(now);
        scale2(v_);
        return;
    }
    // The panel rebuilds the slider on every picture it takes up: the knob stays where the
    // hand holds it.
    const int moved = std::min(drag_frame_, drag_frames);
    const int value = drag_from_ + (drag_to_ - drag_from_) * moved / drag_frames;
    if (slider) slider->setValue(value);
}

CommandProbe::Command CommandProbe::command_of(int given) const {
    // The rounds of the other commands first, then those of the set-and-release: which pictures
    // each command finds kept depends on the commands before it.
    constexpr int in_round = commands - 1;
    if (given < rounds_ * in_round) return static_cast<Command>(given % in_round);
    return Command::slider_no_drag;
}

void CommandProbe::frame(double now) {
    if (given_ >= rounds_ * commands) return;
    if (drag_frame_ >= 0) {
        drag(now);
        return;
    }
    if (awaiting_) {
        if (!view_seen_) return;
        const int c = static_cast<int>(command_of(given_));
        ms_[c].push_back((now - command_at_) * ms_per_second);
        most_preparations_[c] =
            std::max(most_preparations_[c], preparations_.load() - preparations_before_);
        awaiting_ = false;
        frames_settled_ = 0;
        if (++given_ == rounds_ * commands) {
            v_.getoutofprogram = 1;
            v_.outofimagescroll = 1;
        }
        return;
    }
    frames_settled_ += 1;
    const bool settled = frames_settled_ >= least_settle_frames && v_.prepare_ahead.idle();
    if (settled || frames_settled_ >= most_settle_frames) give(command_of(given_), now);
}

void CommandProbe::print(std::FILE* out) const {
    std::fprintf(out, "command_rounds: %zu\n", ms_[commands - 1].size());
    for (int c = 0; c < commands; ++c) {
        const std::vector<double>& ms = ms_[c];
        const double mean =
            ms.empty() ? 0 : std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
        const double most = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
        std::fprintf(out, "%s_mean_ms: %.1f\n%s_max_ms: %.1f\n%s_most_preparations: %d\n", names[c],
                     mean, names[c], most, names[c], most_preparations_[c]);
    }
}
