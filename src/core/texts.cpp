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
    {TextId::save_folder_chooser_title, "select folder", "フォルダを選択してください"},
    {TextId::save_question, "Do you want to save image ? \n Click here to continue",
     "画像を書込みますか？  \n クリックし続行出来ます"},
    {TextId::save_cancel, "  Do you want to cancel ?   \n Click here to continue",
     "画像書込中止しますか？\n クリックし続行出来ます"},
    {TextId::save_result_folder, " folder name", " folder name"},
    {TextId::save_result_file, " file name", " file name"},
    {TextId::save_result_button, " Image saved !  Click here to continue.",
     "画像保存に成功!クリックし続行出来ます。"},
    {TextId::name_generation_failed,
     "Auto file name generation failed ! \n Cannot save image !\n Change save folder or file name \n Click to continue",
     "自動ファイル名生成に失敗 ! \n 画像を保存出来ません ! \n\u3000書込フォルダ或いはファイル名変更が必要です \n "
     "クリックし継続をお願いします!"},
    // Shown in a box three lines high: the empty first and last lines fall outside it.
    {TextId::save_failed, "\nWarning failed to save image !  \n Unknown reason. Please check.\n     Click to continue\n",
     "\n\u3000\u3000画像の保存に失敗しました！\n\u3000\u3000原因不明です。確認下さい。\nここをクリックし続行をお願いします\n"},
    {TextId::renew_chooser_title, "select image to rewrite", "更新するイメージを選択してください"},
    {TextId::renew_question_title, "Please confirm", "確認してください"},
    {TextId::renew_question, "Do you want to renew the image?", "イメージを更新しますか"},
    // %1: the name of another file that the renewed picture would take.
    {TextId::renew_replaces_other, "%1 already exists.\nDo you want to replace it with the renewed image?",
     "%1 は既に存在します。\n更新したイメージで置き換えますか"},
    {TextId::renew_result, "    Image renewed !\n \n CLICK HERE TO CONTINUE",
     "    画像が更新されました !\n \n 続行するにはここをクリックして下さい"},
    {TextId::delete_chooser_title, "select image to delete", "削除するイメージを選択してください"},
    {TextId::delete_question_title, "Please confirm you want to delete", "イメージの削除を確認してください"},
};
static_assert(std::size(table) == text_count, "every TextId needs a row");

}  // namespace

QString text(TextId id, int eng1jp0) {
    const TextPair& row = table[static_cast<std::size_t>(id)];
    return QString::fromUtf8(eng1jp0 == 0 ? row.japanese : row.english);
}

const TextPair* text_table() { return table; }
