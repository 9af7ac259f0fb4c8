#include "platform/safe_writer.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include "folder_limits.h"
#include "qt_printers.h"

namespace {

using platform::NoReplaceStep;
using platform::Replace;
using platform::take_name_without_replacing;
using platform::write_file_safely;

class SafeWriter : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Every name in a folder, hidden ones too: a temporary file left behind shows here.
    QStringList names(const QString& folder = QString()) const {
        return QDir(folder.isEmpty() ? dir.path() : path(folder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }
    static mode_t permissions(const QString& file) {
        struct stat s {};
        return ::stat(QFile::encodeName(file).constData(), &s) == 0 ? s.st_mode & 0777 : 0;
    }

    QTemporaryDir dir;
    const QByteArray picture = QByteArray(20000, 'p');
};

TEST_F(SafeWriter, NewFileGetsItsBytesAndTheUsualPermissions) {
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(write_file_safely(path("cat.jpg"), picture, Replace::never));
    ::umask(mask);
    EXPECT_EQ(read("cat.jpg"), picture);
    EXPECT_EQ(permissions(path("cat.jpg")), 0644u);
    EXPECT_EQ(names(), QStringList{"cat.jpg"});
}

TEST_F(SafeWriter, NeverReplacesAFileNotEvenOneThatAppearsAtTheLastMoment) {
    write("cat.jpg", "old");
    QString why;
    EXPECT_FALSE(write_file_safely(path("cat.jpg"), picture, Replace::never, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(read("cat.jpg"), "old");
    EXPECT_EQ(names(), QStringList{"cat.jpg"});

    // The step that names the written file is what guarantees it, whatever was checked before:
    // both of its forms fail on a name that exists, and leave both files as they were.
    for (const NoReplaceStep step : {NoReplaceStep::rename, NoReplaceStep::link}) {
        write(".written", "new");
        EXPECT_FALSE(take_name_without_replacing(QFile::encodeName(path(".written")),
                                                 QFile::encodeName(path("cat.jpg")), step));
        EXPECT_EQ(errno, EEXIST);
        EXPECT_EQ(read("cat.jpg"), "old");
        EXPECT_EQ(read(".written"), "new");
        ASSERT_TRUE(take_name_without_replacing(QFile::encodeName(path(".written")),
                                                QFile::encodeName(path("dog.jpg")), step));
        EXPECT_EQ(read("dog.jpg"), "new");
        EXPECT_EQ(names(), (QStringList{"cat.jpg", "dog.jpg"}));
        ASSERT_TRUE(QFile::remove(path("dog.jpg")));
    }
}

TEST_F(SafeWriter, ReplacingKeepsTheOldFilesPermissions) {
    write("holiday.jpg", "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path("holiday.jpg")).constData(), 0600), 0);
    ASSERT_TRUE(write_file_safely(path("holiday.jpg"), picture, Replace::in_one_step));
    EXPECT_EQ(read("holiday.jpg"), picture);
    EXPECT_EQ(permissions(path("holiday.jpg")), 0600u);
    EXPECT_EQ(names(), QStringList{"holiday.jpg"});
    // Replacing what isn't there makes it.
    ASSERT_TRUE(write_file_safely(path("new.jpg"), picture, Replace::in_one_step));
    EXPECT_EQ(read("new.jpg"), picture);
}

TEST_F(SafeWriter, AFolderThatRefusesWritesKeepsEveryFileAsItWas) {
    FolderLimits limits;
    ASSERT_TRUE(limits.prepare(path("locked"), 1024));
    write("locked/holiday.jpg", "old");
    ASSERT_TRUE(limits.make_read_only());
    for (const Replace mode : {Replace::never, Replace::in_one_step}) {
        EXPECT_FALSE(write_file_safely(path("locked/cat.jpg"), picture, mode));
        EXPECT_FALSE(write_file_safely(path("locked/holiday.jpg"), picture, mode));
    }
    EXPECT_EQ(read("locked/holiday.jpg"), "old");
    EXPECT_EQ(names("locked"), QStringList{"holiday.jpg"});
    EXPECT_FALSE(write_file_safely(path("no-such-folder/cat.jpg"), picture, Replace::never));
}

TEST_F(SafeWriter, AFullDiskLeavesNoPartOfTheFile) {
    if (!FolderLimits::root())
        GTEST_SKIP() << "a full disk needs a tmpfs, which only root may mount";
    FolderLimits limits;
    ASSERT_TRUE(limits.prepare(path("small"), 64));
    write("small/holiday.jpg", "old");
    ASSERT_TRUE(limits.fill());
    for (const Replace mode :
         {Replace::never, Replace::in_one_step, Replace::in_one_step_or_in_place}) {
        QString why;
        EXPECT_FALSE(write_file_safely(path("small/cat.jpg"), picture, mode, &why));
        EXPECT_TRUE(why.contains("space")) << why.toStdString();
        EXPECT_FALSE(write_file_safely(path("small/holiday.jpg"), picture, mode));
    }
    EXPECT_EQ(read("small/holiday.jpg"), "old");
    EXPECT_EQ(names("small"), (QStringList{"filler", "holiday.jpg"}));
}

// Whether the process `pid` has a file of `folder` open: the temporary file of a write under
// way (named, or unnamed: "FOLDER/#123 (deleted)").
bool writes_into(pid_t pid, const QByteArray& folder) {
    const QByteArray fds = "/proc/" + QByteArray::number(pid) + "/fd";
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(fds.constData()), ::closedir);
    if (!dir) return false;
    while (const dirent* entry = ::readdir(dir.get())) {
        char target[4096];
        const ssize_t n =
            ::readlink((fds + '/' + entry->d_name).constData(), target, sizeof target);
        if (n > 0 && QByteArray(target, n).startsWith(folder + '/')) return true;
    }
    return false;
}

// A write killed (SIGKILL) at a moment while its file is open, many times: no file is left that
// wasn't there, and the target is the old file or the new one, whole. A save (never replaces)
// leaves nothing at all; a replacement may leave a temporary file only in the moment between its
// temporary name and the rename, and the next write into the folder clears it.
TEST_F(SafeWriter, AKillAtAnyMomentLeavesNoFileThatWasNotThere) {
    constexpr int rounds = 5;
    constexpr auto writer_start_bound = std::chrono::seconds(60);
    const QByteArray old_content = "old";
    const QByteArray big = QByteArray(4 * 1024 * 1024, 'n');
    struct Case {
        const char* what;
        Replace mode;
    };
    for (const Case c : {Case{"save", Replace::never}, Case{"renew", Replace::in_one_step},
                         Case{"settings", Replace::in_one_step_or_in_place}}) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < rounds; ++round) {
            ASSERT_TRUE(QDir(path("w")).removeRecursively());
            ASSERT_TRUE(QDir().mkpath(path("w")));
            write("w/target.jpg", old_content);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (int i = 0;; ++i) {
                    const QString name = c.mode == Replace::never
                                             ? path(QString("w/p%1.jpg").arg(i))
                                             : path("w/target.jpg");
                    (void)write_file_safely(name, big, c.mode);
                }
            }
            // Only a guard against a writer that never gets going: the kill comes as soon as
            // it writes.
            const auto give_up_at = std::chrono::steady_clock::now() + writer_start_bound;
            bool alive = true, writing = false;
            while (alive && !writing && std::chrono::steady_clock::now() < give_up_at) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                writing = writes_into(child, QFile::encodeName(path("w")));
                alive = ::waitpid(child, nullptr, WNOHANG) == 0;
            }
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ASSERT_TRUE(writing) << "the writer never wrote";

            if (c.mode != Replace::never) {
                // What a kill in that moment leaves, the next write clears (settings: the first
                // write of the next start).
                ASSERT_TRUE(write_file_safely(path("w/other.txt"), "x", c.mode));
                ASSERT_TRUE(QFile::remove(path("w/other.txt")));
            }
            for (const QString& name : names("w")) {
                SCOPED_TRACE(name.toStdString());
                EXPECT_TRUE(
                    name == "target.jpg" ||
                    (c.mode == Replace::never && name.startsWith('p') && name.endsWith(".jpg")));
                const QByteArray content = read("w/" + name);
                EXPECT_TRUE(content == big || (name == "target.jpg" && content == old_content));
            }
        }
    }
}

// Stale temporary files are cleared; one whose write is under way (it holds its lock) stays,
// and so does any other name.
TEST_F(SafeWriter, OnlyTemporaryFilesOfWritesThatAreOverAreCleared) {
    for (const char* name :
         {".saving-1a2b.tmp", ".saving-ff.tmp", ".saving-x.tmp", "notes.tmp", ".saving-.tmp"})
        write(name, "t");
    QFile live(path(".saving-ff.tmp"));
    ASSERT_TRUE(live.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(live.handle(), LOCK_EX), 0);
    platform::clear_stale_temporaries(QFile::encodeName(dir.path()));
    EXPECT_EQ(names(),
              (QStringList{".saving-.tmp", ".saving-ff.tmp", ".saving-x.tmp", "notes.tmp"}));
    EXPECT_TRUE(platform::is_temporary_name(".saving-0123456789abcdef.tmp"));
    EXPECT_FALSE(platform::is_temporary_name(".saving-0123456789abcdef0.tmp"));
}

}  // namespace
