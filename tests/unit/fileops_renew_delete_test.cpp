/*
 * Runs the renew and delete commands on real files, with scripted chooser answers and scripted
 * clicks on the result boxes. Renewing overwrites a chosen file R with the picture under the view,
 * and R takes that picture's extension; deleting moves chosen files to the trash, or removes them
 * where no trash can be made. Each test fills the folders, starts the viewer, queues answers in
 * the order the questions come, runs the command, then compares folder listings, file contents and
 * the viewer's state. The delete tests build on the renew fixture and point the home and data
 * folders into the test's own folder.
 */
#include "fileops/delete_flow.h"
#include "fileops/renew_flow.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include "core/constants.h"
#include "core/texts.h"
#include "fileops/preview.h"
#include "fileops_fixture.h"
#include "folder_limits.h"

#include <QUrl>

namespace {

// The read folder "pics": a.png, cat.jpg (shown) and d.png, each of its own size; the save
// folder "out" with the files to renew or delete.
class Renew : public FileOpsFixture {
protected:
    // The pictures are saved before start_on, because startup reads the folder. Position 2 is
    // cat.jpg, as the list counts from 1 in name order. The widths 16, 40, 12 and 10 differ, so a
    // width alone tells which picture a file holds afterwards.
    void start() {
        save_picture("pics/a.png", gradient(16, 12, 10));
        save_picture("pics/cat.jpg", gradient(40, 30, 90));
        save_picture("pics/d.png", gradient(12, 9, 200));
        save_picture("out/holiday.png", imaging::Picture::black(10, 10));
        start_on("pics", 2);
        v->write_folder_path = path("out");
    }
    // Renews R, answering the renew question with yes.
    void renew(const QString& r) {
        // Answers are used up in the order of the requests: first the file chooser, then the
        // confirmation. A test that expects a box has to fill clicks before calling this.
        choosers.answer(path(r));
        choosers.answer(true);
        rewrite_image(*v);
    }
};

TEST_F(Renew, HolidayPngWhileCatJpgIsShownBecomesHolidayJpgWithThePicture) {
    start();
    clicks = {renewed_tag};
    renew("out/holiday.png");

    // The old name must be gone as well: the extension follows the shown cat.jpg, so holiday.png
    // turns into holiday.jpg and is not kept beside it.
    EXPECT_EQ(names("out"), QStringList{"holiday.jpg"});
    // JPEG loses detail, so the pixels may differ a little; the PNG comparison in the shuffled
    // test demands a difference of 0.
    EXPECT_LE(max_difference(open("out/holiday.jpg"), open("pics/cat.jpg")), 16);

    ASSERT_EQ(choosers.requests().size(), 2u);
    EXPECT_EQ(choosers.requests()[0].kind, "file");
    EXPECT_EQ(choosers.requests()[0].title, "select image to rewrite");
    EXPECT_EQ(choosers.requests()[0].start_dir_or_text, path("out"));
    EXPECT_EQ(choosers.requests()[1].title, "Please confirm");
    EXPECT_EQ(choosers.requests()[1].start_dir_or_text, "Do you want to renew the image?");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "    Image renewed !\n \n CLICK HERE TO CONTINUE");
    // quitnow is 1 only while the box waits for its click, and must be back at 0 once the command
    // returns.
    EXPECT_EQ(seen[0].quitnow, 1);
    EXPECT_EQ(seen[0].preview, preview_size(40, 30));
    EXPECT_EQ(v->quitnow, 0);
    EXPECT_TRUE(v->canvas->find_withtag(renewed_tag).empty());
    EXPECT_TRUE(v->canvas->find_withtag(saved_preview_tag).empty());
    EXPECT_EQ(v->setprevfolder, 0) << "another folder: the list stays";
}

TEST_F(Renew, InPlaceTheFileKeepsItsNameAndOpensAsItNowIs) {
    start();
    save_picture("out/holiday.jpg", imaging::Picture::black(10, 10));
    EXPECT_EQ(open("out/holiday.jpg").width(), 10);  // the image library has seen the old file
    // The counters affect what is written but are not used up: the 40 x 30 picture arrives as 30 x
    // 40, and rotatecount is still 1 afterwards.
    v->rotatecount = 1, v->rotatecount1 = 2;
    clicks = {renewed_tag};
    renew("out/holiday.jpg");
    EXPECT_EQ(names("out"), (QStringList{"holiday.jpg", "holiday.png"}));
    EXPECT_EQ(open("out/holiday.jpg").width(), 30);  // turned: 30 x 40
    EXPECT_EQ(v->rotatecount, 1);
}

