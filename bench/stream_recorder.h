#pragma once
// Frame and join times of a stream run, and the figures made of them.
#include <optional>
#include <vector>

struct StreamFigures {
    int frames = 0;
    int late_frames = 0;
    double max_gap_ms = 0;
    double p99_gap_ms = 0;
    int joins = 0;
    double mean_join_ms = 0;
    double max_join_ms = 0;
};

class StreamRecorder {
public:
    explicit StreamRecorder(double frame_period_seconds) : frame_period_(frame_period_seconds) {}
    // A scroll frame left its wait for `slot` at `now` (clock seconds).
    void frame(double slot, double now);
    // The display loop opened the picture of its next view.
    void view_opened();
    StreamFigures figures() const;

private:
    double frame_period_;
    int frames_ = 0;
    int late_frames_ = 0;
    int joins_ = 0;
    std::optional<double> last_frame_;
    bool join_pending_ = false;
    std::vector<double> gaps_;      // seconds between consecutive frames
    std::vector<double> join_gaps_; // seconds from a scroll's last frame to the next one's first
};
