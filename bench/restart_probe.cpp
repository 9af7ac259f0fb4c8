/*
 * Runs a small state machine, advanced once per scroll frame, that times two commands on each
 * picture: a rotation, then a crop dragged on the thumbnail. Each command follows a settling
 * stretch and is timed from the frame that issued it to the first frame after view_opened has
 * reported a new view. Results gather in current_ and move to done_ when the picture ends, whether
 * or not its crop was accepted. The printed figures draw on done_ alone, so a picture still under
 * way is left out.
 */
#include "restart_probe.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "core/viewer.h"
#include "overlays/crop.h"
#include "panel/controls.h"

namespace {

// Frames a picture scrolls before a command: the worker has prepared its neighbour by then, as
// when a user looks at a picture before turning it.
constexpr int settle_frames = 60;
// The dragged rectangle, as shares of the thumbnail from its top-left corner.
constexpr double drag_from = 0.2, drag_to_x = 0.7, drag_to_y = 0.8;
constexpr double ms_per_second = 1000;
constexpr double pixels_per_megapixel = 1e6;

struct Summary {
    double mean = 0, max = 0;
    int count = 0;
};

// An empty list gives zeros, which avoids dividing by zero and dereferencing the end iterator.
Summary summary(const std::vector<double>& ms) {
    Summary s;
    s.count = static_cast<int>(ms.size());
    if (ms.empty()) return s;
    s.mean = std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size();
    s.max = *std::max_element(ms.begin(), ms.end());
    return s;
}

}  // namespace

RestartProbe::RestartProbe(Viewer& v, int pictures) : v_(v), pictures_(pictures) {}

void RestartProbe::view_opened() {
    view_seen_ = true;
    // Restarting the count here makes settling run over frames of the newest view, not of the one
    // before it.
    frames_in_phase_ = 0;
}

void RestartProbe::start_command(Phase awaiting, double now) {
    phase_ = awaiting;
    // Cleared before the command is issued, so an earlier view can't end the wait, while one
    // opened inside the command's own call still counts.
    view_seen_ = false;
    command_at_ = now;
}

void RestartProbe::rotate(double now) {
    start_command(Phase::await_rotate, now);
    v_.ops.rotateimage();
    // A fresh Picture puts crop_ms back to -1, so a refused crop can't inherit the previous
    // picture's time.
    current_ = Picture{};
    current_.position = v_.rotatecount1;
}

void RestartProbe::crop(double now) {
    const std::optional<QRectF> box = v_.canvas->bbox(v_.label4);
    if (!box) {
        // With no thumbnail to drag on, the picture is recorded with crop_ms at -1 and so counts
        // as refused.
        next_picture();
        return;
    }
    // For a 200 x 100 box at (10, 5), the press lands on (50, 25) and the release on (150, 85).
    const auto at = [&](double share_x, double share_y) {
        return QPointF(box->left() + box->width() * share_x, box->top() + box->height() * share_y);
    };
    RisaizuPress(v_, at(drag_from, drag_from));
    RisaizuMotion(v_, at(drag_to_x, drag_to_y));
    // The release is the command; the press and the drag only pause the scroll.
    start_command(Phase::await_crop, now);
    RisaizuRelease(v_, at(drag_to_x, drag_to_y));
    // No time is stored on this path, and next_picture replaces the await_crop phase just set.
    if (v_.Risaizumode != 1) next_picture();  // refused: too small a thumbnail
}

void RestartProbe::next_picture() {
    done_.push_back(current_);
    if (static_cast<int>(done_.size()) >= pictures_) {
        phase_ = Phase::finished;
        v_.getoutofprogram = 1;
        v_.outofimagescroll = 1;
        return;
    }
    // Phase and counter are reset before next is called, so a view opened during that call meets
    // the new state.
    phase_ = Phase::settle_rotate;
    frames_in_phase_ = 0;
    next(v_);
}

void RestartProbe::frame(double now) {
    frames_in_phase_ += 1;
    switch (phase_) {
    case Phase::settle_rotate:
        if (frames_in_phase_ >= settle_frames) rotate(now);
        break;
    case Phase::await_rotate:
        if (!view_seen_) break;
        current_.rotate_ms = (now - command_at_) * ms_per_second;
        // The conversion to double comes before the product, which could otherwise overflow int on
        // a huge picture.
        current_.megapixels = v_.img0.width() * double(v_.img0.height()) / pixels_per_megapixel;
        phase_ = Phase::settle_crop;
        frames_in_phase_ = 0;
        break;
    case Phase::settle_crop:
        if (frames_in_phase_ >= settle_frames) crop(now);
        break;
    case Phase::await_crop:
        if (!view_seen_) break;
        current_.crop_ms = (now - command_at_) * ms_per_second;
        next_picture();
        break;
    case Phase::finished:
        break;
    }
}

void RestartProbe::print(std::FILE* out) const {
    std::vector<double> rotate, crop;
    for (const Picture& p : done_) {
        rotate.push_back(p.rotate_ms);
        if (p.crop_ms >= 0) crop.push_back(p.crop_ms);
    }
    const Summary r = summary(rotate), c = summary(crop);
    std::fprintf(out, "restart_pictures: %d\n", r.count);
    std::fprintf(out, "rotate_mean_ms: %.1f\n", r.mean);
    std::fprintf(out, "rotate_max_ms: %.1f\n", r.max);
    std::fprintf(out, "crop_mean_ms: %.1f\n", c.mean);
    std::fprintf(out, "crop_max_ms: %.1f\n", c.max);
    // Each finished picture has a rotate time but only accepted crops have a crop time, so the
    // difference is the refusals: 10 pictures with 8 crop times give 2.
    std::fprintf(out, "crops_refused: %d\n", r.count - c.count);
}

void RestartProbe::write_pictures(std::FILE* out) const {
    for (const Picture& p : done_) {
        std::fprintf(out, "%d %.1f %.1f ", p.position, p.megapixels, p.rotate_ms);
        if (p.crop_ms >= 0)
            std::fprintf(out, "%.1f\n", p.crop_ms);
        else
            std::fprintf(out, "-\n");
    }
}
