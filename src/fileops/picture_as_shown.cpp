/*
 * Repeats the view's rotation and crop on a freshly opened file. Each is tied to a list position,
 * so one made on another picture is not applied.
 */
#include "fileops/picture_as_shown.h"

#include "core/picture_positions.h"
#include "core/strip_position.h"
#include "core/viewer.h"

namespace {

constexpr int max_quarter_turns = 3;

}  // namespace

Source source_under_view(Viewer& v) {
    find_current_count1(v, 0);
    Source s;
    s.position = v.count1x;
    s.entry = entry_at(v, s.position);
    s.path = entry_path(v, s.position);
    s.file_name = s.entry.section(u'/', -1);
    return s;
}

std::optional<imaging::Picture> open_as_shown(const Viewer& v, const Source& source) {
    if (source.entry.isEmpty()) return std::nullopt;
    std::optional<imaging::Picture> picture = imaging::Picture::open(source.path);
    if (picture && v.rotatecount >= 1 && v.rotatecount <= max_quarter_turns &&
        v.rotatecount1 == source.position)
        picture = picture->turned(v.rotatecount);
    // No crop is 0, which is no position.
    if (picture && v.area_count1 == source.position)
        picture = picture->cut(v.rx0, v.ry0, v.rx1, v.ry1);
    return picture;
}
