#include "fileops/delete_flow.h"

#include <QFile>

#include "core/texts.h"
#include "core/viewer.h"

namespace {

// The trash first, so that a wrong "yes" can be undone from the file manager; deleting is left
// for a file that no trash takes (the failure of both is ignored, as a file that stays is).
void trash_or_remove(const QString& path) {
    if (!QFile::moveToTrash(path)) QFile::remove(path);
}

}  // namespace

void delete_image(Viewer& v) {
    const QStringList chosen = v.choosers.choose_files(
        v.root, text(TextId::delete_chooser_title, v.eng1jp0), v.write_folder_path);
    for (const QString& path : chosen) {
        if (v.choosers.ask_yes_no(v.root, text(TextId::delete_question_title, v.eng1jp0),
                                  path.section(u'/', -1)))
            trash_or_remove(path);
    }
}
