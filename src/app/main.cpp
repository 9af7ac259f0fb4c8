// The viewer: one window, one record, start-up, then the display loop until an exit request.
#include <QApplication>

#include "app/frame_log.h"
#include "app/wiring.h"
#include "core/display_loop.h"
#include "core/startup.h"
#include "core/viewer.h"
#include "platform/choosers.h"
#include "platform/clock.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::RealClock clock;
    platform::SystemChoosers choosers;
    Viewer v(clock, choosers, real_process_control());
    wire_operations(v);
    log_frames_if_asked(v);
    startup(v);
    display_loop(v);
}
