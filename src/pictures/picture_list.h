#pragma once
// The picture list: the entries of the read folder (name, 1-based with the sentinel "nonsense"
// at 0), its shuffled copy (randomname), and the picture added by hand with "Select Image".
#include <QString>

struct Viewer;

inline constexpr const char* sentinel_entry = "nonsense";

// Start-up, while the splash shows: lists the folder that the first readfile will list (the start
// folder of the settings file) into start_listing, when a listing is pending. Changes nothing else.
void list_start_folder_ahead(Viewer& v);
// Rebuilds the list from the read folder when a re-read is pending (setprevfolder = 1). Takes up
// start_listing instead of reading the folder when it is of the read folder and the folder is
// unchanged since.
void readfile(Viewer& v);
// A new random order of the entries in randomname; name keeps the listing order.
void shuffle(Viewer& v);
// "Select Image": one file chosen with the file-open chooser takes the current position.
void select_image(Viewer& v);

// The entry at a position of the current order, and its path (full paths are used unchanged,
// bare names are files of the read folder). Entries and paths are file name texts in the sense
// of platform/file_names.h: they reach the file system only through it (Picture::open does),
// and a name is shown through platform::shown_file_name.
QString entry_at(const Viewer& v, int position);
QString entry_path(const Viewer& v, int position);
// The path of `entry` when `folder` is the read folder.
QString entry_path_in(const QString& folder, const QString& entry);

// The position one step on from `position` (1..count) in the direction of travel, wrapping round
// past either end; never the sentinel at 0.
int neighbour_in_travel(int position, int count, bool forward);
