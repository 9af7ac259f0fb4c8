#pragma once
// The boxes of the save flow, drawn on the picture canvas, each with its wait. While the save
// question and the name-generation failure box wait, a quit request ends the program at once
// (quitnow); during the other two it takes effect after the flow.
#include <QString>

#include "core/hand_over_states.h"

struct Viewer;

inline constexpr int result_text_chars = 25;  // the folder and file texts of the result box

// The save question: a save box and a cancel box below it. Returns stall: continued to save,
// cancelled not to.
Stall ask_save(Viewer& v);
// No free name among the hundred numbers.
void name_generation_failed(Viewer& v);
// The save failure box.
void warning_message(Viewer& v);
// The result box naming the save folder and the new file's base; waits for its click, then
// removes it and the preview (tag "savedimage").
void show_save_result(Viewer& v, const QString& folder, const QString& base);

// How the result box shows a text: its last 25 characters with a blank after them; when that
// is longer than 25 characters, ".. " and its last 22.
QString result_text(const QString& text);
