/*
 * Drives the save folder's button with scripted chooser answers, first a choice and then a cancel
 * on the same viewer. The choice must reach the stored path, the label and the colour of all four
 * buttons; the cancel must leave the path alone.
 */
#include "fileops/save_folder.h"

#include <QPushButton>

#include "panel_fixture.h"
#include "qt_printers.h"

namespace {

// Reads the colour from the rendered widget, three rows below its top edge at half the width, to
// keep clear of a label in the middle.
QRgb face_colour(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    return image.pixel(image.width() / 2, 3);
}

class SaveFolder : public PanelFixture {
protected:
    // The save folder's button and the three file buttons: which of them are pink.
    std::vector<bool> pink_file_buttons() {
        std::vector<bool> pink;
        for (QWidget* w : {v->write1_button, v->button_save, v->button_kaeru, v->button_kesu})
            pink.push_back(face_colour(w) == qRgb(0xFF, 0xC0, 0xCB));
        return pink;
    }
};

TEST_F(SaveFolder, AChosenFolderTurnsTheFileButtonsPinkACancelKeepsTheFolder) {
    const std::vector<bool> none(4, false), all(4, true);
    EXPECT_EQ(pink_file_buttons(), none);
    QDir().mkpath(path("out"));
    choosers.answer(path("out"));
    qobject_cast<QPushButton*>(v->write1_button)->click();
    settle();
    EXPECT_EQ(v->write_folder_path, path("out"));
    EXPECT_EQ(pink_file_buttons(), all);
    EXPECT_TRUE(label(v->write1_button).endsWith("/out")) << label(v->write1_button).toStdString();
    EXPECT_EQ(v->outofimagescroll, 1);
    ASSERT_EQ(choosers.requests().size(), 1u);
    EXPECT_EQ(choosers.requests()[0].kind, "folder");
    EXPECT_EQ(choosers.requests()[0].title, "select folder");
    EXPECT_EQ(choosers.requests()[0].start_dir_or_text, work.path()) << "the read folder's parent";

    // Both outcomes set outofimagescroll to 1. Without this reset the check after the cancel would
    // pass on the value the first choice left.
    v->outofimagescroll = 0;
    v->eng1jp0 = 0;
    sel_write_folder(*v);  // cancelled
    EXPECT_EQ(v->write_folder_path, path("out"));
    EXPECT_EQ(v->outofimagescroll, 1);
    EXPECT_EQ(choosers.requests()[1].title, QString::fromUtf8("フォルダを選択してください"));
}

}  // namespace
