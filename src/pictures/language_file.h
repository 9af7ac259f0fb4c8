#pragma once
// The language switch's write of para_folder.txt. The switch on the screen never depends on it:
// the file is read only at the next start.
struct Viewer;

// Writes eng1jp0 into para_folder.txt. When the file can't be written, a click-to-continue box
// (tag "message") names the file and says which language the next start will use (the one the
// file still names, or English when it can't be read); it waits for its click like every
// message box.
void save_language(Viewer& v);
