#pragma once
// The picture under the middle of the view, as the file operations write it: its file opened
// again at full size, turned and cut as the view shows it.
#include <QString>
#include <optional>

#include "imaging/picture.h"

struct Viewer;

struct Source {
    int position = 0;  // count1x: its position in the list
    QString entry;     // its entry in the present order (a full path or a name in the read folder)
    QString path;
    QString file_name;  // without folder
};

// Finds the picture under the middle of the view (count1x; count1 is left as it is).
Source source_under_view(Viewer& v);

// The source's file as stored, turned by the rotation and then cut to the crop box when these
// belong to its position. Nothing when the file can't be opened again (gone, changed into
// something that is no picture) or the picture can't be turned or cut.
std::optional<imaging::Picture> open_as_shown(const Viewer& v, const Source& source);
