#include "pictures/settings_files.h"

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QImage>

#include <cstdio>
#include <functional>
#include <optional>

#include "folder_limits.h"
#include "platform/file_names.h"
#include "platform/small_file.h"

#include "core/constants.h"
#include "core/display_loop.h"
#include "core/startup.h"
#include "platform/canvas.h"
#include "viewer_fixture.h"

using SettingsFiles = ViewerFixture;

TEST(SettingsFileFormat, WholeNumbers) {
    EXPECT_EQ(parse_whole_number(" 7 \r\n"), 7);
    EXPECT_EQ(parse_whole_number("+3"), 3);
    EXPECT_EQ(parse_whole_number("-2"), -2);
    for (const char* bad : {"", " ", "x", "7a", "1.5", "+", "- 3", "99999999999999999999"})
        EXPECT_FALSE(parse_whole_number(bad)) << '"' << bad << '"';
}

TEST_F(SettingsFiles, OverwriteReplacesWholeAndAddsNothing) {
    write("f.txt", "a much longer old content\n");
    ASSERT_TRUE(overwrite(path("f.txt"), QString::fromUtf8("/ピクチャ/a\n7")));
    EXPECT_EQ(read("f.txt"), QByteArray("/ピクチャ/a\n7"));
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), QStringList{"f.txt"});  // no temp left
    EXPECT_FALSE(overwrite(path("no/such/dir/f.txt"), "x"));
    // A settings file that links to one elsewhere stays a link; the file it names is written.
    ASSERT_TRUE(QFile::link(path("f.txt"), path("link.txt")));
    ASSERT_TRUE(overwrite(path("link.txt"), "8"));
    EXPECT_EQ(read("f.txt"), QByteArray("8"));
    EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink());
}

