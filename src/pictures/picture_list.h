#pragma once
// The picture list: the entries of the read folder (name, 1-based with the sentinel "nonsense"
// at 0), its shuffled copy (randomname), and the picture added by hand with "Select Image".
// Positions on it and the entries they name: core/picture_positions.h.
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