TEST_F(Renew, WithTheShuffledOrderThePictureUnderTheViewIsWritten) {
    start();
    v->randomorder = 1;
    v->randomname = QStringList{"nonsense", "d.png", "cat.jpg", "a.png"};
    // Position 1 is d.png in this order but a.png in the plain list. Taking the wrong list would
    // write a 16 x 12 picture instead of the 12 x 9 one.
    v->count1 = 1;
    clicks = {renewed_tag};
    renew("out/holiday.png");
    EXPECT_EQ(max_difference(open("out/holiday.png"), open("pics/d.png")), 0);
}

TEST_F(Renew, AnotherFileAtTheNewNameIsReplacedOnlyWhenTheUserSaysSo) {
    start();
    write("out/holiday.jpg", "another file");
    // Three answers: the file, yes to renewing, no to replacing holiday.jpg. The last one must
    // leave both files as they were and show no result box.
    choosers.answer(path("out/holiday.png"));
    choosers.answer(true);
    choosers.answer(false);
    rewrite_image(*v);
    EXPECT_EQ(read("out/holiday.jpg"), "another file");
    EXPECT_EQ(open("out/holiday.png").width(), 10);
    ASSERT_EQ(choosers.requests().size(), 3u);
    EXPECT_EQ(choosers.requests()[2].title, "Please confirm");
    EXPECT_EQ(choosers.requests()[2].start_dir_or_text,
              "holiday.jpg already exists.\nDo you want to replace it with the renewed image?");
    EXPECT_TRUE(seen.empty());

    choosers.answer(path("out/holiday.png"));
    choosers.answer(true);
    choosers.answer(true);
    clicks = {renewed_tag};
    rewrite_image(*v);
    EXPECT_EQ(names("out"), QStringList{"holiday.jpg"});
    EXPECT_EQ(open("out/holiday.jpg").width(), 40);
}

// Sets or clears the immutable flag of a file (root only): nobody may remove it then.
bool set_immutable(const QString& file, bool on) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    // The present flags are read first so that only the immutable bit changes. If reading fails,
    // nothing is written, since flags would still be 0 and would clear the others.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

TEST_F(Renew, AnotherFileAtTheNewNameIsReplacedOnlyWhenRCanGoAndAnRThatStaysIsSaid) {
    if (!FolderLimits::root()) GTEST_SKIP() << "needs root";
    start();
    // R that the rules let go and that won't go all the same (a file mounted over it): the
    // other file is replaced by then, and the result box says that R stays.
    write("out/holiday.jpg", "another file");
    // A bind mount over a file needs a file as its source. While it is in place the kernel refuses
    // to unlink holiday.png, even for root.
    write("cover", "cover");
    const QByteArray r_path = QFile::encodeName(path("out/holiday.png"));
    ASSERT_EQ(::mount(QFile::encodeName(path("cover")).constData(), r_path.constData(), nullptr,
                      MS_BIND, nullptr),
              0);
    choosers.answer(path("out/holiday.png"));
    choosers.answer(true);
    choosers.answer(true);
    clicks = {renewed_tag};
    rewrite_image(*v);
    ::umount2(r_path.constData(), MNT_DETACH);
    // The mount is undone before this check, because a failing ASSERT leaves the test at once and
    // would leave the cover in place.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(
        seen[0].text,
        "    Image renewed !\n holiday.png could not be removed.\n \n CLICK HERE TO CONTINUE");
    EXPECT_EQ(names("out"), (QStringList{"holiday.jpg", "holiday.png"}));
    EXPECT_EQ(open("out/holiday.jpg").width(), 40);

    // R that no one may remove: nothing is replaced, and the other file is not even asked about.
    write("out/holiday.jpg", "another file");
    const QByteArray r_before = read("out/holiday.png");
    ASSERT_TRUE(set_immutable(path("out/holiday.png"), true));
    choosers.answer(path("out/holiday.png"));
    choosers.answer(true);
    // This answer must stay unused. The check for one pending answer at the end proves that the
    // replace question was never asked.
    choosers.answer(true);  // would replace holiday.jpg
    seen.clear();
    clicks = {warning_tag};
    rewrite_image(*v);
    // The flag is cleared ahead of the other checks, since even root can't remove the file while
    // it is set.
    ASSERT_TRUE(set_immutable(path("out/holiday.png"), false));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].tag, warning_tag);
    EXPECT_EQ(read("out/holiday.jpg"), "another file");
    EXPECT_EQ(read("out/holiday.png"), r_before);
    EXPECT_EQ(choosers.pending_answers(), 1u);
}

