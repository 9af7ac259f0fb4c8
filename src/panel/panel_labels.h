#pragma once
// The labels of the panel that depend on the state rather than on the language alone.
#include <QString>

struct viewer_state;

// Folder paths are shown by their last characters; a character is a code point, so a path of
// Japanese or other characters outside the basic plane loses whole characters.
inline constexpr int folder_tail_chars = 19;

// "Read.." + "..." + tail of the read folder (Japanese "読出..").
QString read_folder_label(const viewer_state& s);
// "Save..." + "." + tail of the save folder (Japanese "保存...").
QString save_folder_label(const viewer_state& s);
