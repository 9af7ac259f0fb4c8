// The viewer: one window, one record, start-up, then the display loop until an exit request.
#include <QApplication>

#include "app/wiring.h"
#include "core/display_loop.h"
#include "core/startup.h"
#include "core/viewer.h"
#include "platform/choosers.h"
#include "platform/clock.h"
#include "platform/quit_signals.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::RealClock clock;
    platform::SystemChoosers choosers;
    Viewer v(clock, choosers, real_process_control());
    wire_operations(v);
    // A logout or a closed terminal is the window's close request: saved, and status 0.
    const platform::QuitSignals quit_signals([&v] { v.ops.quitprogram(); });
    startup(v);
    display_loop(v);
}
