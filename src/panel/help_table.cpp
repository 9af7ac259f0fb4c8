/*
 * Builds the help texts that join pieces of the text table with the viewer's state, and finds a
 * control's entry in its panel row. A caller first asks help_entry, whose result may be null, and
 * then passes the entry to help_text and help_size.
 */
#include "panel/help_table.h"

#include "core/viewer_state.h"
#include "panel/panel_table.h"

QString help_read_folder(const viewer_state& s, int eng1jp0) {
    return text(TextId::help_read_folder, eng1jp0) + s.filepath;
}

QString help_save_folder(const viewer_state& s, int eng1jp0) {
    return text(TextId::help_save_folder, eng1jp0) + s.write_folder_path;
}

// The arrows are the characters of their buttons.
QString help_previous_picture(const viewer_state& s, int eng1jp0) {
    return text(TextId::help_previous_head, eng1jp0) + s.arrow_up +
           text(TextId::help_previous_tail, eng1jp0);
}

QString help_next_picture(const viewer_state& s, int eng1jp0) {
    return text(TextId::help_next_head, eng1jp0) + s.arrow_down +
           text(TextId::help_next_tail, eng1jp0);
}

QString help_guide(const viewer_state& s, int eng1jp0) {
    return text(TextId::help_guide_head, eng1jp0) + QString::fromUtf8(home_page_address) +
           text(TextId::help_guide_foot, eng1jp0) + s.cwd;
}

const HelpEntry* help_entry(PanelWidget widget) {
    const HelpEntry& entry = panel_row(widget).help;
    return entry.text ? &entry : nullptr;
}

// Calls the entry's function without a check, so the entry must have a text; help_entry returns
// null for those that have none.
QString help_text(const HelpEntry& entry, const viewer_state& s, int eng1jp0) {
    return entry.text(s, eng1jp0);
}

HelpSize help_size(const HelpEntry& entry, int eng1jp0) {
    return eng1jp0 == 0 ? entry.japanese : entry.english;
}
