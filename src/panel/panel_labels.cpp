#include "panel/panel_labels.h"

#include "core/texts.h"
#include "core/viewer_state.h"

QString tail_code_points(const QString& text, int n) {
    qsizetype start = text.size();
    for (int taken = 0; taken < n && start > 0; ++taken) {
        --start;
        // A character outside the basic plane is two UTF-16 units.
        if (start > 0 && text[start].isLowSurrogate() && text[start - 1].isHighSurrogate()) --start;
    }
    return text.mid(start);
}

QString read_folder_label(const viewer_state& s) {
    return text(TextId::panel_read_prefix, s.eng1jp0) + QStringLiteral("...") +
           tail_code_points(s.filepath, folder_tail_chars);
}

QString save_folder_label(const viewer_state& s) {
    return text(TextId::panel_save_prefix, s.eng1jp0) + QStringLiteral(".") +
           tail_code_points(s.write_folder_path, folder_tail_chars);
}
