#pragma once
// Listing a folder: every entry name, and which of them are files. Opens no file.
#include <QString>
#include <QStringList>
#include <optional>

struct FolderListing {
    // Names as platform::decode_file_name makes them: a name that is no UTF-8 keeps its bytes.
    QStringList entries;  // every entry name, in natural order of the names
    QStringList files;    // the entries that are files (a link to a file counts), same order
};

// Nothing when the folder can't be listed (missing, not a folder, no permission).
std::optional<FolderListing> list_folder(const QString& folder);
// Whether the folder can be listed, without listing it.
bool can_list_folder(const QString& folder);