namespace {

constexpr uid_t unprivileged_uid = 65534;  // "nobody"

// Permissions bind root only through the file system user id: while this lives, files are
// checked for this thread as for an ordinary user. Not root: nothing to do.
class OrdinaryFileAccess {
public:
    OrdinaryFileAccess() {
        if (::geteuid() != 0) return;
        ::setfsuid(unprivileged_uid);
        dropped_ = ::setfsuid(static_cast<uid_t>(-1)) == unprivileged_uid;  // reads it back
    }
    ~OrdinaryFileAccess() {
        if (::geteuid() == 0) ::setfsuid(0);
    }
    OrdinaryFileAccess(const OrdinaryFileAccess&) = delete;
    OrdinaryFileAccess& operator=(const OrdinaryFileAccess&) = delete;
    bool works() const { return ::geteuid() != 0 || dropped_; }

private:
    bool dropped_ = false;
};

ino_t inode_of(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace

// Both settings files in a working directory that takes no new file but whose files may be
// written: they are rewritten in place there. Where a file beside them can be made, they are
// still replaced whole by a new file (a new inode).
TEST_F(SettingsFiles, WrittenInPlaceWhereTheDirectoryTakesNoNewFile) {
    {
        const OrdinaryFileAccess ordinary;
        if (!ordinary.works()) GTEST_SKIP() << "can't give up root's file permissions";
    }
    struct Case {
        const char* what;
        bool directory_writable;
    };
    for (const Case c : {Case{"writable directory", true}, Case{"read-only directory", false}}) {
        SCOPED_TRACE(c.what);
        const QString dir = path(c.directory_writable ? "rw" : "ro");
        ASSERT_TRUE(QDir().mkpath(dir));
        v->verticalfolder = dir + "/vertical_folder.txt";
        v->parafolder = dir + "/para_folder.txt";
        for (const QString& file : {v->verticalfolder, v->parafolder}) {
            write(QDir(work.path()).relativeFilePath(file), "a much longer old content\n");
            ::chmod(QFile::encodeName(file).constData(), 0666);
        }
        const ino_t inode_before = inode_of(v->verticalfolder);
        // The test's own folder must be passable for an ordinary user.
        ::chmod(QFile::encodeName(work.path()).constData(), 0755);
        ::chmod(QFile::encodeName(dir).constData(), c.directory_writable ? 0777 : 0555);
        v->filepath = QString::fromUtf8("/ピクチャ/a");
        v->count1 = 7;
        v->eng1jp0 = 0;
        bool folder_written = false, language_written = false, new_file_made = true;
        {
            const OrdinaryFileAccess ordinary;
            folder_written = write_folder_and_position(*v);
            language_written = write_language(*v);
            new_file_made = overwrite(dir + "/new.txt", "x");
        }
        ::chmod(QFile::encodeName(dir).constData(), 0755);  // so that the folder can be removed
        EXPECT_TRUE(folder_written);
        EXPECT_TRUE(language_written);
        EXPECT_EQ(new_file_made, c.directory_writable);
        const QString relative = QDir(work.path()).relativeFilePath(dir);
        EXPECT_EQ(read(relative + "/vertical_folder.txt"),
                  QString::fromUtf8("/ピクチャ/a\n7").toUtf8());
        EXPECT_EQ(read(relative + "/para_folder.txt"), QByteArray("0"));
        EXPECT_EQ(inode_of(v->verticalfolder) == inode_before, !c.directory_writable);
        EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(),
                  c.directory_writable ? 3 : 2);  // no temp left
    }
}

// Start-up reads vertical_folder.txt; the position it leaves in count1 is the one before the
// first picture shown (the display loop steps once). Each case starts a new viewer.
TEST_F(SettingsFiles, FolderFileDecidesFolderAndStartPosition) {
    struct Case {
        const char* name;
        QByteArray content;  // "@" stands for the full path of the folder "pics"
        bool write_file;
        const char* folder;  // expected read folder
        int count1;
    };
    const Case cases[] = {
        {"no file", "", false, "Zelvane_Demo", 0},
        {"folder only", "@", true, "pics", 1},
        {"folder and line end only", "@\n", true, "pics", 1},
        {"position 1", "@\n1", true, "pics", 1},
        {"position 5", "@\n5", true, "pics", 4},
        {"position 11 of 10", "@\n11", true, "pics", 10},  // the first step wraps to 1
        {"position 12 of 10", "@\n12", true, "pics", 0},
        {"blanks and sign", "@\n +7 \n", true, "pics", 6},
        {"position 0", "@\n0", true, "pics", 1},
        {"smallest number", "@\n-9223372036854775808", true, "pics", 1},
        {"empty second line", "@\n\n", true, "Zelvane_Demo", 0},
        {"letters", "@\nabc", true, "Zelvane_Demo", 0},
        {"CR LF", "@\r\n5\r\n", true, "pics", 4},
        {"CR", "@\r5\r", true, "pics", 4},
        {"deleted folder, position 5", "gone\n5", true, "Zelvane_Demo", 4},
    };
    make_folder("pics", 10);
    make_folder("Zelvane_Demo", 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path("vertical_folder.txt"));
        QByteArray content = c.content;
        content.replace("@", path("pics").toUtf8());
        content.replace("gone", path("gone").toUtf8());
        if (c.write_file) write("vertical_folder.txt", content);

        ViewerFixture::TearDown();
        ViewerFixture::SetUp();
        screen.size = {320, 240};
        startup(*v);

        EXPECT_EQ(v->filepath, path(c.folder));
        EXPECT_EQ(v->write_folder_path, v->filepath);
        EXPECT_EQ(v->count, 10);
        EXPECT_EQ(v->count1, c.count1);
        // The listing leaves the folder alone in the file.
        EXPECT_EQ(read("vertical_folder.txt"), path(c.folder).toUtf8());
    }
}

TEST_F(SettingsFiles, NoDemoFolderEndsWithAMessageNamingIt) {
    v->cwd = work.path();
    v->verticalfolder = path("vertical_folder.txt");
    try {
        v->ops.read_folder_file();
        FAIL() << "start-up went on without any folder";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.status, 1);
    }
    ASSERT_EQ(fatal_texts.size(), 1);
    EXPECT_TRUE(fatal_texts[0].contains(path("Zelvane_Demo")));
}

TEST_F(SettingsFiles, LanguageFile) {
    struct Case {
        const char* name;
        bool write_file;
        QByteArray content;
        int eng1jp0;
        QByteArray after;
    };
    const Case cases[] = {
        {"missing", false, "", 1, "1"}, {"Japanese with line end", true, "0\n", 0, "0\n"},
        {"English", true, "1", 1, "1"}, {"letters", true, "x", 1, "1"},
        {"empty", true, "", 1, "1"},    {"another number", true, "5", 1, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path("para_folder.txt"));
        if (c.write_file) write("para_folder.txt", c.content);
        v->parafolder = path("para_folder.txt");
        v->eng1jp0 = 1;
        v->ops.read_language_file();
        EXPECT_EQ(v->eng1jp0, c.eng1jp0);
        EXPECT_EQ(read("para_folder.txt"), c.after);
    }
}

