#pragma once
// Frame and join times of a stream run, and the figures made of them.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

struct StreamFigures {
    int frames = 0;
    int late_frames = 0;
    double max_gap_ms = 0;
    double p99_gap_ms = 0;
    double p99_late_ms = 0;  // how far past its slot a frame left its wait
    double max_late_ms = 0;
    int joins = 0;
    double mean_join_ms = 0;
    double max_join_ms = 0;
    int late_joins = 0;  // joins whose first frame came more than one period late
    // The longest join gap in frame periods: 1 when no join holds the picture still for a frame.
    double max_join_gap_over_period = 0;
    int joins_over_period_2ms = 0;  // joins with a gap longer than one period + join_slack_ms
    double start_ms = 0;            // from the end of the splash to the first frame
    double rss_first_joins_mb = 0;  // resident memory at the first and the last joins, mean
    double rss_last_joins_mb = 0;
    // The same at every join of the first and of the last whole pass through the folder, so
    // that both means cover the same pictures (0 until the folder has been passed through
    // once from its first picture).
    int folder_passes = 0;
    double rss_first_pass_mb = 0;
    double rss_last_pass_mb = 0;
};

// Counts of values in fixed bins, so that a run of millions of frames takes the same memory as a
// short one (keeping every value grew the benchmark itself by tens of megabytes in long fast
// runs). Values outside [lowest, highest) count in the first or last bin.
class Histogram {
public:
    Histogram(double lowest, double highest, double bin_width);
    void add(double value);
    // The nearest-rank percentile (0 < p <= 1), as the middle of its bin; 0 when empty.
    double percentile(double p) const;

private:
    double lowest_;
    double bin_width_;
    std::uint64_t count_ = 0;
    std::vector<std::uint32_t> bins_;
};

class StreamRecorder {
public:
    // How far past one period a join gap may go and still lose no frame, ms.
    static constexpr double join_slack_ms = 2;

    explicit StreamRecorder(double frame_period_seconds);
    // A scroll frame left its wait for `slot` at `now` (clock seconds).
    void frame(double slot, double now);
    // The display loop opened the picture at `position` of the folder for its next view;
    // `rss_mb` is the resident memory then.
    void view_opened(double rss_mb, int position);
    // The splash ended at `now`.
    void splash_ended(double now) { splash_end_ = now; }
    StreamFigures figures() const;
    // One line per view: its position in the folder, the join gap before its first frame in
    // ms (- for none), how late that first frame left its wait in ms (- for none), the latest
    // of its frames past their slots in ms, and the resident memory. A long join whose first
    // frame was about on time spent its gap building the view (the schedule then starts afresh
    // at that frame); one whose first frame was late by the excess waited for its wake-up.
    void write_views(std::FILE* out) const;

private:
    double frame_period_;
    int frames_ = 0;
    int late_frames_ = 0;
    std::optional<double> last_frame_;
    std::optional<double> first_frame_;
    std::optional<double> splash_end_;
    struct View {
        int position;
        double rss_mb;
        std::optional<double> join_gap;    // seconds from the previous scroll's last frame
        std::optional<double> join_late;   // seconds, the first frame past its slot
        std::optional<double> worst_late;  // seconds, the latest of its frames past its slot
    };
    std::vector<View> views_;
    Histogram gaps_;      // seconds between consecutive frames
    Histogram lateness_;  // seconds from each frame's slot to its leaving the wait
    std::optional<double> max_gap_;
    std::optional<double> max_lateness_;
};
