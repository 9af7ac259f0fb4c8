#include "app/wiring.h"

#include "app/key_table.h"

#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

#include "core/constants.h"
#include "core/scroll_engine.h"
#include "core/viewer.h"
#include "fileops/fileops_wiring.h"
#include "overlays/film_reel.h"
#include "panel/panel_wiring.h"
#include "pictures/folders_wiring.h"
#include "platform/screen.h"

namespace {

void wire_core_and_overlays(Viewer& v) {
    Operations& o = v.ops;
    o.mouse_wheel = [&v](int delta) { mouse_wheel(v, delta); };
    o.display_reel = [&v] { display_reel(v); };
    o.reel_advance = [&v] { reel_step(v); };
    o.film_reel_on = [&v] { film_reel_on(v); };
}

}  // namespace

void wire_operations(Viewer& v) {
    wire_core_and_overlays(v);
    wire_pictures(v);
    wire_panel(v);
    // The keys name handlers of several subsystems, so their table lives here, above them all.
    v.ops.bind_keys = [&v] { bind_key_table(v); };
    wire_fileops(v);
}

ProcessControl real_process_control() {
    ProcessControl p;
    p.end_program = [](int status) {
        std::fflush(nullptr);
        // Quit without unwinding: the viewer's state is torn down by the process's end.
        std::_Exit(status);
    };
    p.fatal_message = [](const QString& title, const QString& message) {
        QMessageBox box(QMessageBox::Critical, title, message);
        box.setFont(message_font());
        box.exec();
    };
    p.silence_stdout = [] {
        if (!std::freopen("/dev/null", "w", stdout)) std::fclose(stdout);
    };
    p.screen_size = [] { return platform::screen_size(); };
    p.refresh_rate = [] { return platform::refresh_rate(); };
    return p;
}
