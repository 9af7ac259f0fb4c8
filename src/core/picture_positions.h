#pragma once
// Positions on the picture list, and the entries they name.
//
// The list holds its entries at 1..count behind a sentinel at 0: name in listing order, and
// randomname, its shuffled copy, which positions index while randomorder = 1. count1 is the
// current position, 0 while none is chosen. Positions wrap round: past count comes 1, before 1
// comes count. A step of one place checks only the end it moves past; a position that was
// already off the list on the other side (a list listed anew, shorter, while a go command was
// pending) is left for the opener, which skips what names no entry.
#include <QString>
#include <QStringList>

struct viewer_state;

// `position` brought back at the end that travel moves toward: going forward (positions
// rising) a position past count becomes 1, going backward one before 1 becomes count.
int wrapped_toward(int position, int count, bool forward);
// `position` brought back at both ends: past count it becomes 1, before 1 it becomes count.
int wrapped(int position, int count);
// One place on from `position` in the direction of travel, wrapping past the end it moves over.
int neighbour_in_travel(int position, int count, bool forward);
// One or two places back from a position on the list, as the go-back outside SEQ mode counts
// them: 0 becomes count and -1 becomes count - 1; nothing else is wrapped.
int back_by(int position, int places, int count);
// A position given before the list was read (the settings file's): beyond the list it names
// none (0).
int position_or_none(int position, int count);
// The start position from which the first pass (which steps once, forward) shows `picture`:
// the position before it. `entries` holds position 1 at index `first` (1 behind a sentinel, 0
// in a bare listing). 0 when `picture` is the first entry or isn't listed: the first pass then
// shows the first picture.
int start_position_at(const QStringList& entries, qsizetype first, const QString& picture);

// The list that positions index now: randomname while randomorder = 1, else name.
const QStringList& current_order(const viewer_state& s);
// The entry at `position` of the current order; empty for the sentinel and off the list.
// Entries and paths are file name texts in the sense of platform/file_names.h: they reach the
// file system only through it (Picture::open does), and a name is shown through
// platform::shown_file_name.
QString entry_at(const viewer_state& s, int position);
// The path of `entry` when `folder` is the read folder: an entry holding "/" is a full path
// (added with "Select Image"), any other a file of the read folder.
QString entry_path_in(const QString& folder, const QString& entry);
// The path of the entry at `position` of the current order.
QString entry_path(const viewer_state& s, int position);
