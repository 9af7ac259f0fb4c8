#include "core/frame_schedule.h"

#include "core/viewer.h"
#include "platform/canvas.h"

namespace {

// A frame once its wait is over: the probe sees it, its events are delivered, and it is
// presented. A handler may have moved a tall picture (a jump, a key): the rows it uncovers are
// made before the paint, which only takes rows that are ready.
void run_frame(Viewer& v, double slot, FramePace pace) {
    if (v.probes.on_frame) v.probes.on_frame(slot, v.clock.now(), pace);
    v.pump.deliver();
    if (v.canvas) v.canvas->prepare_painted_rows();
    v.presenter->present();
}

}  // namespace

void next_frame(Viewer& v) {
    if (v.initscroll == 0) {
        restart_schedule(v);
        v.initscroll = 1;
    }
    const double slot = v.start_time + v.elapsetime;
    if (v.toggletime == 0) v.presenter->wait_for_slot(slot);
    run_frame(v, slot, FramePace::scroll);
    v.timecount += 1;
    v.elapsetime = v.sleep_time * v.timecount;
}

void restart_schedule(Viewer& v) {
    v.timecount = 1;
    v.elapsetime = v.sleep_time;
    v.start_time = v.clock.now();
}

void continue_schedule(Viewer& v) {
    if (v.initscroll == 0) return;
    const double slot = v.start_time + v.elapsetime;
    const double now = v.clock.now();
    if (now > slot) v.start_time = now - v.elapsetime;
}

void pause_frames(Viewer& v, double seconds, PauseEnd end) {
    const double start = v.clock.now();
    for (int k = 1; k * v.sleep_time < seconds; ++k) {
        const double slot = start + k * v.sleep_time;
        v.presenter->wait_for_slot(slot);
        run_frame(v, slot, FramePace::pause);
        if (end == PauseEnd::on_outofimagescroll && v.outofimagescroll == 1) return;
    }
}

void frame_after_one_period(Viewer& v) {
    const double slot = v.clock.now() + v.sleep_time;
    v.presenter->wait_for_slot(slot);
    run_frame(v, slot, FramePace::one_period);
}

void frame_now(Viewer& v) { run_frame(v, v.clock.now(), FramePace::at_once); }
