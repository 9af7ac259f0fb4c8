#pragma once
// Reading a small file that someone else may have put in its place: a settings file can turn out
// to be a FIFO (an open that waits for a writer for ever), a link to /dev/zero (a read that never
// ends) or a folder. Only a regular file is read, it is opened without waiting, and no more than
// small_file_max_bytes of it.
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// Far more than a file name and a number need; a longer file is not one of ours.
inline constexpr qsizetype small_file_max_bytes = 64 * 1024;

// The whole content of the regular file at `path` (a link to one counts, where the rule of
// link_rule.h lets it be followed); nothing when it is missing, can't be opened, is no regular
// file or is longer than small_file_max_bytes.
std::optional<QByteArray> read_small_file(const QString& path);

}  // namespace platform
