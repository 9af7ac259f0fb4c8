/*
 * Checks what reading a small file by name gives back: its bytes, or an empty optional when it is
 * refused. One temporary folder is filled with an entry of each kind, and a table then reads them
 * one by one and compares.
 */
#include "platform/small_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include "qt_printers.h"

namespace {

using platform::read_small_file;
using platform::small_file_max_bytes;

// What can stand at a settings file's name, and what is read from it: a regular file up to the
// bound whole; nothing from anything that isn't one, or that would be longer.
TEST(SmallFile, ReadsOnlyRegularFilesUpToTheBound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const auto make = [&](const char* name, const QByteArray& bytes) {
        QFile out(at(name));
        // A short write counts as failure; the file is closed when out goes out of scope, before
        // anything reads it.
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    };
    const QByteArray at_bound(small_file_max_bytes, 'a');
    ASSERT_TRUE(make("text", "/pics\n3"));
    ASSERT_TRUE(make("empty", ""));
    ASSERT_TRUE(make("at-bound", at_bound));
    ASSERT_TRUE(make("beyond-bound", at_bound + "b"));
    ASSERT_TRUE(QFile::link(at("text"), at("link-to-text")));
    // Nothing ever opens the other end, so a reader that simply opened the fifo and blocked would
    // hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0644), 0);
    // Reading this device never reaches an end.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at("zero")));
    ASSERT_TRUE(QDir().mkpath(at("folder")));
    ASSERT_TRUE(QFile::link(at("nowhere"), at("dangling")));

    struct Case {
        const char* name;
        std::optional<QByteArray> content;
    };
    // An empty file is a success with no bytes, which differs from nullopt.
    const Case cases[] = {
        {"text", QByteArray("/pics\n3")}, {"empty", QByteArray()},
        {"at-bound", at_bound},           {"link-to-text", QByteArray("/pics\n3")},
        {"beyond-bound", std::nullopt},   {"fifo", std::nullopt},
        {"zero", std::nullopt},           {"folder", std::nullopt},
        {"dangling", std::nullopt},       {"missing", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_small_file(at(c.name)), c.content);
    }
}

}  // namespace
