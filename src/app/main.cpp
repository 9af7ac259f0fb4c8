// The viewer: one window, one record, start-up, then the display loop until an exit request.
#include <QApplication>
#include <QDir>

#include <cstdio>

#include "app/command_line.h"
#include "app/frame_log.h"
#include "app/wiring.h"
#include "core/display_loop.h"
#include "core/file_locations.h"
#include "core/startup.h"
#include "core/viewer.h"
#include "imaging/library_messages.h"
#include "imaging/picture.h"
#include "platform/choosers.h"
#include "platform/clock.h"
#include "platform/quit_signals.h"
#include "platform/screen.h"

namespace {

constexpr const char* debug_variable = "ZELVANE_DEBUG";  // set: the image library's messages show

}  // namespace

int main(int argc, char** argv) {
    // Before the window system: --help and a wrong path need no display.
    const CommandLine line = read_command_line(arguments_of(argc, argv), QDir::currentPath());
    std::fputs(line.out.toLocal8Bit().constData(), stdout);
    std::fputs(line.err.toLocal8Bit().constData(), stderr);
    if (line.exit_status) return *line.exit_status;
    imaging::show_library_messages(line.verbose || qEnvironmentVariableIsSet(debug_variable));

    QApplication app(argc, argv);
    // Before any picture opens: every one is converted to the screen's colours.
    imaging::use_display_profile(platform::display_icc_profile());
    platform::RealClock clock;
    platform::SystemChoosers choosers;
    Viewer v(clock, choosers, real_process_control());
    v.file_locations = file_locations(
        QDir::currentPath(), user_folders_of_process(QCoreApplication::applicationDirPath()));
    v.named_start = line.start;
    wire_operations(v);
    log_frames_if_asked(v);
    // A logout or a closed terminal is the window's close request: saved, and status 0.
    const platform::QuitSignals quit_signals([&v] { v.ops.quitprogram(); });
    startup(v);
    display_loop(v);
}
