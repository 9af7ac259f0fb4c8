/*
 * Each slot holds the viewer by reference, so the slots must not be called once that viewer is
 * gone.
 */
#include "fileops/fileops_wiring.h"

#include "core/viewer.h"
#include "fileops/delete_flow.h"
#include "fileops/renew_flow.h"
#include "fileops/save_flow.h"
#include "fileops/save_folder.h"

void wire_fileops(Viewer& v) {
    Operations& o = v.ops;
    o.sel_write_folder = [&v] { sel_write_folder(v); };
    o.write_image = [&v] { write_image(v); };
    o.rewrite_image = [&v] { rewrite_image(v); };
    o.delete_image = [&v] { delete_image(v); };
}
