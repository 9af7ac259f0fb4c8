#pragma once
// The help of every panel control: which text its box shows, in which size and where. Each
// control's entry is part of its row of the panel table (panel_table.h). The texts themselves
// are in the table of texts (core/texts); a folder's help ends with the whole path of the
// folder as it is at the moment the box is shown.
#include <QPointF>
#include <QString>

#include "core/texts.h"
#include "panel/panel_refresh.h"

struct viewer_state;

struct HelpSize {
    int lines;  // of the default font
    int chars;  // widths of its digit 0
    bool operator==(const HelpSize&) const = default;
};

using HelpText = QString (*)(const viewer_state& s, int eng1jp0);

struct HelpEntry {
    HelpSize english;
    HelpSize japanese;
    HelpText text;  // nullptr: the control has no help
    QPointF place;  // top-left corner of the box on the picture canvas, logical pixels
};

// The help of `widget`; nullptr for the controls that have none ("Pic\nsize" and " Pic No").
const HelpEntry* help_entry(PanelWidget widget);
// The text and the size of the entry's box in the language `eng1jp0` (0 Japanese, else English).
QString help_text(const HelpEntry& entry, const viewer_state& s, int eng1jp0);
HelpSize help_size(const HelpEntry& entry, int eng1jp0);

// The texts of the entries: one piece of the text table, or pieces joined with the state.
template <TextId id>
QString help_plain(const viewer_state&, int eng1jp0) {
    return text(id, eng1jp0);
}
QString help_read_folder(const viewer_state& s, int eng1jp0);
QString help_save_folder(const viewer_state& s, int eng1jp0);
QString help_previous_picture(const viewer_state& s, int eng1jp0);
QString help_next_picture(const viewer_state& s, int eng1jp0);
QString help_guide(const viewer_state& s, int eng1jp0);
