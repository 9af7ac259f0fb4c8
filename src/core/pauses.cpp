/*
 * Both pauses run through pause_frames and differ only in the PauseEnd passed.
 */
#include "core/pauses.h"

#include "core/frame_schedule.h"

void sleeploop(Viewer& v, double seconds) {
    pause_frames(v, seconds, PauseEnd::on_outofimagescroll);
}

void sleeploop2(Viewer& v, double seconds) {
    pause_frames(v, seconds, PauseEnd::after_full_length);
}
