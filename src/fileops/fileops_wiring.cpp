#include "fileops/fileops_wiring.h"

#include "core/viewer.h"
#include "fileops/save_flow.h"

void wire_fileops(Viewer& v) {
    Operations& o = v.ops;
    o.write_image = [&v] { write_image(v); };
}
