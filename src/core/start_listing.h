#pragma once
// A folder's listing as the viewer keeps it. Start-up lists the read folder while the splash
// shows, to know which pictures come first; readfile takes that listing up afterwards instead
// of reading a large folder a second time, as long as the folder has not changed since.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct FolderListing {
    // Names as platform::decode_file_name makes them: a name that is no UTF-8 keeps its bytes.
    QStringList entries;  // every entry name, in natural order of the names
    QStringList files;    // the entries that are files (a link to a file counts), same order
};

// What tells one state of a folder's entries from another: adding, removing or renaming an
// entry sets the folder's modification time, and another folder at the same path has another
// device or inode. (A link's target turning from a file into a folder shows in neither; the
// opener skips such an entry as it skips any that doesn't open.)
struct FolderStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modified_ns = 0;
    bool operator==(const FolderStamp&) const = default;
};

// A listing to be taken up later. Stale once the folder's stamp differs from `stamp`; without a
// stamp it is only a forecast, never taken up (see list_folder_to_keep).
struct KeptListing {
    QString folder;
    std::optional<FolderStamp> stamp;
    FolderListing listing;
};
