#pragma once
// The save-folder button: choosing the folder that saved pictures go into. While it differs
// from the read folder, the panel shows the file buttons pink.
struct Viewer;

// The folder chooser starts in the parent of the read folder. A chosen folder becomes the save
// folder and the panel is rebuilt; a cancel keeps the save folder. Either way the running scroll
// returns and the display loop goes on with its next pass.
void sel_write_folder(Viewer& v);
