#include "fileops/delete_flow.h"

#include <QFile>

#include "core/texts.h"
#include "core/viewer.h"

void delete_image(Viewer& v) {
    const QStringList chosen = v.choosers.choose_files(
        v.root, text(TextId::delete_chooser_title, v.eng1jp0), v.write_folder_path);
    for (const QString& path : chosen) {
        if (v.choosers.ask_yes_no(v.root, text(TextId::delete_question_title, v.eng1jp0),
                                  path.section(u'/', -1)))
            QFile::remove(path);
    }
}
