#include "core/viewer.h"

#include <QWidget>
#include <cstdio>
#include <cstdlib>

Viewer::~Viewer() {
    bindings.reset();
    delete root;
}

void end_program(Viewer& v, int status) {
    v.process.end_program(status);
    // A process control that returns has broken its contract; end anyway.
    std::fflush(nullptr);
    std::_Exit(status);
}
