/*
 * The listing must come before the restart, which takes the count1 it leaves. Positions start at
 * 1, which frees 0 to mean not found.
 */
#include "fileops/read_folder_refresh.h"

#include "core/picture_positions.h"
#include "core/view_restart.h"
#include "core/viewer.h"

bool saving_into_read_folder(const Viewer& v) { return v.write_folder_path == v.filepath; }

void reread_read_folder(Viewer& v) {
    v.setprevfolder = 1;
    v.ops.readfile();
    restart_view_at(v, v.count1);
}

int position_of(const Viewer& v, const QString& entry) {
    for (int p = 1; p <= v.count; ++p)
        if (entry_at(v, p) == entry) return p;
    return 0;
}