// Folders in the place of both files: they can be neither read nor written, even with every
// permission. The viewer starts in English in the demo folder, shows it, and the quit still ends it.
TEST_F(SettingsFiles, FilesThatCantBeWrittenDontStopTheViewer) {
    screen.size = {320, 240};
    ASSERT_TRUE(QDir().mkpath(path("vertical_folder.txt")));
    ASSERT_TRUE(QDir().mkpath(path("para_folder.txt")));
    ASSERT_TRUE(QDir().mkpath(path("Zelvane_Demo")));
    for (int i = 1; i <= 3; ++i) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(path(QString("Zelvane_Demo/%1.png").arg(i))));
    }

    startup(*v);
    EXPECT_EQ(v->eng1jp0, 1);
    EXPECT_EQ(v->filepath, path("Zelvane_Demo"));
    EXPECT_EQ(v->count, 3);
    display_pass(*v);
    EXPECT_FALSE(v->img0.empty());

    v->ops.getout();
    try {
        display_pass(*v);
        FAIL() << "the viewer went on after QUIT";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.status, 0);
    }
    EXPECT_TRUE(QFileInfo(path("vertical_folder.txt")).isDir());
}

// A full disk under the folder file, in a folder that takes new files and in one that doesn't
// (where the file is rewritten in place): the longer text can't go in, the old file stays whole,
// nothing is left behind, and the quit still ends the program.
TEST_F(SettingsFiles, AFullDiskLeavesTheFolderFileAsItWasAndTheQuitStillEnds) {
    if (!FolderLimits::root())
        GTEST_SKIP() << "a full disk needs a tmpfs, which only root may mount";
    {
        const OrdinaryFileAccess ordinary;
        if (!ordinary.works()) GTEST_SKIP() << "can't give up root's file permissions";
    }
    const QByteArray old_content = "/home/u/Pictures/old\n12";
    constexpr int kLongerThanAPage = 5000;  // characters
    struct Case {
        const char* what;
        bool directory_writable;
    };
    for (const Case c : {Case{"writable directory", true}, Case{"read-only directory", false}}) {
        SCOPED_TRACE(c.what);
        ViewerFixture::TearDown();
        ViewerFixture::SetUp();
        screen.size = {320, 240};
        make_solid_pictures("Zelvane_Demo", 2, 40, 30);
        startup(*v);

        const QString dir = path(c.directory_writable ? "full-rw" : "full-ro");
        FolderLimits limits;
        ASSERT_TRUE(limits.prepare(dir, 64));
        const QString file = dir + "/vertical_folder.txt";
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            ASSERT_EQ(out.write(old_content), old_content.size());
        }
        ::chmod(QFile::encodeName(file).constData(), 0666);
        ::chmod(QFile::encodeName(work.path()).constData(), 0755);  // passable for "nobody"
        ::chmod(QFile::encodeName(dir).constData(), c.directory_writable ? 0777 : 0555);
        ASSERT_TRUE(limits.fill());
        v->verticalfolder = file;
        // Longer than the page that the old file's few bytes take on the tmpfs.
        v->filepath = path(QString(kLongerThanAPage, u'x'));

        std::optional<int> status;
        {
            const OrdinaryFileAccess ordinary;
            EXPECT_FALSE(write_folder_and_position(*v));
            v->ops.getout();
            try {
                display_pass(*v);
            } catch (const ProgramEnded& e) {
                status = e.status;
            }
        }
        EXPECT_EQ(status, std::optional<int>(0)) << "the viewer went on after QUIT";
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_EQ(in.readAll(), old_content);
        EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"filler", "vertical_folder.txt"}));
        ::chmod(QFile::encodeName(dir).constData(), 0755);
    }
}

