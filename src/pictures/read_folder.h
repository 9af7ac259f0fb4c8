#pragma once
// Choosing the read folder, and recovering from a read folder that can't be used.
#include <QString>

struct Viewer;

inline constexpr int folder_tail_length = 15;  // code points of the path the warning box shows

// The read-folder button: asks for a folder (the present one again when cancelled) and makes it
// the read, save and working folder. The list is listed anew only when a re-read is pending.
// Crop and rotation target are dropped in every case.
void directory3(Viewer& v);

// The red folder warning box, then directory3; returns once a folder with at least one file is
// listed. Nothing scrolls meanwhile; the speed of before comes back at the end. Nests: an empty
// folder chosen inside it brings a recovery of its own that names that folder.
void go_exception(Viewer& v);

// The last folder_tail_length code points of `path`, or the whole path when shorter.
QString folder_tail(const QString& path);
// The text of the folder warning box for the read folder `path`.
QString folder_warning_text(const QString& path, int eng1jp0);
