#include "pictures/read_folder.h"

#include <QFrame>
#include <QImage>
#include <QPushButton>

#include "core/click_box.h"
#include "core/constants.h"
#include "core/display_loop.h"
#include "core/startup.h"
#include "panel/panel_show.h"
#include "viewer_fixture.h"

// The read-folder choice and the recovery from unusable folders, on a small window (208 x 180
// picture canvas) under the virtual clock. Folder names are 15 characters long, so that the
// warning box's tail is exactly the folder's name.
class ReadFolder : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        screen.size = {320, 240};
        make_pictures("pictures_folder", 4);
        QDir().mkpath(path("empty_folder_01"));
        QDir().mkpath(path("empty_folder_02"));
        QDir().mkpath(path("sub/empty_folder_03"));
        write("texts_folder_01/a.txt", "plain text");
        write("texts_folder_02/b.txt", "plain text");
        // Every warning box is clicked at the first pump that sees it; what it showed is kept.
        v->pump.before_pump = [this](long) {
            if (v->canvas == nullptr || v->stall != Stall::waiting) return;
            const auto items = v->canvas->find_withtag(warning_tag);
            if (items.empty()) return;
            auto* box = qobject_cast<QPushButton*>(v->canvas->window_widget(items[0]));
            ASSERT_NE(box, nullptr);
            if (on_box) on_box(*box);
            box_texts << shown_text(box->text());
            incr_during_box.push_back(v->incr);
            box->click();
        };
    }
    void make_pictures(const QString& folder, int n) const {
        QDir().mkpath(path(folder));
        for (int i = 1; i <= n; ++i) {
            QImage image(100, 50, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(60 * i, 255, 255));
            ASSERT_TRUE(image.save(path(QString("%1/%2.png").arg(folder).arg(i))));
        }
    }
    void start_in(const QString& folder) {
        write("vertical_folder.txt", path(folder).toUtf8());
        startup(*v);
    }
    // What a button shows of its text: "&&" is an "&", a single "&" marks the shortcut letter and
    // isn't shown.
    static QString shown_text(const QString& label) {
        QString shown;
        for (qsizetype i = 0; i < label.size(); ++i) {
            if (label[i] != u'&') {
                shown += label[i];
            } else if (i + 1 < label.size() && label[i + 1] == u'&') {
                shown += label[++i];
            }
        }
        return shown;
    }
    // The tail that the box shows for a folder of this directory.
    static QString names(const QString& folder) { return "[ " + folder + " ]"; }
    QStringList chooser_starts() const {
        QStringList starts;
        for (const auto& r : choosers.requests()) {
            EXPECT_EQ(r.kind, "folder");
            EXPECT_EQ(r.title, "Select folder");
            starts << r.start_dir_or_text;
        }
        return starts;
    }

    QStringList box_texts;
    std::vector<int> incr_during_box;
    std::function<void(QPushButton&)> on_box;
};

TEST(FolderWarningText, TailIsTheLastFifteenCodePoints) {
    struct Case {
        QString path;
        QString tail;
    };
    const Case cases[] = {
        {"/home/user/pictures/2024/xy", "ictures/2024/xy"},  // 27 characters
        {"/photos/abcdefghijklmnopqr", "defghijklmnopqr"},   // 26 characters
        {"/tmp/abcde", "/tmp/abcde"},                        // 10 characters: whole
        {"/fifteen/chars1", "/fifteen/chars1"},              // exactly 15
        // Characters outside the basic plane count once, and are never cut in half.
        {QString::fromUtf8("/p/\U0001D49C\U0001D49C/abcdefghijkl"),
         QString::fromUtf8("\U0001D49C\U0001D49C/abcdefghijkl")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(folder_tail(c.path), c.tail);
    }

    EXPECT_EQ(folder_warning_text("/tmp/abcde", 1),
              "Warning !\nCannot process current Folder\n[ /tmp/abcde ]\nClick & select different "
              "Folder");
    EXPECT_EQ(folder_warning_text("/tmp/abcde", 0),
              QString::fromUtf8("注意 !\n 現フォルダは処理出来ません\n[ /tmp/abcde "
                                "]\nクリックし別フォルダを選択下さい"));
}

TEST_F(ReadFolder, RecoveryShowsTheRedBoxHoldsTheSpeedAndResumesInTheChosenFolder) {
    start_in("pictures_folder");
    v->incr = -3;
    v->area_count1 = 2;
    v->rotatecount1 = 3;
    v->write_folder_path = path("elsewhere");
    make_pictures("other_pictures1", 3);
    choosers.answer(path("other_pictures1"));
    on_box = [](QPushButton& box) {
        EXPECT_EQ(box.geometry().topLeft(), QPoint(100, 200));
        EXPECT_EQ(box.font().family(), "Arial");
        EXPECT_EQ(box.font().pointSize(), 14);
        EXPECT_TRUE(box.font().bold());
        const QImage shown = box.grab().toImage();
        EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, 3)), QColor("#FF0000"));
    };

    v->ops.go_exception();

    EXPECT_EQ(box_texts,
              QStringList{"Warning !\nCannot process current Folder\n" + names("pictures_folder") +
                          "\nClick & select different Folder"});
    EXPECT_EQ(incr_during_box, std::vector<int>{0});
    EXPECT_EQ(v->incr, -3);
    EXPECT_TRUE(v->canvas->find_withtag(warning_tag).empty());
    EXPECT_EQ(v->filepath, path("other_pictures1"));
    EXPECT_EQ(v->write_folder_path, v->filepath);
    EXPECT_EQ(v->count, 3);
    EXPECT_EQ(v->area_count1, 0);
    EXPECT_EQ(v->rotatecount1, 0);
    EXPECT_EQ(v->folder_renewed, 1);
    EXPECT_EQ(QDir::currentPath(), path("other_pictures1"));
    // The first choice of the run starts beside the remembered folder.
    EXPECT_EQ(chooser_starts(), QStringList{work.path()});
}

