#include "pictures/language_file.h"

#include <QPushButton>

#include "core/click_box.h"
#include "core/constants.h"
#include "core/texts.h"
#include "core/viewer.h"
#include "pictures/settings_files.h"

namespace {
constexpr const char* box_colour = "pink";
}  // namespace

void save_language(Viewer& v) {
    if (write_language(v) || !v.canvas) return;
    // The file stays as it was, and the next start reads it as this one did: the language it
    // names, or English when it can't be read (a folder, a link that isn't followed, missing).
    const TextId next = language_at_next_start(v) == 0 ? TextId::language_not_saved_next_japanese
                                                       : TextId::language_not_saved_next_english;
    const QString message =
        text(TextId::language_not_saved_head, v.eng1jp0) + v.parafolder + text(next, v.eng1jp0);
    QPushButton* box = make_box_button(v, message, QString::fromLatin1(box_colour));
    place_box(v, box, v.canvas_width / 2.0, v.canvas_height / 2.0, platform::Anchor::center,
              QString::fromLatin1(message_tag));
    wait_for_click(v, box_wait_seconds, {QString::fromLatin1(message_tag)});
}
