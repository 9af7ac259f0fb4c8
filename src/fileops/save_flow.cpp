#include "fileops/save_flow.h"

#include "core/constants.h"
#include "core/viewer.h"
#include "fileops/name_rule.h"
#include "fileops/picture_as_shown.h"
#include "fileops/preview.h"
#include "fileops/read_folder_refresh.h"
#include "fileops/save_boxes.h"
#include "platform/safe_writer.h"

namespace {

// Writes the picture as shown into the save folder; the written picture, or nothing after the
// failure box was shown.
std::optional<imaging::Picture> save_picture(Viewer& v, const Source& source, QString* base) {
    const std::optional<FolderListing> folder =
        v.ops.list_folder ? v.ops.list_folder(v.write_folder_path) : std::nullopt;
    if (!folder) {
        warning_message(v);
        return std::nullopt;
    }
    const std::optional<QString> free_base =
        new_base(source.file_name, folder->files, folder->entries);
    if (!free_base) {
        name_generation_failed(v);
        return std::nullopt;
    }
    *base = *free_base;
    const QString path = v.write_folder_path + u'/' + *base + name_extension(source.file_name);
    std::optional<imaging::Picture> picture = open_as_shown(v, source);
    const std::optional<QByteArray> bytes = picture ? picture->encoded(path) : std::nullopt;
    if (!bytes || !platform::write_file_safely(path, *bytes, platform::Replace::never)) {
        warning_message(v);
        return std::nullopt;
    }
    return picture;
}

}  // namespace

void write_image(Viewer& v) {
    v.canvas->remove(QString::fromUtf8(message_tag));
    const int kako_incr = v.incr;
    v.incr = 0;
    v.stall = Stall::waiting;
    if (ask_save(v) == Stall::cancelled) {
        v.incr = kako_incr;
        return;
    }

    const Source source = source_under_view(v);
    QString base;
    const std::optional<imaging::Picture> written = save_picture(v, source, &base);
    if (!written) {
        v.incr = kako_incr;
        return;
    }
    const bool into_read_folder = saving_into_read_folder(v);
    if (into_read_folder) {
        // The copy holds the turn and the cut, and positions are about to move.
        v.area_count1 = 0;
        v.rotatecount = 0;
    }
    show_preview(v, *written);
    if (into_read_folder) {
        reread_read_folder(v);
        // A source that is gone, or was added by "Select Image", isn't in the new listing.
        const int p = position_of(v, source.entry);
        v.count1 = p > 0 ? p : 1;
    }
    show_save_result(v, v.write_folder_path, base);
    v.incr = kako_incr;
}