// Start-up with an empty remembered folder: the box and its chooser run before the panel exists.
TEST_F(ReadFolder, EmptyFoldersBringTheBoxBackNamingEachUntilOneHoldsFiles) {
    choosers.answer(path("empty_folder_02"));
    choosers.answer(path("pictures_folder"));
    v->incr = -2;

    start_in("sub/empty_folder_03");

    const QString foot = "\nClick & select different Folder";
    const QString head = "Warning !\nCannot process current Folder\n";
    EXPECT_EQ(box_texts, (QStringList{head + names("empty_folder_03") + foot,
                                      head + names("empty_folder_02") + foot}));
    EXPECT_EQ(incr_during_box, (std::vector<int>{0, 0}));  // the nested one keeps its own 0
    EXPECT_EQ(v->incr, -2);                                // the outer one restores the speed
    // The first chooser opens in the parent of the remembered folder, not the start-up directory.
    EXPECT_EQ(chooser_starts(), (QStringList{path("sub"), work.path()}));
    EXPECT_EQ(v->filepath, path("pictures_folder"));
    EXPECT_EQ(v->count, 4);
    EXPECT_EQ(read("vertical_folder.txt"), path("pictures_folder").toUtf8());
    // The chooser ran before the panel's container existed; start-up still shows a whole panel.
    EXPECT_EQ(v->display, 1);
    EXPECT_NE(v->frame, nullptr);
    EXPECT_EQ(v->folder_renewed, 1);

    display_pass(*v);
    EXPECT_EQ(v->folder_renewed, 0);  // the first pass rebuilt the read-folder button
    EXPECT_FALSE(v->img0.empty());
    EXPECT_EQ(v->prevfolder, path("pictures_folder"));
}

// Before any picture of the run was opened there is no folder to fall back to: the box asks again.
TEST_F(ReadFolder, CancelBeforeAnyPictureAsksAgain) {
    choosers.answer(platform::ScriptedChoosers::Cancel{});
    choosers.answer(path("pictures_folder"));

    start_in("empty_folder_01");

    ASSERT_EQ(box_texts.size(), 2);
    EXPECT_TRUE(box_texts[1].contains(names("empty_folder_01")));
    EXPECT_EQ(v->filepath, path("pictures_folder"));
    EXPECT_EQ(v->count, 4);
}

// Files that are no pictures fill the list, so only the opener finds out; it calls the recovery
// again after every new list until a picture opens.
TEST_F(ReadFolder, OpenerRecoversAgainWhileTheChosenFolderHoldsNoPicture) {
    choosers.answer(path("texts_folder_02"));
    choosers.answer(path("pictures_folder"));
    start_in("texts_folder_01");
    ASSERT_TRUE(box_texts.isEmpty());

    display_pass(*v);

    ASSERT_EQ(box_texts.size(), 2);
    EXPECT_TRUE(box_texts[0].contains(names("texts_folder_01")));
    EXPECT_TRUE(box_texts[1].contains(names("texts_folder_02")));
    EXPECT_FALSE(v->img0.empty());
    EXPECT_EQ(v->filepath, path("pictures_folder"));
    EXPECT_EQ(v->prevfolder, path("pictures_folder"));
    EXPECT_EQ(v->incr, -1);
}

// The panel hidden by q, then the folder turns out to hold no picture: the recovery's rebuild
// puts the panel back on the canvas, while display stays as q left it.
TEST_F(ReadFolder, RecoveryWithThePanelHiddenShowsThePanel) {
    choosers.answer(path("pictures_folder"));
    start_in("texts_folder_01");
    callback1(*v);  // the q key
    ASSERT_EQ(v->display, 0);
    ASSERT_EQ(v->frame, nullptr);

    display_pass(*v);

    ASSERT_EQ(box_texts.size(), 1);
    ASSERT_NE(v->frame, nullptr);
    const auto items = v->canvas->find_withtag(panel_tag);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(v->canvas->window_widget(items[0]), v->frame);
    EXPECT_EQ(v->display, 0);
}

