/*
 * Lets the user choose the save folder, and rebuilds the panel only if one was chosen.
 */
#include "fileops/save_folder.h"

#include <QDir>
#include <QFileInfo>

#include "core/texts.h"
#include "core/viewer.h"

void sel_write_folder(Viewer& v) {
    // Cleaning drops a trailing slash: "/a/b/" gives "/a", where path() alone would give "/a/b".
    const QString parent =
        QFileInfo(QDir::cleanPath(v.filepath)).path();  // the root stays the root
    const std::optional<QString> chosen = v.choosers.choose_folder(
        v.root, text(TextId::save_folder_chooser_title, v.eng1jp0), parent);
    if (chosen) {
        v.write_folder_path = *chosen;
        v.ops.dispbuttons();
    }
    v.outofimagescroll = 1;
}
