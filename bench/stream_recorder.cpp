/*
 * Collects frame times and view openings during a run and condenses them into figures on request.
 * Each frame is credited to the view opened last, so view_opened has to be called before that
 * view's first frame. Gaps and lateness go into fixed-size histograms, which keeps memory for them
 * constant however long the run, while exact maxima are held beside them. Views are kept one by
 * one, because join times, memory use and folder passes are worked out from their sequence. Times
 * stay in seconds until they are written out or placed in the figures.
 */
#include "stream_recorder.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace {

constexpr double ms_per_second = 1000;
constexpr double gap_percentile = 0.99;
constexpr std::size_t rss_joins_averaged = 10;  // joins at each end of the run
// Frame gaps and lateness to a hundredth of a millisecond, within two seconds either way.
constexpr double bin_seconds = 1e-5;
constexpr double histogram_reach_seconds = 2;

double max_of(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Averages the half-open range from begin up to but not including end; an empty range gives 0
// instead of a division by zero.
double mean_of(const std::vector<double>& values, std::size_t begin, std::size_t end) {
    if (end <= begin) return 0;
    return std::accumulate(values.begin() + static_cast<std::ptrdiff_t>(begin),
                           values.begin() + static_cast<std::ptrdiff_t>(end), 0.0) /
           static_cast<double>(end - begin);
}

}  // namespace

// Expects highest above lowest and a positive bin width, so that there is at least one bin for add
// to clamp to.
Histogram::Histogram(double lowest, double highest, double bin_width)
    : lowest_(lowest),
      bin_width_(bin_width),
      bins_(static_cast<std::size_t>(std::ceil((highest - lowest) / bin_width)), 0) {}

void Histogram::add(double value) {
    // With bins of 0.00001 s from 0, a gap of 0.016675 s falls in bin 1667. Values outside the
    // range are clamped into the first or last bin, so they still count towards the percentiles.
    const double bin = std::floor((value - lowest_) / bin_width_);
    const double last = static_cast<double>(bins_.size() - 1);
    bins_[static_cast<std::size_t>(std::clamp(bin, 0.0, last))] += 1;
    count_ += 1;
}

double Histogram::percentile(double p) const {
    if (count_ == 0) return 0;
    // The rank is that of the wanted value in sorted order: for 250 values and p = 0.99,
    // ceil(247.5) picks the 248th smallest. The lower bound of 1 keeps p = 0 from matching an
    // empty first bin.
    const auto rank = std::clamp<std::uint64_t>(
        static_cast<std::uint64_t>(std::ceil(p * static_cast<double>(count_))), 1, count_);
    std::uint64_t seen = 0;
    for (std::size_t bin = 0; bin < bins_.size(); ++bin) {
        seen += bins_[bin];
        // The exact value is gone, so the middle of its bin stands in, at most half a bin off for
        // values within the range.
        if (seen >= rank) return lowest_ + (static_cast<double>(bin) + 0.5) * bin_width_;
    }
    return lowest_ + static_cast<double>(bins_.size()) * bin_width_;
}

StreamRecorder::StreamRecorder(double frame_period_seconds)
    : frame_period_(frame_period_seconds),
      gaps_(0, histogram_reach_seconds, bin_seconds),
      lateness_(-histogram_reach_seconds, histogram_reach_seconds, bin_seconds) {}

void StreamRecorder::frame(double slot, double now) {
    frames_ += 1;
    const double late = now - slot;
    if (late > frame_period_) late_frames_ += 1;
    lateness_.add(late);
    // Starting from the first value and not from 0 lets a run whose frames were all early report a
    // negative maximum.
    max_lateness_ = std::max(max_lateness_.value_or(late), late);
    // The pointer is used within this call only, since a later push_back may move the views.
    View* view = views_.empty() ? nullptr : &views_.back();
    // The first frame of a view ends its join; the first view of the run has no scroll before
    // it, so it is no join.
    if (view && !view->worst_late && last_frame_) {
        view->join_gap = now - *last_frame_;
        view->join_late = late;
    }
    // Must follow the join test above, which takes an empty worst_late to mean that the view has
    // had no frame yet.
    if (view) view->worst_late = std::max(view->worst_late.value_or(late), late);
    // Gaps across joins are included here as well, so a slow join also shows in the overall
    // maximum and percentile.
    if (last_frame_) {
        const double gap = now - *last_frame_;
        gaps_.add(gap);
        max_gap_ = std::max(max_gap_.value_or(gap), gap);
    }
    last_frame_ = now;
    if (!first_frame_) first_frame_ = now;
}

