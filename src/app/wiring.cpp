#include "app/wiring.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "core/scroll_engine.h"
#include "core/texts.h"
#include "overlays/film_reel.h"
#include "core/viewer.h"
#include "pictures/picture_list.h"
#include "pictures/picture_opener.h"
#include "pictures/settings_files.h"
#include "platform/screen.h"

void wire_operations(Viewer& v) {
    Operations& o = v.ops;
    o.read_language_file = [&v] { read_language_file(v); };
    o.read_folder_file = [&v] {
        if (read_folder_file(v)) return;
        v.process.fatal_message(text(TextId::demo_folder_missing_title, v.eng1jp0),
                                text(TextId::demo_folder_missing, v.eng1jp0) + v.filepath);
        end_program(v, 1);
    };
    o.readfile = [&v] { readfile(v); };
    o.select_image = [&v] { select_image(v); };
    o.gonextimage = [&v] { gonextimage(v); };
    o.gopreviousimage = [&v] { gopreviousimage(v); };
    o.gonextpicture = [&v] { gonextpicture(v); };
    o.callback2 = [&v] { v.display = 1; };
    o.skip_quater_canvas = [&v] { skip_quater_canvas(v); };
    o.mouse_wheel = [&v](int delta) { mouse_wheel(v, delta); };
    o.display_reel = [&v] { display_reel(v); };
    o.reel_advance = [&v] { reel_step(v); };
    // Until the quit paths write the settings, a close request simply ends the program.
    o.quitprogram = [&v] { end_program(v, 0); };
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
        box.setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
        box.exec();
    };
    p.silence_stdout = [] {
        if (!std::freopen("/dev/null", "w", stdout)) std::fclose(stdout);
    };
    p.screen_size = [] { return platform::screen_size(); };
    p.refresh_rate = [] { return platform::refresh_rate(); };
    return p;
}
