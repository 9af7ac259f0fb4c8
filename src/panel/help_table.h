#pragma once
// The help of every panel control: which text its box shows, in which size and where. The texts
// themselves are in the table of texts (core/texts); a folder's help ends with the whole path
// of the folder as it is at the moment the box is shown.
#include <QPointF>
#include <QString>

#include "panel/panel_refresh.h"

struct viewer_state;

struct HelpSize {
    int lines;  // of the default font
    int chars;  // widths of its digit 0
    bool operator==(const HelpSize&) const = default;
};

struct HelpEntry {
    PanelWidget widget;
    HelpSize english;
    HelpSize japanese;
    QString (*text)(const viewer_state& s, int eng1jp0);
    QPointF place;  // top-left corner of the box on the picture canvas, logical pixels
};

// The help of `widget`; nullptr for the controls that have none ("Pic\nsize" and " Pic No").
const HelpEntry* help_entry(PanelWidget widget);
// The text and the size of the entry's box in the language `eng1jp0` (0 Japanese, else English).
QString help_text(const HelpEntry& entry, const viewer_state& s, int eng1jp0);
HelpSize help_size(const HelpEntry& entry, int eng1jp0);