TEST_F(Renew, AFailureShowsTheFailureBoxAndRSurvivesByteForByte) {
    start();
    // Declared outside the loops because the arrange functions refer to it; each case puts a new
    // object into it before arranging.
    std::optional<FolderLimits> limits;
    struct Case {
        const char* why;
        const char* r;  // holiday.png gets a new name, holiday.jpg is renewed in place
        std::function<bool()> arrange;
    };
    std::vector<Case> cases;
    for (const char* r : {"out/holiday.png", "out/holiday.jpg"}) {
        // Captures r by value and is itself copied into each arrange function, which runs long
        // after this loop variable is gone.
        const auto fill_out = [this, r] { save_picture(r, imaging::Picture::black(10, 10)); };
        cases.push_back({"read-only folder", r, [&, fill_out] {
                             // The order counts: R has to be in the folder before it becomes
                             // read-only.
                             if (!limits->prepare(path("out"), 1024)) return false;
                             fill_out();
                             return limits->make_read_only();
                         }});
        cases.push_back({"full disk", r, [&, fill_out] {
                             if (!FolderLimits::root() || !limits->prepare(path("out"), 64))
                                 return false;
                             fill_out();
                             return limits->fill();
                         }});
        cases.push_back({"source gone", r, [&, fill_out] {
                             fill_out();
                             // The picture goes after startup has listed it, so the viewer still
                             // believes that it can be read.
                             return QFile::remove(path("pics/cat.jpg"));
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.why) + ", " + c.r);
        // The previous case's limits end before its folder is removed, and new ones are made only
        // after that. The source picture is saved again because one case deletes it.
        limits.reset();
        QDir(path("out")).removeRecursively();
        save_picture("pics/cat.jpg", gradient(40, 30, 90));
        limits.emplace();
        if (!c.arrange()) {
            std::cout << "skipped (needs root): " << c.why << "\n";
            continue;
        }
        // Taken after arranging, which creates R and may add other files. An extra name later can
        // then only come from the failed renewal, such as a half-written file.
        const QStringList before = names("out");
        const QByteArray r_before = read(c.r);
        seen.clear();
        clicks = {warning_tag};
        renew(c.r);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text,
                  "Warning failed to save image !  \n Unknown reason. Please check.\n     Click to "
                  "continue");
        EXPECT_EQ(read(c.r), r_before);
        EXPECT_EQ(names("out"), before) << "written or left behind";
    }
}

TEST_F(Renew, IntoTheReadFolderTheListIsReadAgainFromTheStart) {
    start();
    v->write_folder_path = v->filepath;
    // Values other than 0 make the outcome visible: area_count1 must be reset with the list, while
    // both rotation counters must survive.
    v->area_count1 = 3;
    v->rotatecount = 2, v->rotatecount1 = 3;
    clicks = {renewed_tag};
    renew("pics/a.png");
    EXPECT_EQ(names("pics"), (QStringList{"a.jpg", "cat.jpg", "d.png"}));
    EXPECT_EQ(v->name, (QStringList{"nonsense", "a.jpg", "cat.jpg", "d.png"}));
    EXPECT_EQ(v->count1, 0);
    EXPECT_EQ(v->count1disable, 1);
    EXPECT_EQ(v->outofimagescroll, 1);
    EXPECT_EQ(v->renzokuinit, 1);
    EXPECT_EQ(v->area_count1, 0);
    EXPECT_EQ(v->rotatecount, 2);
    EXPECT_EQ(v->rotatecount1, 3);
}

TEST_F(Renew, CancelOrNoChangesNothing) {
    start();
    // No answer is queued, which stands for a cancelled chooser, so the confirmation is never
    // requested. The later total of 3 is this request plus a chooser and a question answered with
    // no.
    rewrite_image(*v);  // the chooser cancelled
    EXPECT_EQ(choosers.requests().size(), 1u);
    choosers.answer(path("out/holiday.png"));
    choosers.answer(false);
    rewrite_image(*v);
    EXPECT_EQ(choosers.requests().size(), 3u);
    EXPECT_EQ(names("out"), QStringList{"holiday.png"});
    EXPECT_TRUE(seen.empty());
}

// The user's home and data folder inside the test's folder: the trash that deleting fills is the
// test's own, on the file system of the pictures.
class Delete : public Renew {
protected:
    void SetUp() override {
        Renew::SetUp();
        // The environment belongs to the whole process, so the old values are kept before they are
        // overwritten and put back in TearDown for the tests that follow.
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) saved_.emplace_back(name, qgetenv(name));
        qputenv("HOME", path("home").toUtf8());
        qputenv("XDG_DATA_HOME", path("home/.local/share").toUtf8());
        QDir().mkpath(path("home"));  // a new user's: no data folder yet
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) qputenv(name, value);
        Renew::TearDown();
    }
    // An empty name gives the trash folder itself.
    QString trash(const QString& name) const { return path("home/.local/share/Trash/" + name); }
    // Deletes the one file `name`, answering yes.
    void delete_one(const QString& name) {
        // This chooser returns a list, unlike the one for renewing. No clicks are scripted, so the
        // fixture reports any warning or message box as a failure.
        choosers.answer(QStringList{path(name)});
        choosers.answer(true);
        delete_image(*v);
    }

