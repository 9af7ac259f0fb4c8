#pragma once
// Every text the user sees, in English and Japanese, in one table. A text is chosen by the
// language flag eng1jp0 (1 English, 0 Japanese; any other value counts as English) at the
// moment it is built or shown.
#include <QString>
#include <cstddef>

enum class TextId : std::size_t {
    demo_folder_missing_title,
    demo_folder_missing,  // followed by the folder's path
    folder_warning_head,  // the folder warning box: before "[ " + tail + " ]"
    folder_warning_foot,  // and after it
    // Control panel labels
    panel_quit,
    panel_select_image,
    panel_read_prefix,
    panel_save_prefix,
    panel_save,
    panel_renew,
    panel_see_delete,
    panel_full,
    panel_pic_size,
    panel_pic_no,
    panel_subwin,
    panel_seq,
    panel_shuffle,
    panel_film_reel,
    panel_eng_jap,
    panel_fast,
    panel_help,
    panel_rotate,
    // Saving, renewing and deleting pictures
    save_folder_chooser_title,
    save_question,
    save_cancel,
    save_result_folder,
    save_result_file,
    save_result_button,
    name_generation_failed,
    save_failed,
    renew_chooser_title,
    renew_question_title,
    renew_question,
    renew_replaces_other,
    renew_result,
    renew_result_old_kept,
    delete_chooser_title,
    delete_question_title,
    // Help boxes. A _head and its _tail have the arrow of their button between them; the folder
    // texts are followed by the folder's path; the guide's head by the home page address and
    // its foot by the working directory.
    help_quit,
    help_full,
    help_subwin,
    help_seq,
    help_shuffle,
    help_eng_jap,
    help_read_folder,
    help_previous_head,
    help_previous_tail,
    help_scroll_up,
    help_stop,
    help_scroll_down,
    help_next_head,
    help_next_tail,
    help_fast,
    help_size_2,
    help_size_3,
    help_size_4,
    help_size_1,
    help_counter,
    help_slider,
    help_film_reel,
    help_rotate,
    help_select_image,
    help_save,
    help_renew,
    help_see_delete,
    help_save_folder,
    help_guide_head,
    help_guide_foot,
    // The box that says para_folder.txt could not be written: head, the file's path, and the
    // foot that says which language the next start will read from the file as it stays.
    language_not_saved_head,
    language_not_saved_next_english,
    language_not_saved_next_japanese,
    count  // number of texts; keep last
};

struct TextPair {
    TextId id;
    const char* english;   // UTF-8
    const char* japanese;  // UTF-8
};

QString text(TextId id, int eng1jp0);
// The whole table, in TextId order (tests check that no entry lacks a language).
const TextPair* text_table();
inline constexpr std::size_t text_count = static_cast<std::size_t>(TextId::count);

// Texts that are the same in both languages.
// The home page address in the help guide: the program names no web site of its own.
inline constexpr const char* home_page_address = "(none)";
inline constexpr const char* window_title = "ZELVANE 3.0 by Mirrow";
inline constexpr const char* folder_chooser_title = "Select folder";
inline constexpr const char* splash_text =
    "\n starting.... starting.... starting....\n Zelvane 3.0   Zelvane 3.0 "
    "\n\n "
    "\u3000\u3000\u3000\u3000\u3000\u3000初期化中\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000"
    "\n Zelvane 3.0   Zelvane 3.0 \n";
