#include "panel/help_table.h"

#include <iterator>

#include "core/texts.h"
#include "core/viewer_state.h"

namespace {

// Every box lies below the panel, except the two folder buttons': their paths may be long, so
// their boxes lie beside the panel's top.
constexpr QPointF below_panel{20, 320};
constexpr QPointF beside_panel{215, 15};

template <TextId id>
QString plain(const viewer_state&, int eng1jp0) {
    return text(id, eng1jp0);
}

QString read_folder(const viewer_state& s, int eng1jp0) {
    return text(TextId::help_read_folder, eng1jp0) + s.filepath;
}

QString save_folder(const viewer_state& s, int eng1jp0) {
    return text(TextId::help_save_folder, eng1jp0) + s.write_folder_path;
}

// The arrows are the characters of their buttons.
QString previous_picture(const viewer_state& s, int eng1jp0) {
    return text(TextId::help_previous_head, eng1jp0) + s.arrow_up +
           text(TextId::help_previous_tail, eng1jp0);
}

QString next_picture(const viewer_state& s, int eng1jp0) {
    return text(TextId::help_next_head, eng1jp0) + s.arrow_down +
           text(TextId::help_next_tail, eng1jp0);
}

QString guide(const viewer_state& s, int eng1jp0) {
    return text(TextId::help_guide_head, eng1jp0) + QString::fromUtf8(home_page_address) +
           text(TextId::help_guide_foot, eng1jp0) + s.cwd;
}

using W = PanelWidget;

const HelpEntry entries[] = {
    {W::button8, {7, 40}, {7, 40}, plain<TextId::help_quit>, below_panel},
    {W::button5, {6, 38}, {6, 25}, plain<TextId::help_full>, below_panel},
    {W::buttonwz, {6, 38}, {6, 25}, plain<TextId::help_subwin>, below_panel},
    {W::buttonwa, {6, 38}, {6, 25}, plain<TextId::help_seq>, below_panel},
    {W::button9, {5, 33}, {5, 38}, plain<TextId::help_shuffle>, below_panel},
    {W::buttonej, {6, 35}, {6, 35}, plain<TextId::help_eng_jap>, below_panel},
    {W::buttonhp, {24, 60}, {24, 60}, guide, below_panel},
    {W::button6, {12, 30}, {12, 35}, read_folder, beside_panel},
    {W::button4, {6, 38}, {6, 30}, previous_picture, below_panel},
    {W::button3, {8, 40}, {8, 30}, plain<TextId::help_scroll_up>, below_panel},
    {W::buttonws, {6, 35}, {6, 30}, plain<TextId::help_stop>, below_panel},
    {W::button2, {8, 40}, {8, 30}, plain<TextId::help_scroll_down>, below_panel},
    {W::button1, {6, 36}, {6, 30}, next_picture, below_panel},
    {W::buttona, {6, 35}, {6, 30}, plain<TextId::help_fast>, below_panel},
    {W::mbutton1, {7, 36}, {7, 36}, plain<TextId::help_size_2>, below_panel},
    {W::mbutton2, {7, 34}, {7, 33}, plain<TextId::help_size_3>, below_panel},
    {W::mbutton3, {7, 36}, {7, 36}, plain<TextId::help_size_4>, below_panel},
    {W::mbutton4, {7, 34}, {7, 30}, plain<TextId::help_size_1>, below_panel},
    {W::buttoncount1, {4, 40}, {4, 40}, plain<TextId::help_counter>, below_panel},
    {W::buttons, {4, 40}, {4, 40}, plain<TextId::help_slider>, below_panel},
    {W::buttonreel, {4, 30}, {4, 30}, plain<TextId::help_film_reel>, below_panel},
    {W::buttonrotate, {4, 67}, {4, 54}, plain<TextId::help_rotate>, below_panel},
    {W::buttoni6, {4, 30}, {4, 40}, plain<TextId::help_select_image>, below_panel},
    {W::button_save, {4, 30}, {4, 40}, plain<TextId::help_save>, below_panel},
    {W::button_kaeru, {6, 50}, {6, 35}, plain<TextId::help_renew>, below_panel},
    {W::button_kesu, {5, 35}, {5, 33}, plain<TextId::help_see_delete>, below_panel},
    {W::write1_button, {12, 30}, {12, 33}, save_folder, beside_panel},
};

}  // namespace

const HelpEntry* help_entry(PanelWidget widget) {
    for (const HelpEntry& entry : entries)
        if (entry.widget == widget) return &entry;
    return nullptr;
}

QString help_text(const HelpEntry& entry, const viewer_state& s, int eng1jp0) {
    return entry.text(s, eng1jp0);
}

HelpSize help_size(const HelpEntry& entry, int eng1jp0) {
    return eng1jp0 == 0 ? entry.japanese : entry.english;
}