TEST_F(ReadFolder, CancelAfterPicturesKeepsListAndPositionAndResetsTheTargets) {
    start_in("pictures_folder");
    display_pass(*v);
    display_pass(*v);
    ASSERT_EQ(v->count1, 3);
    int rebuilds = 0;
    v->ops.dispbuttons = [&rebuilds] { ++rebuilds; };
    const QStringList listed = v->name;
    v->area_count1 = 3;
    v->rotatecount1 = 3;
    v->write_folder_path = path("elsewhere");

    v->ops.directory3();  // the script is empty: cancelled

    EXPECT_EQ(v->name, listed);
    EXPECT_EQ(v->count1, 3);
    EXPECT_EQ(v->filepath, path("pictures_folder"));
    EXPECT_EQ(v->write_folder_path, path("pictures_folder"));
    EXPECT_EQ(v->area_count1, 0);
    EXPECT_EQ(v->rotatecount1, 0);
    EXPECT_EQ(v->setprevfolder, 0);
    EXPECT_EQ(v->folder_renewed, 1);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(QDir::currentPath(), path("pictures_folder"));
    EXPECT_TRUE(box_texts.isEmpty());
}

// Files that are no pictures, and no picture opened yet: a cancel keeps that folder, and the
// opener's recovery brings the box back for it.
TEST_F(ReadFolder, CancelBeforeAnyPictureInAFolderOfNoPicturesAsksAgain) {
    choosers.answer(platform::ScriptedChoosers::Cancel{});
    choosers.answer(path("pictures_folder"));
    start_in("texts_folder_01");

    display_pass(*v);

    ASSERT_EQ(box_texts.size(), 2);
    EXPECT_TRUE(box_texts[0].contains(names("texts_folder_01")));
    EXPECT_TRUE(box_texts[1].contains(names("texts_folder_01")));
    EXPECT_FALSE(v->img0.empty());
    EXPECT_EQ(v->prevfolder, path("pictures_folder"));
}

// The boxes' wait: a click is acted on within the wait's period, or within a frame once the scroll
// was told to end; the value of the clicked box's command is the answer.
TEST_F(ReadFolder, ClickEndsTheWaitWithinItsPeriod) {
    start_in("pictures_folder");
    struct Case {
        const char* what;
        double period_s;
        Stall stall_value;
        int outofimagescroll;
        double within_s;
    };
    const Case cases[] = {
        {"box of a second", box_wait_seconds, Stall::continued, 0, box_wait_seconds},
        {"save question", question_wait_seconds, Stall::cancelled, 0, question_wait_seconds},
        {"scroll told to end", box_wait_seconds, Stall::continued, 1, v->sleep_time},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place_box(*v, make_box_button(*v, "box", "pink", c.stall_value), 50, 50,
                  platform::Anchor::center, message_tag);
        v->outofimagescroll = c.outofimagescroll;
        const double click_at = clock.now() + 0.3 * c.period_s;
        double clicked_at = -1;
        v->pump.before_pump = [&](long) {
            if (clicked_at >= 0 || clock.now() < click_at) return;
            const auto items = v->canvas->find_withtag(message_tag);
            ASSERT_EQ(items.size(), 1u);
            auto* box = qobject_cast<QPushButton*>(v->canvas->window_widget(items[0]));
            box->click();
            box->click();  // a second click only sets the same value again
            clicked_at = clock.now();
        };
        EXPECT_EQ(wait_for_click(*v, c.period_s, {message_tag}), c.stall_value);
        ASSERT_GE(clicked_at, 0);
        EXPECT_LE(clock.now() - clicked_at, c.within_s + 1e-9);
        EXPECT_TRUE(v->canvas->find_withtag(message_tag).empty());
    }
}

// A wait started by a handler inside another wait shares stall: the inner box's click ends both.
TEST_F(ReadFolder, InnerWaitsClickEndsTheOuterWaitToo) {
    start_in("pictures_folder");
    place_box(*v, make_box_button(*v, "outer", "red"), 50, 50, platform::Anchor::center, "outer");
    bool inner_started = false;
    v->pump.before_pump = [&](long) {
        if (!inner_started) {
            inner_started = true;
            place_box(*v, make_box_button(*v, "inner", "pink"), 50, 90, platform::Anchor::center,
                      "inner");
            EXPECT_EQ(wait_for_click(*v, box_wait_seconds, {"inner"}), Stall::continued);
            return;
        }
        const auto inner = v->canvas->find_withtag("inner");
        if (!inner.empty() && v->stall == Stall::waiting)
            qobject_cast<QPushButton*>(v->canvas->window_widget(inner[0]))->click();
    };
    EXPECT_EQ(wait_for_click(*v, box_wait_seconds, {"outer"}), Stall::continued);
    EXPECT_TRUE(inner_started);
    EXPECT_TRUE(v->canvas->find_withtag("outer").empty());
    EXPECT_TRUE(v->canvas->find_withtag("inner").empty());
}
