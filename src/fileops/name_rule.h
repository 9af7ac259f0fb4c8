#pragma once
// The name a saved picture gets in the save folder: the source's own name when its stem is free
// there, otherwise the stem with a two-digit number suffix ("cat__00" to "cat__99").
//
// A file name's base is the text before its last period and its extension the rest (period
// included); a name without a period is all base. A base of at least four characters whose
// fourth-last and third-last characters are "__" ends in a number suffix: those four characters,
// whatever the last two are. Characters are counted as code points.
#include <QString>
#include <QStringList>
#include <optional>

inline constexpr int number_suffixes = 100;  // "__00" to "__99"

QString name_base(const QString& file_name);
QString name_extension(const QString& file_name);
// The base without its number suffix; a base without one is returned whole.
QString without_number_suffix(const QString& base);

// The base (without extension) under which `source_name` is saved into a folder holding the
// files `folder_files` and the entries of any kind `folder_entries` (names without folder), or
// nothing when all hundred numbered names are taken. A name counts as taken when it differs from
// an existing base only in letter case, since the save folder may lie on a file system that
// ignores case; and a stem counts as present when a file's base equals it whole, as well as with
// its number suffix stripped, so that a source named with two suffixes (x__ab__cd.jpg) never
// lands on an existing x__ab. An entry that is no file (a folder, a link that leads nowhere)
// takes its own name only: the name it holds is passed over for the next one, which the write
// could never take from it.
std::optional<QString> new_base(const QString& source_name, const QStringList& folder_files,
                                const QStringList& folder_entries);