private:
    std::vector<std::pair<const char*, QByteArray>> saved_;
};

TEST_F(Delete, OneQuestionPerFileInTheChoosersOrderAndAFileThatWontGoIsPassedOver) {
    start();
    for (const char* name : {"out/a.png", "out/b.png", "out/c.png"})
        save_picture(name, gradient(8, 8));
    // Lets the image library see the file while it exists; opening it again after the deletion
    // must fail and not bring back a remembered picture.
    EXPECT_EQ(open("out/a.png").width(), 8);
    choosers.answer(
        QStringList{path("out/c.png"), path("out/gone.png"), path("out/b.png"), path("out/a.png")});
    // In the chooser's order: c.png goes, gone.png doesn't exist and is skipped despite the yes,
    // b.png is kept by the no, and a.png still gets its turn. That leaves b.png and holiday.png.
    for (const bool yes : {true, true, false, true}) choosers.answer(yes);
    delete_image(*v);

    EXPECT_EQ(names("out"), (QStringList{"b.png", "holiday.png"}));
    EXPECT_FALSE(imaging::Picture::open(path("out/a.png"))) << "opened as it was before";
    // One chooser and four questions: the missing file is asked about too.
    ASSERT_EQ(choosers.requests().size(), 5u);
    EXPECT_EQ(choosers.requests()[0].kind, "files");
    EXPECT_EQ(choosers.requests()[0].title, "select image to delete");
    EXPECT_EQ(choosers.requests()[0].start_dir_or_text, path("out"));
    const char* asked[] = {"c.png", "gone.png", "b.png", "a.png"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(choosers.requests()[i + 1].title, "Please confirm you want to delete");
        EXPECT_EQ(choosers.requests()[i + 1].start_dir_or_text, asked[i]);
    }

    // A picture of the list: it stays in the list, which is not read again.
    choosers.answer(QStringList{path("pics/d.png")});
    choosers.answer(true);
    delete_image(*v);
    EXPECT_FALSE(QFile::exists(path("pics/d.png")));
    EXPECT_EQ(v->name, (QStringList{"nonsense", "a.png", "cat.jpg", "d.png"}));
    EXPECT_EQ(v->outofimagescroll, 0);
    EXPECT_EQ(v->setprevfolder, 0);
}

// The file manager restores a trashed file from the info file's Path line, by moving it back.
TEST_F(Delete, TheFileGoesToTheTrashWithItsInfoAndComesBackByteForByte) {
    start();
    const QByteArray before = read("out/holiday.png");
    // The home folder already exists at this point, so a trash made inside it doesn't alter this
    // listing, while one made directly in the working directory would.
    const QStringList working_directory = names("");
    delete_one("out/holiday.png");
    EXPECT_EQ(names("out"), QStringList());
    EXPECT_EQ(names(""), working_directory);
    EXPECT_EQ(QFileInfo(trash("")).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0)
        << "a trash that others can read";
    ASSERT_TRUE(QFile::exists(trash("files/holiday.png")));
    EXPECT_EQ(names("home/.local/share/Trash/info"), QStringList{"holiday.png.trashinfo"});
    const QByteArray info = read("home/.local/share/Trash/info/holiday.png.trashinfo");
    ASSERT_TRUE(info.startsWith("[Trash Info]\n")) << info.toStdString();
    const QList<QByteArray> lines = info.split('\n');
    ASSERT_GE(lines.size(), 3);
    ASSERT_TRUE(lines[1].startsWith("Path=")) << info.toStdString();
    // The trash format stores the path percent-encoded; the five characters skipped are "Path=".
    const QString original = QUrl::fromPercentEncoding(lines[1].sliced(5));
    EXPECT_EQ(original, path("out/holiday.png")) << info.toStdString();
    EXPECT_TRUE(info.contains("\nDeletionDate=")) << info.toStdString();

    ASSERT_TRUE(QFile::rename(trash("files/holiday.png"), original));
    EXPECT_EQ(read("out/holiday.png"), before);
}

// No trash can be made where the home trash would be (its folder is a file): the file is deleted,
// and nothing is left in the working directory (where a trash without a folder would put it).
TEST_F(Delete, WithoutATrashTheFileIsDeleted) {
    start();
    // A plain file blocks the making of folders beneath it even for root, whom missing permissions
    // would not stop.
    write("no-data-folder", "a file where the data folder would be");
    qputenv("XDG_DATA_HOME", path("no-data-folder").toUtf8());
    const QStringList before = names("");
    delete_one("out/holiday.png");
    EXPECT_EQ(names("out"), QStringList());
    EXPECT_EQ(names(""), before);
    EXPECT_EQ(names("home"), QStringList()) << "a trash made elsewhere";
}

}  // namespace
