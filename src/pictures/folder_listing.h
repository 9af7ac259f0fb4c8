#pragma once
// Listing a folder: every entry name, and which of them are files. Opens no file.
#include <QString>
#include <optional>

#include "core/start_listing.h"

// Nothing when the folder can't be listed (missing, not a folder, no permission).
std::optional<FolderListing> list_folder(const QString& folder);

// The folder's stamp now; nothing when it can't be read.
std::optional<FolderStamp> folder_stamp(const QString& folder);
// A listing to be taken up later, or nothing when the folder can't be listed. It gets a stamp
// only when any change after the listing began is sure to change the stamp: file systems keep
// times in coarse steps, and a folder changed within the step the listing began in (or stamped
// ahead of this machine's clock) could change again without its time moving on. Such a folder,
// changed a moment ago, is simply listed again by the reader.
std::optional<KeptListing> list_folder_to_keep(const QString& folder);
// The kept listing when it is of `folder` and the folder still has its stamp; nothing otherwise.
std::optional<FolderListing> take_if_unchanged(KeptListing&& kept, const QString& folder);
// Whether the folder can be listed, without listing it.
bool can_list_folder(const QString& folder);
