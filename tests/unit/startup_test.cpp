/*
 * Runs the whole of startup() on a viewer under a virtual clock and checks what it leaves behind:
 * the window and its canvases, the splash, the listed folder, the settings files and the key and
 * close bindings. Tests act in the middle of start-up through pump.before_pump, a hook called with
 * the pump's number, which lets them look at the splash, change the folder or close the window
 * while startup() is still running. Hooks and replaced operations therefore have to be in place
 * before startup() is called.
 */
#include "core/startup.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "core/constants.h"
#include "viewer_fixture.h"

namespace {

// The time keeps its nanoseconds, since the listing test has to put back exactly the time it read.
// If stat fails, the test is marked as failed and a zero time comes back.
timespec modified(const QString& folder) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    return info.st_mtim;
}

// utimensat takes the access time first and the modification time second; UTIME_OMIT leaves the
// access time as it is.
void set_modified(const QString& folder, timespec when) {
    const timespec times[2] = {{0, UTIME_OMIT}, when};
    EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
}

}  // namespace

// Every test starts with a demo folder of 12 files. The listing test calls SetUp again for each of
// its cases to get a new viewer and a full folder.
class Startup : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        make_folder("Zelvane_Demo", 12);
    }
};

TEST_F(Startup, LaysOutTheWindowAndItsCanvases) {
    startup(*v);
    EXPECT_EQ(v->root->windowTitle(), "ZELVANE 3.0 by Mirrow");
    EXPECT_EQ(v->root->size(), QSize(1248, 810));
    EXPECT_DOUBLE_EQ(v->sleep_time, 1.0 / 60);
    EXPECT_EQ(v->cwd, work.path());
    EXPECT_EQ(v->verticalfolder, path("vertical_folder.txt"));
    EXPECT_EQ(v->parafolder, path("para_folder.txt"));
    EXPECT_EQ(v->canvas_width, 1073);
    EXPECT_EQ(v->canvas_height, 810);
    EXPECT_EQ(v->canvas_width_initial, 1248);
    // Half of 1073 in whole pixels: 536, not 536.5.
    EXPECT_EQ(v->canvas_width2, 536);
    EXPECT_EQ(v->canvas_height2, 405);
    EXPECT_EQ(v->canvas_width_side, 87);
    EXPECT_EQ(v->canvas->sizeHint(), QSize(1073, 810));
    EXPECT_EQ(v->canvas_left->sizeHint(), QSize(87, 810));
    EXPECT_EQ(v->canvas_right->sizeHint(), QSize(87, 810));
    EXPECT_EQ(v->canvas->background(), QColor("black"));
    // Picture canvas between the side canvases, all inside the outer one.
    EXPECT_EQ(v->canvas->parentWidget(), v->canvas_zero);
    EXPECT_LT(v->canvas_left->geometry().x(), v->canvas->geometry().x());
    EXPECT_LT(v->canvas->geometry().x(), v->canvas_right->geometry().x());
}

TEST_F(Startup, SplashShowsForWholeFramesOfOneAndAHalfSeconds) {
    long splash_pumps = 0;
    QString splash_text;
    v->pump.before_pump = [&](long) {
        // The hook can run before the canvas exists, and also while no splash is on it; only pumps
        // with the splash in view are counted.
        if (!v->canvas) return;
        const auto items = v->canvas->find_withtag(splash_tag);
        if (items.empty()) return;
        ++splash_pumps;
        auto* box = qobject_cast<QPushButton*>(v->canvas->window_widget(items[0]));
        // Inside the lambda a failed ASSERT leaves just this call of the hook; the test itself
        // goes on.
        ASSERT_NE(box, nullptr);
        splash_text = box->text();
        EXPECT_EQ(box->font().bold(), true);
        EXPECT_EQ(box->font().pointSize(), 14);
        const QRect r = box->geometry();
        const int mid_x = 1073 / 2, mid_y = 810 / 2;  // whole pixels
        EXPECT_NEAR(r.center().x(), mid_x, 1);
        EXPECT_NEAR(r.center().y(), mid_y, 1);
    };
    const double before = clock.now();
    startup(*v);
    EXPECT_EQ(splash_pumps, 89);  // 89 whole frames of 1/60 s lie strictly below 1.5 s
    // Time is read from the virtual clock, so the splash takes 89/60 s, about 1.483 s, however
    // fast the machine is. A 90th frame would end at 1.5 s exactly.
    EXPECT_NEAR(clock.now() - before, 89.0 / 60, 1e-6);
    EXPECT_TRUE(splash_text.contains("starting.... starting.... starting...."));
    EXPECT_TRUE(splash_text.contains(QString::fromUtf8("\u3000初期化中\u3000")));
    EXPECT_TRUE(v->canvas->find_withtag(splash_tag).empty());
}

