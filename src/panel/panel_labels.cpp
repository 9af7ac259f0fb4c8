/*
 * Joins a prefix in the current language, fixed dots and the last 19 code points of a folder path
 * into a panel label.
 */
#include "panel/panel_labels.h"

#include "core/text_tail.h"
#include "core/texts.h"
#include "core/viewer_state.h"

QString read_folder_label(const viewer_state& s) {
    return text(TextId::panel_read_prefix, s.eng1jp0) + QStringLiteral("...") +
           last_code_points(s.filepath, folder_tail_chars);
}

QString save_folder_label(const viewer_state& s) {
    return text(TextId::panel_save_prefix, s.eng1jp0) + QStringLiteral(".") +
           last_code_points(s.write_folder_path, folder_tail_chars);
}