void StreamRecorder::view_opened(double rss_mb, int position) {
    // The three empty values are filled in by frame; those still empty at the end are written as a
    // dash.
    views_.push_back({position, rss_mb, std::nullopt, std::nullopt, std::nullopt});
}

void StreamRecorder::write_views(std::FILE* out) const {
    const auto ms = [](const std::optional<double>& seconds) {
        if (!seconds) return std::string("-");
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", *seconds * ms_per_second);
        return std::string(text);
    };
    std::fprintf(out, "position join_gap_ms join_late_ms worst_late_ms rss_mb\n");
    for (const View& view : views_)
        std::fprintf(out, "%d %s %s %s %.0f\n", view.position, ms(view.join_gap).c_str(),
                     ms(view.join_late).c_str(), ms(view.worst_late).c_str(), view.rss_mb);
}

StreamFigures StreamRecorder::figures() const {
    StreamFigures f;
    f.frames = frames_;
    f.late_frames = late_frames_;
    f.max_gap_ms = max_gap_.value_or(0) * ms_per_second;
    f.p99_gap_ms = gaps_.percentile(gap_percentile) * ms_per_second;
    f.p99_late_ms = lateness_.percentile(gap_percentile) * ms_per_second;
    f.max_late_ms = max_lateness_.value_or(0) * ms_per_second;
    f.joins = static_cast<int>(views_.size());
    std::vector<double> join_gaps;  // seconds from a scroll's last frame to the next one's first
    std::vector<double> rss_mb;     // at each join
    for (const View& view : views_) {
        if (view.join_gap) join_gaps.push_back(*view.join_gap);
        rss_mb.push_back(view.rss_mb);
    }
    // A join is a normal frame period plus the time the new view took; more than one period
    // of that is a frame later than one period after its slot.
    f.late_joins = static_cast<int>(std::count_if(
        join_gaps.begin(), join_gaps.end(), [&](double gap) { return gap > 2 * frame_period_; }));
    f.joins_over_period_2ms =
        static_cast<int>(std::count_if(join_gaps.begin(), join_gaps.end(), [&](double gap) {
            return gap > frame_period_ + join_slack_ms / ms_per_second;
        }));
    // With a 20 ms period, a longest join gap of 30 ms gives 1.5; a zero period leaves the field
    // at its default.
    if (frame_period_ > 0) f.max_join_gap_over_period = max_of(join_gaps) / frame_period_;
    if (first_frame_ && splash_end_) f.start_ms = (*first_frame_ - *splash_end_) * ms_per_second;
    // Capped at the number of views so the subtraction below can't wrap. The two ends overlap in
    // short runs: with 4 views both means cover the same 4.
    const std::size_t ends = std::min<std::size_t>(rss_joins_averaged, rss_mb.size());
    f.rss_first_joins_mb = mean_of(rss_mb, 0, ends);
    f.rss_last_joins_mb = mean_of(rss_mb, rss_mb.size() - ends, rss_mb.size());
    // Joins where the stream came round to the start of the folder again.
    std::vector<std::size_t> wraps;
    for (std::size_t i = 1; i < views_.size(); ++i)
        if (views_[i].position < views_[i - 1].position) wraps.push_back(i);
    // Only stretches between two wraps are whole passes; the views before the first wrap and from
    // the last one on are left out. Positions 2 3 1 2 3 1 2 wrap at indexes 2 and 5, which gives
    // one pass over views 2 to 4, and it serves as both first and last.
    if (wraps.size() >= 2) {
        f.folder_passes = static_cast<int>(wraps.size() - 1);
        f.rss_first_pass_mb = mean_of(rss_mb, wraps[0], wraps[1]);
        f.rss_last_pass_mb = mean_of(rss_mb, wraps[wraps.size() - 2], wraps.back());
    }
    f.mean_join_ms = mean_of(join_gaps, 0, join_gaps.size()) * ms_per_second;
    f.max_join_ms = max_of(join_gaps) * ms_per_second;
    return f;
}
