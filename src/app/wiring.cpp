#include "app/wiring.h"

#include "app/key_table.h"

#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "core/constants.h"
#include "core/scroll_engine.h"
#include "core/viewer.h"
#include "fileops/fileops_wiring.h"
#include "overlays/overlays_wiring.h"
#include "panel/panel_wiring.h"
#include "pictures/folders_wiring.h"
#include "platform/screen.h"

namespace {

void wire_core(Viewer& v) {
    Operations& o = v.ops;
    o.mouse_wheel = [&v](int delta) { mouse_wheel(v, delta); };
}

}  // namespace

void wire_operations(Viewer& v) {
    wire_core(v);
    wire_overlays(v);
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
#ifdef __SANITIZE_ADDRESS__
        // _Exit skips the leak check that a sanitizer build makes at exit: it is made here.
        __lsan_do_leak_check();
#endif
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
