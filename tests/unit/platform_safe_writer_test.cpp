#include "platform/safe_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

}  // namespace
