#pragma once
// The two settings files in the start-up working directory:
//   vertical_folder.txt  the read folder, then (after a quit) a line end and the position
//   para_folder.txt      the language: "1" English, "0" Japanese
// Both are UTF-8 text (a folder name's bytes that are no UTF-8 are kept as they are, as the
// listing keeps them); readers accept LF, CR LF and CR line ends.
#include <QByteArray>
#include <QString>
#include <optional>

#include "core/file_locations.h"  // the files' names and where they are

struct Viewer;

// Creates or replaces the file with exactly `text` (UTF-8, no line end added). The text goes to
// a temporary file beside it that is then renamed over it, so a failed write (a full disk) leaves
// the old file as it was. Where no file can be made beside it (a directory without write
// permission holding a writable file) the file itself is rewritten, only once the space for the
// whole text is taken. A link is written through (the file it leads to is replaced) only where
// the protected-links rule lets it be followed (platform/link_rule.h); false when it couldn't be
// written.
bool overwrite(const QString& path, const QString& text);

// Whether vertical_folder.txt can hold the folder: a line end in its path would end the folder
// line, and the rest would be read as the position.
bool folder_line_can_be_stored(const QString& folder);

// The writers of the settings files. A failure is reported and changes nothing else: the viewer
// runs on without them (a working directory without write permission, for one). A read folder
// whose path holds a line end is not written: the file keeps what it held.
bool write_folder(const Viewer& v);               // filepath alone (every listing)
bool write_folder_and_position(const Viewer& v);  // filepath, a line end, count1 (quit paths)
bool write_language(const Viewer& v);             // "1" English, "0" Japanese (language switch)

// The start position of a remembered position: the one before it (the first display pass steps
// on to it), never below 1 and never above the largest int.
int start_position_for(long long remembered);

// A whole number in decimal with an optional sign; blanks and line ends around it are ignored.
std::optional<long long> parse_whole_number(const QByteArray& text);

// What vertical_folder.txt holds.
struct FolderFile {
    QString folder;                     // line 1 without its line end
    std::optional<long long> position;  // line 2; 1 when the file ends after line 1
    bool position_bad = false;          // line 2 exists but is empty or no whole number
};
FolderFile parse_folder_file(const QByteArray& content);

// The readers take only regular files of at most platform::small_file_max_bytes; anything else (a
// FIFO, a device, a folder) counts as a file that can't be read.

// Start-up: para_folder.txt into eng1jp0 (repaired with "1" when it isn't a whole number).
void read_language_file(Viewer& v);
// The language that start-up would take from para_folder.txt as it is now (eng1jp0's values).
int language_at_next_start(const Viewer& v);
// What start-up makes of vertical_folder.txt: the remembered folder when the file names one with
// a readable position and the folder can be listed, otherwise the demo folder; and the start
// position when the position could be read (also when its folder then failed). Only reads.
// A folder named on the command line comes first: it is the start folder, from its first picture
// (a picture named there is found in the listing by start-up), without reading the file.
struct StartFolder {
    QString folder;
    bool remembered = false;  // the file's folder, found listable
    std::optional<int> start_position;
};
StartFolder choose_start_folder(const Viewer& v);

// Start-up: vertical_folder.txt into filepath and write_folder_path, the start position into
// v.start_position, with the demo folder when the file or its folder fails. Returns false when
// the demo folder can't be listed either.
bool read_folder_file(Viewer& v);
