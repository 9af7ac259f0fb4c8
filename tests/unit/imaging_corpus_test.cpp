// The corpus of hostile files (tests/fixtures/make-corpus) through every way of opening a
// picture: nothing crashes or hangs, the good pictures open, everything else fails with a reason.
#include "imaging/picture.h"
#include "platform/file_names.h"

#include "open_paths.h"

#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <iostream>
#include <memory>

namespace {

using imaging::Picture;

constexpr int kMakeCorpusTimeoutMs = 60000;

std::vector<QString> entries_of(const QString& folder) {
    std::vector<QString> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(
        ::opendir(platform::encode_file_name(folder).constData()), ::closedir);
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") names.push_back(platform::decode_file_name(name));
    }
    return names;
}

TEST(Corpus, EveryFileOpensOrFailsWithAReasonInEveryPath) {
    imaging::init_image_library();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("corpus");
    QProcess make;
    make.start(QStringLiteral(SOURCE_DIR "/tests/fixtures/make-corpus"), {folder});
    ASSERT_TRUE(make.waitForFinished(kMakeCorpusTimeoutMs));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    const std::vector<QString> names = entries_of(folder);
    ASSERT_EQ(static_cast<int>(names.size()), make.readAllStandardOutput().trimmed().toInt());

    const bool root = ::geteuid() == 0;  // reads files whatever their permission
    int good = 0;
    int refused = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(platform::shown_file_name(name).toStdString());
        const QString path = folder + QLatin1Char('/') + name;
        const open_paths::Answers answers = open_paths::open_every_way(path);
        const bool unreadable = name.startsWith(QLatin1String("unreadable"));
        if (name.startsWith(QLatin1String("good"))) {
            EXPECT_EQ(answers.opened, 3) << answers.why[0].toStdString();
            // The full pixels of a picture opened for its sizes, read again for a save.
            const std::optional<Picture> sized =
                Picture::open_for_sizes(path, open_paths::quarter_size);
            ASSERT_TRUE(sized);
            EXPECT_TRUE(sized->encoded(QStringLiteral("copy.png")));
            ++good;
        } else if (name.startsWith(QLatin1String("any")) || (unreadable && root)) {
            EXPECT_TRUE(answers.opened == 0 || answers.opened == 3) << "the paths disagree";
        } else {
            EXPECT_EQ(answers.opened, 0);
            for (const QString& why : answers.why) EXPECT_FALSE(why.isEmpty());
        }
        refused += answers.opened == 0;
    }
    // Qt can't remove a name that is no UTF-8.
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), folder});
    std::cout << "corpus: " << names.size() << " files, " << good << " good, " << refused
              << " refused\n";
}

}  // namespace
