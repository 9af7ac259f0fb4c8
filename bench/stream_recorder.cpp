#include "stream_recorder.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double ms_per_second = 1000;
constexpr double gap_percentile = 0.99;
constexpr std::size_t rss_joins_averaged = 10;  // joins at each end of the run

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

double max_of(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

}  // namespace

void StreamRecorder::frame(double slot, double now) {
    frames_ += 1;
    if (now - slot > frame_period_) late_frames_ += 1;
    lateness_.push_back(now - slot);
    if (last_frame_) {
        gaps_.push_back(now - *last_frame_);
        // The first view of the run has no scroll before it, so it is no join.
        if (join_pending_) join_gaps_.push_back(now - *last_frame_);
    }
    join_pending_ = false;
    last_frame_ = now;
    if (!first_frame_) first_frame_ = now;
}

void StreamRecorder::view_opened(double rss_mb) {
    joins_ += 1;
    join_pending_ = true;
    join_rss_mb_.push_back(rss_mb);
}

StreamFigures StreamRecorder::figures() const {
    StreamFigures f;
    f.frames = frames_;
    f.late_frames = late_frames_;
    f.max_gap_ms = max_of(gaps_) * ms_per_second;
    f.p99_gap_ms = percentile(gaps_, gap_percentile) * ms_per_second;
    f.p99_late_ms = percentile(lateness_, gap_percentile) * ms_per_second;
    f.max_late_ms = max_of(lateness_) * ms_per_second;
    f.joins = joins_;
    // A join is a normal frame period plus the time the new view took; more than one period
    // of that is a frame later than one period after its slot.
    f.late_joins = static_cast<int>(std::count_if(join_gaps_.begin(), join_gaps_.end(),
                                                  [&](double gap) { return gap > 2 * frame_period_; }));
    if (first_frame_ && splash_end_) f.start_ms = (*first_frame_ - *splash_end_) * ms_per_second;
    const std::size_t ends = std::min<std::size_t>(rss_joins_averaged, join_rss_mb_.size());
    if (ends > 0) {
        f.rss_first_joins_mb =
            std::accumulate(join_rss_mb_.begin(), join_rss_mb_.begin() + ends, 0.0) / ends;
        f.rss_last_joins_mb =
            std::accumulate(join_rss_mb_.end() - ends, join_rss_mb_.end(), 0.0) / ends;
    }
    if (!join_gaps_.empty()) {
        const double sum = std::accumulate(join_gaps_.begin(), join_gaps_.end(), 0.0);
        f.mean_join_ms = sum / static_cast<double>(join_gaps_.size()) * ms_per_second;
    }
    f.max_join_ms = max_of(join_gaps_) * ms_per_second;
    return f;
}
