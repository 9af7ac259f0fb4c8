#pragma once
// Resizing the window continuously, as a user dragging its corner does: bursts of size changes,
// one every frame period, and for each burst the time from its last change to the first frame of
// the view rebuilt at the final size (the picture and the panel back at the new size), and how
// many canvas rebuilds the burst cost. Driven from the viewer's event pump and frame probe.
#include <cstdio>
#include <vector>

struct Viewer;

class ResizeProbe {
public:
    // `bursts` bursts, the first after a few seconds of stream, each after the last came back.
    ResizeProbe(Viewer& v, int bursts);
    void pumped(double now);  // at the start of every event pump
    void frame(double now);   // every scroll frame
    // resize_bursts, the mean and the largest time back, the most rebuilds in one burst.
    void print(std::FILE* out) const;

private:
    enum class Phase { streaming, resizing, awaiting_view };
    void rebuilt();

    Viewer& v_;
    int bursts_;
    Phase phase_ = Phase::streaming;
    double next_burst_at_ = 0;
    double last_change_at_ = 0;
    int changes_ = 0;
    int rebuilds_ = 0;  // in the burst running
    bool rebuilt_after_last_change_ = false;
    int width_ = 0, height_ = 0;  // the window before the bursts
    std::vector<double> back_ms_;
    int most_rebuilds_ = 0;
};