// Both settings files as a FIFO (whose open would wait for a writer for ever), as a link to
// /dev/zero (endless) and as a regular file longer than the bound: start-up takes them for files
// it can't read (the demo folder from the start, English) and writes nothing into them.
TEST_F(SettingsFiles, SettingsFilesThatAreNoRegularFilesCountAsUnreadable) {
    const QByteArray padding(platform::small_file_max_bytes, ' ');
    struct Case {
        const char* what;
        std::function<bool(const QString&, const QByteArray&)> make;  // file, its text if regular
        std::function<bool(const QString&)> still_there;
    };
    const auto is_fifo = [](const QString& file) {
        struct stat info {};
        return ::lstat(QFile::encodeName(file).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    };
    const auto is_zero_link = [](const QString& file) {
        return QFileInfo(file).symLinkTarget() == QStringLiteral("/dev/zero");
    };
    const Case cases[] = {
        {"FIFO",
         [](const QString& file, const QByteArray&) {
             return ::mkfifo(QFile::encodeName(file).constData(), 0644) == 0;
         },
         is_fifo},
        {"link to /dev/zero",
         [](const QString& file, const QByteArray&) {
             return QFile::link(QStringLiteral("/dev/zero"), file);
         },
         is_zero_link},
        {"longer than the bound",
         [](const QString& file, const QByteArray& text) {
             QFile out(file);
             return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
         },
         [](const QString&) { return true; }},
    };
    make_folder("pics", 10);
    make_folder("Zelvane_Demo", 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewerFixture::TearDown();
        ViewerFixture::SetUp();
        screen.size = {320, 240};
        for (const char* name : {"vertical_folder.txt", "para_folder.txt"})
            QFile::remove(path(name));
        // Read whole, these would name the folder "pics" at position 5 and Japanese.
        ASSERT_TRUE(c.make(path("vertical_folder.txt"), path("pics").toUtf8() + "\n5" + padding));
        ASSERT_TRUE(c.make(path("para_folder.txt"), "0" + padding));

        startup(*v);

        EXPECT_EQ(v->filepath, path("Zelvane_Demo"));
        EXPECT_EQ(v->count, 10);
        EXPECT_EQ(v->count1, 0);
        EXPECT_EQ(v->eng1jp0, 1);
        EXPECT_TRUE(c.still_there(path("vertical_folder.txt")));
        EXPECT_TRUE(c.still_there(path("para_folder.txt")));
    }
}

// Another user's links in a folder that everyone may write to (mode 1777, like /tmp), planted as
// both settings files and leading to files of ours: they are not followed (whatever the kernel's
// own protected-links switch says), so nothing is read from them or written through them, and
// they don't make the folder the settings place. Making another user's link takes root; the rule
// itself is checked on stat data for everyone (platform_link_rule_test).
TEST_F(SettingsFiles, AnotherUsersLinksInAnOpenFolderAreNeitherFollowedNorWrittenThrough) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's link can only be made by root";
    make_solid_pictures("data/Zelvane_Demo", 2, 40, 30);
    make_solid_pictures("pics", 3, 40, 30);
    // With line ends after them, which the viewer never writes: any write through shows.
    const QByteArray folder_victim = path("pics").toUtf8() + "\n2\n";
    const QByteArray language_victim = "0\n";
    struct Case {
        const char* what;
        bool demo_folder_there;  // the working directory is the settings place by its demo folder
        const char* settings;    // where the settings files go
    };
    for (const Case c : {Case{"links alone", false, "config/zelvane"},
                         Case{"beside a demo folder", true, "shared"}}) {
        SCOPED_TRACE(c.what);
        ViewerFixture::TearDown();
        ViewerFixture::SetUp();
        screen.size = {320, 240};
        QDir(path("shared")).removeRecursively();
        QDir(path("config")).removeRecursively();
        write("mine/folder.txt", folder_victim);
        write("mine/language.txt", language_victim);
        ASSERT_TRUE(QDir().mkpath(path("shared")));
        ASSERT_EQ(::chmod(QFile::encodeName(path("shared")).constData(), 01777), 0);
        if (c.demo_folder_there) make_solid_pictures("shared/Zelvane_Demo", 2, 40, 30);
        for (const auto& [link, victim] : {std::pair{"vertical_folder.txt", "mine/folder.txt"},
                                           std::pair{"para_folder.txt", "mine/language.txt"}}) {
            const QByteArray at = QFile::encodeName(path(QString("shared/") + link));
            ASSERT_EQ(::symlink(QFile::encodeName(path(victim)).constData(), at.constData()), 0);
            ASSERT_EQ(::lchown(at.constData(), unprivileged_uid, unprivileged_uid), 0);
        }
        QDir::setCurrent(path("shared"));
        v->file_locations =
            file_locations(path("shared"), {path("config"), path("home"), path("data")});
        EXPECT_EQ(v->file_locations->settings_folder, path(c.settings));

        startup(*v);
        // Had the links been followed: the folder pics at position 2, Japanese.
        EXPECT_NE(v->filepath, path("pics"));
        EXPECT_EQ(v->count1, 0);
        EXPECT_EQ(v->eng1jp0, 1);
        display_pass(*v);
        v->eng1jp0 = 0;
        EXPECT_EQ(write_language(*v), !c.demo_folder_there);
        v->ops.getout();
        EXPECT_THROW(display_pass(*v), ProgramEnded);

        EXPECT_EQ(read("mine/folder.txt"), folder_victim);
        EXPECT_EQ(read("mine/language.txt"), language_victim);
        for (const char* link : {"vertical_folder.txt", "para_folder.txt"})
            EXPECT_TRUE(QFileInfo(path(QString("shared/") + link)).isSymLink()) << link;
    }
}

