#include "pictures/read_folder.h"

#include <QDir>
#include <QPushButton>

#include "core/click_box.h"
#include "core/constants.h"
#include "core/text_tail.h"
#include "core/texts.h"
#include "core/viewer.h"

namespace {

constexpr const char* warning_colour = "red";
constexpr double warning_x = 100;  // top-left corner on the picture canvas, logical pixels
constexpr double warning_y = 200;

// Where the chooser opens: the parent of the working directory, which from the first choice on
// is the read folder.
QString chooser_start() {
    QDir dir(QDir::currentPath());
    dir.cdUp();  // the root has no parent and stays
    return dir.absolutePath();
}

// The folder that a cancelled chooser falls back to. Before any picture of the run was opened
// there is no last good folder: the present one stays, its re-read is still pending, and so the
// listing or the opener brings the warning box back. The viewer never goes on without a folder,
// and the box (unlike the chooser) leaves the quit keys working.
QString fallback_folder(const Viewer& v) {
    return v.prevfolder.isEmpty() ? v.filepath : v.prevfolder;
}

}  // namespace

QString folder_tail(const QString& path) { return last_code_points(path, folder_tail_length); }

QString folder_warning_text(const QString& path, int eng1jp0) {
    return text(TextId::folder_warning_head, eng1jp0) + QStringLiteral("[ ") + folder_tail(path) +
           QStringLiteral(" ]") + text(TextId::folder_warning_foot, eng1jp0);
}

void directory3(Viewer& v) {
    v.area_count1 = 0;
    v.rotatecount1 = 0;
    if (v.initialfolderon == 1) {
        QDir::setCurrent(v.filepath);
        v.initialfolderon = 0;
    }

    const std::optional<QString> chosen =
        v.choosers.choose_folder(v.root, QString::fromUtf8(folder_chooser_title), chooser_start());
    if (chosen) {
        v.filepath = *chosen;
        v.setprevfolder = 1;
    } else {
        v.filepath = fallback_folder(v);
    }
    v.write_folder_path = v.filepath;

    // Before start-up has made the panel's container there is nothing to rebuild: start-up shows
    // the whole panel right after its first listing. A panel hidden later is shown again, so
    // that the new folders are seen.
    if (v.panel_made) v.ops.dispbuttons();
    QDir::setCurrent(v.filepath);  // a folder that vanished leaves the working directory as it was
    v.ops.readfile();
    v.folder_renewed = 1;
}

void go_exception(Viewer& v) {
    const int kept_incr = v.incr;
    v.incr = 0;

    QPushButton* box = make_box_button(v, folder_warning_text(v.filepath, v.eng1jp0),
                                       QString::fromUtf8(warning_colour));
    place_box(v, box, warning_x * v.screen_ratio, warning_y * v.screen_ratio,
              platform::Anchor::north_west, QString::fromUtf8(warning_tag));
    wait_for_click(v, box_wait_seconds, {QString::fromUtf8(warning_tag)});

    directory3(v);
    v.incr = kept_incr;
}
