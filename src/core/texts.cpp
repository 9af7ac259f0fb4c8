#include "core/texts.h"

#include <iterator>

namespace {

constexpr TextPair table[] = {
    {TextId::demo_folder_missing_title, "ZELVANE 3.0 by Mirrow", "ZELVANE 3.0 by Mirrow"},
    {TextId::demo_folder_missing, "The demo folder can't be read, so there is nothing to show:\n",
     "デモフォルダを読めないため、表示するものがありません:\n"},
    {TextId::folder_warning_head, "Warning !\nCannot process current Folder\n",
     "注意 !\n 現フォルダは処理出来ません\n"},
    {TextId::folder_warning_foot, "\nClick & select different Folder", "\nクリックし別フォルダを選択下さい"},
    {TextId::panel_quit, "QUIT", "中止"},
    {TextId::panel_select_image, "-  Select Image  -", "-  読出画像選択  -"},
    {TextId::panel_read_prefix, "Read..", "読出.."},
    {TextId::panel_save_prefix, "Save...", "保存..."},
    {TextId::panel_save, "Save", "保存"},
    {TextId::panel_renew, "Renew", "書換"},
    {TextId::panel_see_delete, "see & delete", "確認と削除"},
    {TextId::panel_full, " FULL ", "大画面"},
    {TextId::panel_pic_size, "Pic\nsize", "画像\nサイズ"},
    {TextId::panel_pic_no, " Pic No", "画像番号"},
    {TextId::panel_subwin, "SubWin", "子画面"},
    {TextId::panel_seq, "SEQ.", "逐次表示"},
    {TextId::panel_shuffle, "SHUFFLE", "乱数順"},
    {TextId::panel_film_reel, "Film Reel", "フィルム"},
    {TextId::panel_eng_jap, "Eng/Jap", "日/英"},
    {TextId::panel_fast, "FAST", "高速"},
    {TextId::panel_help, "Help", "ヘルプ"},
    {TextId::panel_rotate, "Rotate", "回転"},
};
static_assert(std::size(table) == text_count, "every TextId needs a row");

}  // namespace

QString text(TextId id, int eng1jp0) {
    const TextPair& row = table[static_cast<std::size_t>(id)];
    return QString::fromUtf8(eng1jp0 == 0 ? row.japanese : row.english);
}

const TextPair* text_table() { return table; }