// A remembered folder whose name holds bytes that are no UTF-8 (made elsewhere): taken up at the
// next start, and written back byte for byte by the listing and the quit.
TEST_F(SettingsFiles, AFolderNameThatIsNoUtf8RoundTrips) {
    screen.size = {320, 240};
    make_solid_pictures("Zelvane_Demo", 2, 40, 30);
    make_solid_pictures("pics", 4, 40, 30);
    const QByteArray folder = QFile::encodeName(work.path()) + "/dir\xfe";
    ASSERT_EQ(::rename(QFile::encodeName(path("pics")).constData(), folder.constData()), 0);
    write("vertical_folder.txt", folder + "\n3");

    startup(*v);
    EXPECT_EQ(platform::encode_file_name(v->filepath), folder);
    EXPECT_EQ(v->count, 4);
    EXPECT_EQ(v->count1, 2);
    EXPECT_EQ(read("vertical_folder.txt"), folder);
    v->count1 = 3;
    ASSERT_TRUE(write_folder_and_position(*v));
    EXPECT_EQ(read("vertical_folder.txt"), folder + "\n3");
}

// A folder path that holds a line end can't be stored: the reader would take the rest for the
// position. Neither the listing nor the quit writes it; the file keeps what it held.
TEST_F(SettingsFiles, AFolderPathWithALineEndIsNotWrittenAndTheFileStays) {
    const QByteArray before = path("pics").toUtf8() + "\n3";
    for (const char* folder : {"new\nline", "new\rline", "new\r\nline"}) {
        SCOPED_TRACE(folder);
        write("vertical_folder.txt", before);
        v->verticalfolder = path("vertical_folder.txt");
        v->filepath = path(QString::fromUtf8(folder));
        v->count1 = 2;
        EXPECT_FALSE(folder_line_can_be_stored(v->filepath));
        EXPECT_FALSE(write_folder(*v));
        EXPECT_FALSE(write_folder_and_position(*v));
        EXPECT_EQ(read("vertical_folder.txt"), before);
    }
}

// The box for a language file that can't be written says what the next start will really do:
// read the file as it stays. A folder (or any file that can't be read) gives English; a file
// that still names Japanese (in a folder that takes no new file, itself read-only) gives Japanese.
TEST_F(SettingsFiles, TheBoxForALanguageFileThatCantBeWrittenSaysWhatTheNextStartUses) {
    struct Case {
        const char* what;
        bool folder;             // para_folder.txt is a folder; else a read-only "0"
        int switched_to;         // the language of the switch, and of the box
        const char* next_start;  // what the box must say
    };
    const Case cases[] = {
        {"a folder, switched to English", true, 1, "The next start uses English"},
        {"a folder, switched to Japanese", true, 0, "次回起動時は英語になります"},
        {"a read-only Japanese file, switched to English", false, 1,
         "The next start uses Japanese"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewerFixture::TearDown();
        ViewerFixture::SetUp();
        screen.size = {320, 240};
        make_solid_pictures("Zelvane_Demo", 2, 40, 30);
        startup(*v);
        const QString dir = path("settings");
        QDir(dir).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir));
        v->parafolder = dir + "/para_folder.txt";
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(v->parafolder));
        } else {
            write("settings/para_folder.txt", "0");
            ::chmod(QFile::encodeName(v->parafolder).constData(), 0444);
            ::chmod(QFile::encodeName(dir).constData(), 0555);
            ::chmod(QFile::encodeName(work.path()).constData(), 0755);  // passable for "nobody"
        }
        QString reported;
        v->pump.before_pump = [&](long) {
            for (platform::ItemId item : v->canvas->find_withtag(message_tag)) {
                auto* box = qobject_cast<QAbstractButton*>(v->canvas->window_widget(item));
                if (!box || box->isHidden()) continue;
                reported = box->text();
                box->click();
            }
        };
        v->eng1jp0 = c.switched_to;
        {
            const OrdinaryFileAccess ordinary;
            if (!ordinary.works()) GTEST_SKIP() << "can't give up root's file permissions";
            v->ops.write_language_file();
        }
        ::chmod(QFile::encodeName(dir).constData(), 0755);
        EXPECT_TRUE(reported.contains(QString::fromUtf8(c.next_start))) << reported.toStdString();
        EXPECT_TRUE(reported.contains(v->parafolder));
        if (!c.folder) {
            EXPECT_EQ(read("settings/para_folder.txt"), "0");
        }
    }
}
