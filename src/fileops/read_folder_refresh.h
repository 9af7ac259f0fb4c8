#pragma once
// A file written into the read folder joins the picture list at once.
#include <QString>

struct Viewer;

// The save folder is the read folder when their paths are the same text.
bool saving_into_read_folder(const Viewer& v);
// Lists the read folder anew (count1 = 0) and has the display loop take up count1 without
// stepping, as the first picture of a new strip.
void reread_read_folder(Viewer& v);
// The first position of the present order that holds `entry`; 0 when none does.
int position_of(const Viewer& v, const QString& entry);
