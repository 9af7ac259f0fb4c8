#include "pictures/quit.h"

#include <QImage>
#include <QPushButton>

#include "core/click_box.h"
#include "core/constants.h"
#include "core/display_loop.h"
#include "core/startup.h"
#include "viewer_fixture.h"

// Quitting from a running display loop on a small window (208 x 180 picture canvas) under the
// virtual clock, in a folder of eight solid pictures.
class Quit : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        screen.size = {320, 240};
        make_pictures("pics", 8);
        start_with(path("pics").toUtf8());
    }
    void make_pictures(const QString& folder, int n) const {
        QDir().mkpath(path(folder));
        for (int i = 1; i <= n; ++i) {
            QImage image(100, 50, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(40 * i, 255, 255));
            ASSERT_TRUE(image.save(path(QString("%1/%2.png").arg(folder).arg(i))));
        }
    }
    // A fresh viewer started in the same working directory with vertical_folder.txt as given.
    void start_with(const QByteArray& folder_file) {
        write("vertical_folder.txt", folder_file);
        startup(*v);
        v->probes.on_view_opened = [this] { opened.push_back(v->count1); };
    }
    void restart(const QByteArray& folder_file) {
        ViewerFixture::TearDown();
        ViewerFixture::SetUp();
        opened.clear();
        at_frame.clear();
        start_with(folder_file);
    }
    // Runs passes until the program ends; the number of passes that ran to their end.
    int passes_until_end(int at_most) {
        for (int i = 0; i < at_most; ++i) {
            try {
                display_pass(*v);
            } catch (const ProgramEnded& e) {
                EXPECT_EQ(e.status, 0);
                return i;
            }
        }
        ADD_FAILURE() << "the program did not end";
        return at_most;
    }
    QByteArray remembered(int position) const {
        return path("pics").toUtf8() + "\n" + QByteArray::number(position);
    }
    std::vector<int> opened;
};

TEST_F(Quit, QuitRemembersThePositionAndTheNextStartShowsThatPicture) {
    for (int i = 0; i < 6; ++i) display_pass(*v);
    ASSERT_EQ(opened.back(), 7);
    v->ops.getout();
    EXPECT_EQ(passes_until_end(3), 0);
    EXPECT_EQ(read("vertical_folder.txt"), remembered(7));

    struct Case {
        const char* what;
        QByteArray file;
        int first_shown;
    };
    const Case cases[] = {
        {"saved position 7", remembered(7), 7},
        {"folder alone", path("pics").toUtf8(), 2},
        {"saved position above the count", remembered(12), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart(c.file);
        display_pass(*v);
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.front(), c.first_shown);
    }
}

// Escape and the close request end at once when they come twice in one pass; QUIT never does.
TEST_F(Quit, SecondEmergencyRequestInOnePassEndsAtOnce) {
    struct Case {
        const char* what;
        void (*first)(Viewer&);
        void (*second)(Viewer&);
        bool at_once;
    };
    const Case cases[] = {
        {"Escape twice", getout2, getout2, true},
        {"close twice", quitprogram, quitprogram, true},
        {"Escape then close", getout2, quitprogram, true},
        {"QUIT twice", getout, getout, false},
        {"QUIT then Escape", getout, getout2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart(path("pics").toUtf8());
        display_pass(*v);
        int position = -1;
        bool second_returned = false;
        at(3, [&] {
            position = v->count1;
            c.first(*v);
            c.second(*v);
            second_returned = true;
        });
        const int completed = passes_until_end(3);
        EXPECT_EQ(second_returned, !c.at_once);
        EXPECT_EQ(completed, c.at_once ? 0 : 1);  // else the pass ends and the next one exits
        if (c.at_once) {
            EXPECT_FALSE(v->root->isVisible());
        }
        EXPECT_EQ(read("vertical_folder.txt"), remembered(position));
    }
}

TEST_F(Quit, EscapesInSeparatePassesEndAtTheTopOfTheNext) {
    display_pass(*v);
    at(3, [this] { getout2(*v); });
    // The first request ends the scroll of this pass; the next pass ends before it steps.
    EXPECT_EQ(passes_until_end(3), 1);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(Quit, QuitDuringASaveFlowWaitEndsAtOnce) {
    display_pass(*v);
    place_box(*v, make_box_button(*v, "Save ?", "pink"), 104, 90, platform::Anchor::center,
              save_question_tag);
    at(3, [this] { v->ops.getout(); });
    try {
        wait_for_click(*v, question_wait_seconds, {save_question_tag}, QuitDuringWait::immediate);
        FAIL() << "the wait went on after QUIT";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.status, 0);
    }
    EXPECT_FALSE(v->root->isVisible());
    EXPECT_EQ(read("vertical_folder.txt"), remembered(v->count1));
}

// The folder warning box waits without quitnow: a single quit is acted on once its flow is over.
TEST_F(Quit, QuitDuringTheFolderWarningBoxTakesEffectAfterTheBox) {
    display_pass(*v);
    make_pictures("more", 3);
    choosers.answer(path("more"));
    bool box_seen = false;
    v->pump.before_pump = [&](long) {
        const auto items = v->canvas->find_withtag(warning_tag);
        if (items.empty() || v->stall != Stall::waiting) return;
        if (!box_seen) {
            box_seen = true;
            getout2(*v);
            return;  // the box stays until a later pump clicks it
        }
        qobject_cast<QPushButton*>(v->canvas->window_widget(items[0]))->click();
    };

    v->ops.go_exception();  // returns: the quit waits for the display loop

    EXPECT_TRUE(box_seen);
    EXPECT_EQ(v->getoutofprogram, 1);
    EXPECT_EQ(v->filepath, path("more"));
    EXPECT_EQ(read("vertical_folder.txt"), path("more").toUtf8());  // the new listing wrote it
    EXPECT_EQ(passes_until_end(2), 0);
}

TEST_F(Quit, UnwritableSettingsFileDoesNotKeepTheViewerRunning) {
    display_pass(*v);
    v->verticalfolder = path("no/such/folder/vertical_folder.txt");
    at(3, [this] { v->ops.getout(); });
    EXPECT_EQ(passes_until_end(3), 1);
}
