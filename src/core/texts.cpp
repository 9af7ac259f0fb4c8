/*
 * Keeps interface texts in English and Japanese in one constant table and hands them out as
 * QStrings. text() takes a row by the numeric value of its id, without a search, so the rows must
 * stand in the order of the TextId values. The language comes in as an argument on each call and
 * isn't remembered here, so a switch of language shows only where text() is called again.
 * text_table() lends out the same rows undecoded. The table is built at compile time, so no set-up
 * call has to come first.
 */
#include "core/texts.h"

#include <iterator>

namespace {

// A row gives the id, the English text, then the Japanese one. Adjacent literals are joined into
// one text, so a comma lost between the languages would merge both into the English text and leave
// the Japanese one unset. A text that is the same in both languages is still written twice,
// because text() doesn't fall back from one to the other. Spaces and line breaks belong to the
// text and are handed out as they stand. A %1 has to stay in both languages, or the name meant for
// it is lost in one of them.
constexpr TextPair table[] = {
    {TextId::demo_folder_missing_title, "ZELVANE 3.0 by Mirrow", "ZELVANE 3.0 by Mirrow"},
    {TextId::demo_folder_missing, "The demo folder can't be read, so there is nothing to show:\n",
     "デモフォルダを読めないため、表示するものがありません:\n"},
    {TextId::folder_warning_head, "Warning !\nCannot process current Folder\n",
     "注意 !\n 現フォルダは処理出来ません\n"},
    {TextId::folder_warning_foot, "\nClick & select different Folder",
     "\nクリックし別フォルダを選択下さい"},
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
     "Auto file name generation failed ! \n Cannot save image !\n Change save folder or file name "
     "\n Click to continue",
     "自動ファイル名生成に失敗 ! \n 画像を保存出来ません ! "
     "\n\u3000書込フォルダ或いはファイル名変更が必要です \n "
     "クリックし継続をお願いします!"},
    // Shown in a box three lines high: the empty first and last lines fall outside it.
    {TextId::save_failed,
     "\nWarning failed to save image !  \n Unknown reason. Please check.\n     Click to continue\n",
     "\n\u3000\u3000画像の保存に失敗しました！\n\u3000\u3000原因不明です。確認下さい。\nここをクリ"
     "ックし続行をお願いします\n"},
    {TextId::renew_chooser_title, "select image to rewrite", "更新するイメージを選択してください"},
    {TextId::renew_question_title, "Please confirm", "確認してください"},
    {TextId::renew_question, "Do you want to renew the image?", "イメージを更新しますか"},
    // %1: the name of another file that the renewed picture would take.
    {TextId::renew_replaces_other,
     "%1 already exists.\nDo you want to replace it with the renewed image?",
     "%1 は既に存在します。\n更新したイメージで置き換えますか"},
    {TextId::renew_result, "    Image renewed !\n \n CLICK HERE TO CONTINUE",
     "    画像が更新されました !\n \n 続行するにはここをクリックして下さい"},
    // %1: the name of the renewed file, which stays beside its renewal.
    {TextId::renew_result_old_kept,
     "    Image renewed !\n %1 could not be removed.\n \n CLICK HERE TO CONTINUE",
     "    画像が更新されました !\n %1 を削除できませんでした。\n \n 続行するにはここをクリックし"
     "て下さい"},
    {TextId::delete_chooser_title, "select image to delete", "削除するイメージを選択してください"},
    {TextId::delete_question_title, "Please confirm you want to delete",
     "イメージの削除を確認してください"},
    {TextId::help_quit,
     "\n Exit Program(How to control)\n \n 1) click mouse present position\n 2) press keyboard "
     "[esc ]\n 3) click x tab at window upper/right\n \n ",
     "\n プログラム中止（操作方法）\n \n 1) 現在位置でクリック\n 2) キーボード「esc」打鍵\n 3) "
     "ウィンドの右上 x タブをクリック \n\n "},
    {TextId::help_full,
     "\n Full Screen Mode (How to control)\n \n 1) click mouse present position\n 2) press "
     "keyboard [a]\n\n\n ",
     "\n 全画面表示（操作方法）\n \n 1) 現在位置でクリック\n 2) キーボード「a」打鍵 \n\n "},
    {TextId::help_subwin,
     "\n Sub Window Display (How to control)\n \n 1) click mouse present position\n 2) press "
     "keyboard [z]\n\n\n ",
     "\n サブ画面表示（操作方法）\n \n 1) 現在位置でクリック\n 2) キーボード「z」打鍵 \n\n "},
    {TextId::help_seq,
     "\n Sequential Display (How to control)\n \n 1) click mouse present position\n 2) press "
     "keyboard [s]\n\n\n ",
     "\n 画像逐次表示（操作方法）\n \n 1) 現在位置でクリック\n 2) キーボード「s」打鍵 \n\n "},
    {TextId::help_shuffle,
     "\n Image Shuffle (How to control)\n \n Click mouse present position \n\n\n ",
     "\n 画像シャッフル（操作方法）\n \n 現在位置でマウスクリックして下さい。\n\n "},
    {TextId::help_eng_jap,
     "\n Language Switch (How to control)\n \n Click mouse present position to\n swich languages. "
     "English/Japanese.\n\n ",
     "\n 言語切替（操作方法）\n \n 現在位置でマウスクリックすると\n "
     "言語切替出来ます。日/英対応。\n\n "},
    {TextId::help_read_folder,
     "\n Select image read folder\n Click mouse present position\n\n Current read folder is :\n\n ",
     "\n 読出フォルダの選択が出来ます\n 現在位置でマウスクリックして下さい\n\n 現行読出フォルダ "
     ":\n\n "},
    {TextId::help_previous_head,
     "\n Go to upper image(How to control)\n \n 1) click mouse present position\n 2) press "
     "keyboard [",
     "\n 上の画像に移動（操作方法）\n \n 1) 現在位置でクリック\n 2) キーボード「"},
    {TextId::help_previous_tail, "」\n", "」打鍵\n"},
    {TextId::help_scroll_up,
     "\n Scroll Up (How to control)\n Click multiple times to scroll faster\n 3 scrolling levels "
     "supported\n \n 1) click mouse present position\n 2) press keyboard [e] \n\n ",
     "\n 上スクロール（操作方法）\n 複数回クリックし速度調整可能\n ３つ速度レベルまでサポート\n \n "
     "1) 現在位置でクリック\n 2) キーボード「e」打鍵\n\n "},
    {TextId::help_stop,
     "\n Stop Scroll(How to control)\n \n 1) click mouse present position\n 2) press keyboard "
     "[c]\n\n ",
     "\n スクロール中断（操作方法）\n \n 1) 現在位置でクリック\n 2) キーボード「c」打鍵\n\n "},
    {TextId::help_scroll_down,
     "\n Scroll Down (How to control)\n Click multiple times to scroll faster\n 3 scrolling levels "
     "supported\n \n 1) click mouse present position\n 2) press keyboard [d]\n\n ",
     "\n 下スクロール（操作方法）\n 複数回クリックし速度調整可能\n ３つ速度レベルまでサポート\n \n "
     "1) 現在位置でクリック\n 2) キーボード「d」打鍵\n\n "},
    {TextId::help_next_head,
     "\n Go to lower image(How to control)\n \n 1) click mouse present position\n 2) press "
     "keyboard [",
     "\n 下の画像に移動（操作方法）\n \n 1) 現在位置でクリック\n 2) キーボード「"},
    {TextId::help_next_tail, "」\n", "」打鍵\n"},
    {TextId::help_fast,
     "\n Fast Scroll(How to control)\n \n 1) click mouse present position\n 2) press keyboard "
     "[v]\n\n ",
     "\n 高速スクロール（操作方法）\n \n 1) 現在位置でクリック\n 2) キーボード「v」打鍵\n\n "},
    {TextId::help_size_2,
     "\n Image Size 2 (How to control)\n Original Horizontal Pic Size\n \n 1) click mouse present "
     "position\n 2) press keyboard [2]\n\n ",
     "\n 画像サイズ２（操作方法）\n 水平方向画像サイズを原画サイズ表示\n \n 1) "
     "現在位置でクリック\n 2) キーボード「2」打鍵\n\n "},
    {TextId::help_size_3,
     "\n Image Size 3 (How to control)\n Expanded Horizontal Pic Size\n \n 1) click mouse present "
     "position\n 2) press keyboard [3]\n\n ",
     "\n 画像サイズ３（操作方法）\n 水平方向画像サイズを拡大表示\n \n 1) 現在位置でクリック\n 2) "
     "キーボード「3」打鍵\n\n "},
    {TextId::help_size_4,
     "\n Image Size 4 (How to control)\n Maximum Horizontal Pic Size\n \n 1) click mouse present "
     "position\n 2) press keyboard [4]\n\n ",
     "\n 画像サイズ４（操作方法）\n 水平方向画像サイズを最大化/表示\n \n 1) 現在位置でクリック\n "
     "2) キーボード「4」打鍵\n\n "},
    {TextId::help_size_1,
     "\n Image Size 1 (How to control)\n Fit Pic Size to window\n \n 1) click mouse present "
     "position\n 2) press keyboard [1]\n\n ",
     "\n 画像サイズ１（操作方法）\n 画像をウィンドウに合わせ表示\n \n 1) 現在位置でクリック\n 2) "
     "キーボード「1」打鍵\n\n "},
    {TextId::help_counter,
     "\n Picture position counter\n Shows position of picture in folder\n \n ",
     "\n 画像番号表示\n 選択フォルダの中の画像位置表示\n \n "},
    {TextId::help_slider,
     "\n Slider to set pic position in folder \n Slide the slider to set pic position\n \n ",
     "\n 画像番号設定\n フォルダ内の表示画像をスライド設定\n \n "},
    {TextId::help_film_reel, "\n Display film reel  \n Click mouse present position\n \n ",
     "\n フィルムリール表示方法\n 現在位置でクリック\n \n "},
    {TextId::help_rotate,
     "\n Click mouse present position to rotate image 90 degrees clockwise\n Click multiple times "
     "for 180,270 degrees rotation    \n ",
     "\n 現在位置でクリックすると画像は90°時計回り回転します\n "
     "複数回クリックすることで、180°、270°回転出来ます \n "},
    {TextId::help_select_image, "\n Select image to display\n Click mouse present position\n  \n ",
     "\n 表示する画像の選択をお願いします\n 現在位置でマウスクリックをお願いします\n \n "},
    {TextId::help_save, "\n Save present image \n Click mouse present position\n  \n ",
     "\n 画像の保存が出来ます\n 現在位置でマウスクリックをお願いします\n \n "},
    {TextId::help_renew,
     "\n Renew selected image \n Click mouse present position\n to select image to renew\n Thw "
     "image will be replaced by the current image \n  \n ",
     "\n 選択画像の更新が出来ます\n 現在位置でマウスクリックし\n 画像の選択をお願いします\n "
     "画像は原稿画像に置換されます\n \n "},
    {TextId::help_see_delete,
     "\n Select image to see & delete \n Click mouse present position\n to select image to see & "
     "delete\n  \n ",
     "\n 選択画像の確認と削除が出来ます\n 現在位置でマウスクリックし\n 画像の選択をお願いします\n "
     "\n "},
    {TextId::help_save_folder,
     "\n Select image save folder  \n Click mouse present position\n\n Current save folder :\n  "
     "\n ",
     "\n 画像保存フォルダを選択出来ます\n 現在位置でマウスクリックし\n \n "
     "フォルダの選択をお願いします\n \n "},
    {TextId::help_guide_head,
     "\n 1)\n Help Mode (How to control)\n Click mouse present position to enter or exit Help "
     "Mode.\n Bring mouse to tab position and a rough explaination of\n the function will "
     "appear.\n 2)\u3000\n Use mouse wheel to scroll manually.\n 3)\n Press space key to scroll "
     "1/4 canvas height.\n 4)\n Click on main window to display or not display\n sub-window, "
     "control panel etc.\n 5)\n Home Page URL   ",
     "\n 1)\n ヘルプ（操作方法）\n マウスを現在位置でクリックするとヘルプをオンオフ出来ます。\n "
     "マウスを所定タブ位置に移動すると関連の概要が表示されます。\n 2)\n "
     "マウスウィールを動かすことで手動スクロールが出来ます。\n 3）\n "
     "スペースキーを打鍵することで1/4画面スクロールが出来ます。\u3000\n 4)\n "
     "メインウインドウをクリックし以下の表示/非表示が出来ます。\n "
     "コントロールパネル、子画面ウインドウ。 \n 5)\n ホームページ URL  "},
    {TextId::help_guide_foot,
     "\n 6)\n the manual is ZELVANE 3.0.pdf .\n the software license is Software-License-7.txt.\n "
     "They are in the Zelvane 3.0 folder.\n The folder is at the following: \n ",
     "\n 6)\n マニュアルはZELVANE 3.0.pdf。\n ライセンスはSoftware-License-7.txt。\n Zelvane 3.0 "
     "フォルダにあります。\n フォルダの位置は以下です：  \n "},
    {TextId::language_not_saved_head, "Cannot save the language in\n ",
     "言語設定を保存出来ません\n "},
    {TextId::language_not_saved_next_english,
     " \n The next start uses English \n Click to continue",
     " \n 次回起動時は英語になります \n クリックし継続をお願いします"},
    {TextId::language_not_saved_next_japanese,
     " \n The next start uses Japanese \n Click to continue",
     " \n 次回起動時は日本語になります \n クリックし継続をお願いします"},
};
// The bound of the table is counted from its rows, so a forgotten row makes it shorter and stops
// the build here. With text_count as the declared bound, the gap would be filled by an empty row
// and this check would hold regardless. Only the number is compared: two rows swapped, or one id
// given twice and another left out, still pass. A new TextId therefore needs its row at the
// matching place, not just somewhere in the table.
static_assert(std::size(table) == text_count, "every TextId needs a row");

}  // namespace

// Each call returns a QString of its own, so a caller may append to it or fill in a %1 without
// touching the table. `eng1jp0` is compared with 0 alone: 0 gives Japanese, and 1 or another value
// gives English. For panel_quit, 0 gives 中止 and 1 gives QUIT. An unexpected language number thus
// ends in English rather than in an error.
QString text(TextId id, int eng1jp0) {
    // The number of the id is the row index: panel_quit stands fifth, so its value has to be 4 for
    // this line to reach QUIT. The index is used as it is, so `id` must be one of the values below
    // text_count. The id stored in the row isn't compared with the one asked for; a row put in the
    // wrong place would show its text under another id, with no error.
    const TextPair& row = table[static_cast<std::size_t>(id)];
    return QString::fromUtf8(eng1jp0 == 0 ? row.japanese : row.english);
}

// The pointer carries no length, so a caller takes it from text_count, which the static_assert
// ties to the number of rows: valid indices run from 0 to text_count - 1. The table has static
// storage; the pointer stays good until the program ends and must not be freed. A walk over the
// rows sees both languages and the ids, so it can compare the id of a row with its index, which
// text() doesn't do.
const TextPair* text_table() { return table; }
