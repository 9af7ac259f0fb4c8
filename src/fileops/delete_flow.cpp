#include "fileops/delete_flow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/texts.h"
#include "core/viewer.h"

namespace {

constexpr const char* home_trash_name = "Trash";  // in the user's data folder

// The home trash, made when missing (as the freedesktop trash asks), owner-only. The toolkit's
// move to the trash needs it: when it finds no trash folder at all it moves the file into the
// working directory instead, and reports success. With the home trash there, a file it can't
// take (another file system, whose own trash can't be made) fails the move, and is deleted.
bool home_trash_ready() {
    const QString data_folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data_folder.isEmpty() || !QDir().mkpath(data_folder)) return false;
    const QString trash = data_folder + '/' + home_trash_name;
    if (!QFileInfo(trash).isDir() &&
        !QDir().mkdir(trash, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    return QFileInfo(trash).isDir();
}

// The trash first, so that a wrong "yes" can be undone from the file manager; deleting is left
// for a file that no trash takes (the failure of both is ignored, as a file that stays is).
void trash_or_remove(const QString& path) {
    if (!home_trash_ready() || !QFile::moveToTrash(path)) QFile::remove(path);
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
