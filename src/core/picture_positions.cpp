/*
 * Wraps and steps positions that start at 1, and turns a position into its entry and path; nothing
 * here changes the state.
 */
#include "core/picture_positions.h"

#include "core/viewer_state.h"

int wrapped_toward(int position, int count, bool forward) {
    if (forward) return position > count ? 1 : position;
    return position < 1 ? count : position;
}

int wrapped(int position, int count) {
    return wrapped_toward(wrapped_toward(position, count, true), count, false);
}

int neighbour_in_travel(int position, int count, bool forward) {
    return wrapped_toward(forward ? position + 1 : position - 1, count, forward);
}

int back_by(int position, int places, int count) {
    const int back = position - places;
    // With count 10, one place back from 1 gives 0, so 10; two back from 1 gives -1, so 9.
    return back == 0 || back == -1 ? back + count : back;
}

int position_or_none(int position, int count) { return position > count ? 0 : position; }

int start_position_at(const QStringList& entries, qsizetype first, const QString& picture) {
    const qsizetype at = entries.indexOf(picture, first);
    // A missing picture gives -1, below `first`, hence 0. With first = 1, a picture at index 4
    // gives 3.
    return at < first ? 0 : static_cast<int>(at - first);
}

const QStringList& current_order(const viewer_state& s) {
    return s.randomorder == 1 ? s.randomname : s.name;
}

QString entry_at(const viewer_state& s, int position) {
    const QStringList& list = current_order(s);
    // The size includes the sentinel, so the last valid position is size - 1.
    return position >= 1 && position < list.size() ? list[position] : QString();
}

QString entry_path_in(const QString& folder, const QString& entry) {
    return entry.contains(u'/') ? entry : folder + u'/' + entry;
}

QString entry_path(const viewer_state& s, int position) {
    return entry_path_in(s.filepath, entry_at(s, position));
}
