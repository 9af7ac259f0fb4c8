#include "pictures/quit.h"

#include <QWidget>

#include "core/viewer.h"
#include "pictures/settings_files.h"

namespace {

enum class Request { button, emergency };  // emergency: Escape or the close request

[[noreturn]] void end_at_once(Viewer& v) {
    // The window goes off the screen before anything else happens; it is freed with the process.
    if (v.root != nullptr) v.root->hide();
    end_program(v, 0);
}

void request_quit(Viewer& v, Request request) {
    write_folder_and_position(v);  // a file that can't be written must not keep the user in
    if (v.quitnow == 1) end_at_once(v);
    if (request == Request::emergency && v.emergencyquit == 1) end_at_once(v);
    v.getoutofprogram = 1;
    v.outofimagescroll = 1;
    if (request == Request::emergency) v.emergencyquit = 1;
}

}  // namespace

void getout(Viewer& v) { request_quit(v, Request::button); }

void getout2(Viewer& v) { request_quit(v, Request::emergency); }

void quitprogram(Viewer& v) { request_quit(v, Request::emergency); }
