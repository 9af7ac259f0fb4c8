#pragma once
// The restart of the stream by Rotate and by an accepted crop, picture by picture: on each
// picture of the folder in turn Rotate is pressed, then a crop is dragged on the turned
// picture's thumbnail, and for each command the time from the command to the first frame of
// the strip it restarts with the turned or cut picture is taken. A go-next then brings the next
// picture. Driven from the viewer's frame and view probes.
#include <cstdio>
#include <vector>

struct Viewer;

class RestartProbe {
public:
    // Measures `pictures` pictures, then asks the viewer to quit.
    RestartProbe(Viewer& v, int pictures);
    void frame(double now);
    void view_opened();
    // restart_pictures, the mean and the largest time of each command, and the crops that the
    // viewer refused (a thumbnail too small to drag 20 pixels on).
    void print(std::FILE* out) const;
    // One line per picture: position, megapixels as turned, rotate ms, crop ms (- when refused).
    void write_pictures(std::FILE* out) const;

private:
    enum class Phase { settle_rotate, await_rotate, settle_crop, await_crop, finished };
    struct Picture {
        int position = 0;
        double megapixels = 0;
        double rotate_ms = 0;
        double crop_ms = -1;
    };
    void start_command(Phase awaiting, double now);
    void rotate(double now);
    void crop(double now);
    void next_picture();

    Viewer& v_;
    int pictures_;
    Phase phase_ = Phase::settle_rotate;
    int frames_in_phase_ = 0;
    bool view_seen_ = false;
    double command_at_ = 0;
    std::vector<Picture> done_;
    Picture current_;
};
