#include "fileops/renew_flow.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <cerrno>

#include "core/click_box.h"
#include "core/constants.h"
#include "core/texts.h"
#include "core/viewer.h"
#include "fileops/name_rule.h"
#include "fileops/picture_as_shown.h"
#include "fileops/preview.h"
#include "fileops/read_folder_refresh.h"
#include "fileops/save_boxes.h"
#include "platform/safe_writer.h"

namespace {

constexpr const char* result_colour = "yellow";

enum class Renewal { done, declined, failed };

// The path without the extension of its file name.
QString stem_of(const QString& path) {
    const QFileInfo info(path);
    return info.path() + u'/' + name_base(info.fileName());
}

bool exists(const QString& path) {
    struct stat s {};
    return ::lstat(QFile::encodeName(path).constData(), &s) == 0;
}

// Whether two paths name one directory entry: the same text, or, on a file system that ignores
// letter case, names of one folder that differ only in case and lead to one file.
bool same_file(const QString& a, const QString& b) {
    if (a == b) return true;
    if (a.compare(b, Qt::CaseInsensitive) != 0) return false;
    struct stat sa {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool remove_file(const QString& path) {
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;  // gone is gone
}

// Puts the picture's file at `renewed` and takes R away.
Renewal replace_file(Viewer& v, const QString& r, const QString& renewed,
                     const imaging::Picture& picture) {
    const std::optional<QByteArray> bytes = picture.encoded(renewed);
    if (!bytes) return Renewal::failed;
    if (same_file(r, renewed))
        return platform::write_file_safely(renewed, *bytes, platform::Replace::in_one_step)
                   ? Renewal::done
                   : Renewal::failed;

    if (exists(renewed)) {
        const QString question =
            text(TextId::renew_replaces_other, v.eng1jp0).arg(QFileInfo(renewed).fileName());
        if (!v.choosers.ask_yes_no(v.root, text(TextId::renew_question_title, v.eng1jp0), question))
            return Renewal::declined;
        if (!platform::write_file_safely(renewed, *bytes, platform::Replace::in_one_step))
            return Renewal::failed;
        // The other file was given up by the user's answer; R stays where it can't be removed.
        return remove_file(r) ? Renewal::done : Renewal::failed;
    }
    if (!platform::write_file_safely(renewed, *bytes, platform::Replace::never))
        return Renewal::failed;
    if (remove_file(r)) return Renewal::done;
    // R can't go: the renewal is undone rather than left half done.
    ::unlink(QFile::encodeName(renewed).constData());
    return Renewal::failed;
}

void show_renewed(Viewer& v, const imaging::Picture& written) {
    place_box(
        v,
        make_box_button(v, text(TextId::renew_result, v.eng1jp0), QString::fromUtf8(result_colour)),
        v.canvas_width / 2.0, v.canvas_height / 2.0, platform::Anchor::center,
        QString::fromUtf8(renewed_tag));
    show_preview(v, written);
    wait_for_click(v, box_wait_seconds,
                   {QString::fromUtf8(renewed_tag), QString::fromUtf8(saved_preview_tag)},
                   QuitDuringWait::immediate);
}

}  // namespace

void rewrite_image(Viewer& v) {
    const std::optional<QString> r = v.choosers.choose_file(
        v.root, text(TextId::renew_chooser_title, v.eng1jp0), v.write_folder_path);
    if (!r) return;
    if (!v.choosers.ask_yes_no(v.root, text(TextId::renew_question_title, v.eng1jp0),
                               text(TextId::renew_question, v.eng1jp0)))
        return;

    const Source source = source_under_view(v);
    const std::optional<imaging::Picture> picture = open_as_shown(v, source);
    const QString renewed = stem_of(*r) + name_extension(source.file_name);
    const Renewal renewal = picture ? replace_file(v, *r, renewed, *picture) : Renewal::failed;
    if (renewal == Renewal::declined) return;
    if (renewal == Renewal::failed) {
        warning_message(v);
        return;
    }

    if (saving_into_read_folder(v)) {
        // The view starts again from the first picture of the new listing; the turn stays with
        // its position number.
        v.area_count1 = 0;
        reread_read_folder(v);
    }
    show_renewed(v, *picture);
}
