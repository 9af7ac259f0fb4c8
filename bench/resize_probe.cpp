#include "resize_probe.h"

#include <QWidget>
#include <algorithm>
#include <numeric>

#include "core/viewer.h"

namespace {
constexpr double first_burst_after_s = 3;  // of stream before the first burst
constexpr double between_bursts_s = 2;     // of stream after a burst came back
constexpr int changes_per_burst = 30;      // one a frame period or two: about half a second
constexpr int grow_px = 4;                 // each change, in width and height
constexpr double ms_per_second = 1000;
}  // namespace

ResizeProbe::ResizeProbe(Viewer& v, int bursts) : v_(v), bursts_(bursts) {
    v_.ops.display_reel = [this, rebuild = v_.ops.display_reel] {
        rebuild();
        rebuilt();
    };
    next_burst_at_ = v_.clock.now() + first_burst_after_s;
}

void ResizeProbe::rebuilt() {
    if (phase_ == Phase::streaming) return;
    ++rebuilds_;
    rebuilt_after_last_change_ = true;
}

void ResizeProbe::pumped(double now) {
    if (phase_ == Phase::streaming) {
        if (static_cast<int>(back_ms_.size()) == bursts_ || now < next_burst_at_) return;
        phase_ = Phase::resizing;
        changes_ = 0;
        rebuilds_ = 0;
        width_ = v_.root->width();
        height_ = v_.root->height();
    }
    if (phase_ != Phase::resizing || now - last_change_at_ < v_.sleep_time) return;
    // Growing, then shrinking back: the window ends where it began.
    ++changes_;
    const int step = changes_ <= changes_per_burst / 2 ? changes_ : changes_per_burst - changes_;
    last_change_at_ = now;
    rebuilt_after_last_change_ = false;
    if (changes_ == changes_per_burst) phase_ = Phase::awaiting_view;
    // The resize handler pumps inside this call, and so reaches this probe again: all of the
    // change is noted before.
    v_.root->resize(width_ + step * grow_px, height_ + step * grow_px + (changes_ % 2));
}

void ResizeProbe::frame(double now) {
    if (phase_ != Phase::awaiting_view || !rebuilt_after_last_change_) return;
    back_ms_.push_back((now - last_change_at_) * ms_per_second);
    most_rebuilds_ = std::max(most_rebuilds_, rebuilds_);
    phase_ = Phase::streaming;
    next_burst_at_ = now + between_bursts_s;
}

void ResizeProbe::print(std::FILE* out) const {
    const double mean = back_ms_.empty() ? 0
                                         : std::accumulate(back_ms_.begin(), back_ms_.end(), 0.0) /
                                               static_cast<double>(back_ms_.size());
    const double most = back_ms_.empty() ? 0 : *std::max_element(back_ms_.begin(), back_ms_.end());
    std::fprintf(out, "resize_bursts: %zu\n", back_ms_.size());
    std::fprintf(out, "mean_resize_back_ms: %.1f\n", mean);
    std::fprintf(out, "max_resize_back_ms: %.1f\n", most);
    std::fprintf(out, "max_rebuilds_per_burst: %d\n", most_rebuilds_);
}
