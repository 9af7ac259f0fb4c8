#include "fileops/fileops_wiring.h"

void wire_fileops(Viewer&) {}
