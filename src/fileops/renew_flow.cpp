#include "fileops/renew_flow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <cerrno>
#include <cstdint>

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

// done_old_kept: the new picture took the other file's place, and then R would not go.
enum class Renewal { done, done_old_kept, declined, failed };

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

// Whether the kernel's rules let this process remove the entry at `path` (gone counts as
// removed): its folder grants write and search; a folder with the sticky bit, only to the owner
// of the entry or of the folder, or to root; and neither the entry nor the folder is immutable
// or append-only. A check, not a promise: the entry may change before it is removed.
bool can_remove(const QString& path) {
    const QByteArray entry = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).path());
    struct statx e {
    }, f{};
    if (::statx(AT_FDCWD, entry.constData(), AT_SYMLINK_NOFOLLOW, STATX_UID, &e) != 0)
        return errno == ENOENT;
    if (::statx(AT_FDCWD, folder.constData(), 0, STATX_UID | STATX_MODE, &f) != 0) return false;
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0) return false;
    const uid_t me = ::geteuid();
    if ((f.stx_mode & S_ISVTX) != 0 && me != 0 && e.stx_uid != me && f.stx_uid != me) return false;
    constexpr std::uint64_t fixed = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    return (e.stx_attributes & e.stx_attributes_mask & fixed) == 0 &&
           (f.stx_attributes & f.stx_attributes_mask & fixed) == 0;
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

    // R goes last, once the new picture is written; a write that can't be undone, replacing
    // another file, must not come before R's removal is sure as far as the rules tell.
    if (!can_remove(r)) return Renewal::failed;
    if (exists(renewed)) {
        const QString question =
            text(TextId::renew_replaces_other, v.eng1jp0).arg(QFileInfo(renewed).fileName());
        if (!v.choosers.ask_yes_no(v.root, text(TextId::renew_question_title, v.eng1jp0), question))
            return Renewal::declined;
        if (!platform::write_file_safely(renewed, *bytes, platform::Replace::in_one_step))
            return Renewal::failed;
        // The other file was given up by the user's answer and can't come back: a removal of R
        // that still fails is reported as it is.
        return remove_file(r) ? Renewal::done : Renewal::done_old_kept;
    }
    if (!platform::write_file_safely(renewed, *bytes, platform::Replace::never))
        return Renewal::failed;
    if (remove_file(r)) return Renewal::done;
    // R can't go: the renewal is undone rather than left half done.
    ::unlink(QFile::encodeName(renewed).constData());
    return Renewal::failed;
}

void show_renewed(Viewer& v, const imaging::Picture& written, const QString& result) {
    place_box(v, make_box_button(v, result, QString::fromUtf8(result_colour)), v.canvas_width / 2.0,
              v.canvas_height / 2.0, platform::Anchor::center, QString::fromUtf8(renewed_tag));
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
    show_renewed(v, *picture,
                 renewal == Renewal::done_old_kept
                     ? text(TextId::renew_result_old_kept, v.eng1jp0).arg(QFileInfo(*r).fileName())
                     : text(TextId::renew_result, v.eng1jp0));
}