TEST_F(Startup, ListsTheDemoFolderAndShowsThePanel) {
    startup(*v);
    EXPECT_EQ(v->filepath, path("Zelvane_Demo"));
    EXPECT_EQ(v->count, 12);
    // With no remembered position the count stands at 0, one before the first picture.
    EXPECT_EQ(v->count1, 0);
    EXPECT_EQ(v->display, 1);
    EXPECT_EQ(v->eng1jp0, 1);
    EXPECT_EQ(read("para_folder.txt"), QByteArray("1"));
    EXPECT_EQ(read("vertical_folder.txt"), path("Zelvane_Demo").toUtf8());
}

// Start-up lists its folder while the splash shows (to forecast the first pictures) and the
// picture list takes that listing up: a folder unchanged since is read once. Any change in the
// meantime is seen: a file added, one added within the time step of a folder changed a moment
// before (so that its time stays), another folder put in its place with the same time.
TEST_F(Startup, ListsTheFolderOnceUnlessItChangesDuringTheSplash) {
    // The two kept-time values make changes that the folder's modification time alone can't
    // reveal.
    enum class Change { none, file_added, file_added_time_kept, folder_replaced_time_kept };
    struct Case {
        const char* what;
        bool changed_long_ago;
        Change change;
        int listings;
        int count;
    };
    const Case cases[] = {
        {"unchanged", true, Change::none, 1, 12},
        {"file added", true, Change::file_added, 2, 13},
        {"changed a moment ago, file added, time kept", false, Change::file_added_time_kept, 2, 13},
        {"another folder with the same time", true, Change::folder_replaced_time_kept, 2, 13},
    };
    constexpr time_t long_ago_s = 3600;
    const QString demo = path("Zelvane_Demo");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both folders of the last case have to go: a leftover Zelvane_Demo_before would make the
        // rename below fail.
        QDir(demo).removeRecursively();
        QDir(path("Zelvane_Demo_before")).removeRecursively();
        ViewerFixture::TearDown();
        // The viewer is replaced here, so the probe and the pump hook are set again below for each
        // case.
        SetUp();  // a new viewer and the demo folder anew
        if (c.changed_long_ago) set_modified(demo, {modified(demo).tv_sec - long_ago_s, 0});
        const timespec time_at_listing = modified(demo);

        QStringList listed;
        v->probes.on_folder_listed = [&](const QString& folder) { listed << folder; };
        v->pump.before_pump = [&](long n) {
            // The change is made once, at the first pump. The expected counts rely on the first
            // listing being done by then: 2 listings and 13 files mean that the folder was read
            // again after it.
            if (n != 1) return;
            switch (c.change) {
            case Change::none:
                break;
            case Change::file_added:
            case Change::file_added_time_kept:
                write("Zelvane_Demo/13.png", "x");
                break;
            case Change::folder_replaced_time_kept:
                // The old folder is renamed, not deleted, so it still exists beside the new one
                // and the two can't share an inode number.
                ASSERT_TRUE(QDir().rename(demo, path("Zelvane_Demo_before")));
                make_folder("Zelvane_Demo", 13);
                break;
            }
            // Adding a file or making a folder moves the modification time, so it is set back,
            // except in the one case where the new time is what should be noticed.
            if (c.change != Change::file_added) set_modified(demo, time_at_listing);
        };
        startup(*v);
        EXPECT_EQ(listed, QStringList(c.listings, demo));
        EXPECT_EQ(v->count, c.count);
        EXPECT_EQ(v->files.size(), c.count);
    }
}

TEST_F(Startup, BindsKeysAndTheCloseRequestOnTheWindow) {
    int closes = 0;
    // Replaced by a counter, so that the close request can be seen without ending the program.
    v->ops.quitprogram = [&] { ++closes; };
    startup(*v);

    QKeyEvent lower(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, "d");
    // Both events carry the same key code; they differ in the modifier and the text.
    QKeyEvent upper(QEvent::KeyPress, Qt::Key_D, Qt::ShiftModifier, "D");
    QApplication::sendEvent(v->canvas, &lower);  // a child widget: the window's table applies
    QApplication::sendEvent(v->canvas, &upper);
    EXPECT_EQ(v->incr, -2);  // one step down from the start speed, for the lower-case key only

    QCloseEvent close;
    QApplication::sendEvent(v->root, &close);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(v->root->isVisible());
}

TEST_F(Startup, RemembersThePositionBeforeThePictureToShow) {
    // The settings file holds the folder on its first line and the position of the picture on its
    // second.
    write("vertical_folder.txt", path("Zelvane_Demo").toUtf8() + "\n7");
    startup(*v);
    EXPECT_EQ(v->count1, 6);  // the display loop's first step shows picture 7
}

TEST_F(Startup, CloseDuringTheSplashEndsTheProgram) {
    v->pump.before_pump = [this](long n) {
        // One close request, at the tenth pump, with the real quitprogram in place.
        if (n != 10) return;
        QCloseEvent close;
        QApplication::sendEvent(v->root, &close);
    };
    try {
        startup(*v);
        FAIL() << "start-up went on behind a closed window";
    } catch (const ProgramEnded& e) {
        // ProgramEnded has to travel out of startup() to the caller; it is caught by hand so that
        // its status can be checked as well.
        EXPECT_EQ(e.status, 0);
    }
}
