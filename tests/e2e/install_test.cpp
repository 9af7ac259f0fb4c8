// The install: the program, its demo pictures, menu entry, icon and manual page land under the
// prefix; the menu entry is valid; the installed program, started from an empty directory on a
// folder as the menu entry's command line passes it, writes its settings into the user's
// configuration folder and nothing into the working directory.
#include "journey.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>

#include <gtest/gtest.h>

using namespace e2e;

namespace {

constexpr int kInstallTimeoutMs = 60000;
constexpr int kPictureTimeoutMs = 20000;  // from the window to the first picture (a busy machine)
constexpr int kExitTimeoutMs = 10000;
constexpr Rgb kRed{255, 0, 0};
constexpr double kPictureShareMin = 0.5;  // of a box in the middle of the view

// The value of a key of the installed menu entry ("Exec", "MimeType").
QString entry_value(const QString& entry, const QByteArray& key) {
    QFile file(entry);
    if (!file.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key + '=')) return QString::fromUtf8(line.mid(key.size() + 1));
    return {};
}

std::string entries_of(const QString& folder) {
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
        .join(", ")
        .toStdString();
}

}  // namespace

TEST(InstallJourney, InstalledProgramStartsFromTheMenuEntryAndWritesOnlyItsConfiguration) {
    WorkDir prefix, fixtures, cwd, config;
    ASSERT_TRUE(prefix.valid() && fixtures.valid() && cwd.valid() && config.valid());
    const QString build = QFileInfo(viewer_binary()).absolutePath();
    const auto installed =
        run_tool(QStringLiteral("cmake"), {"--install", build, "--prefix", prefix.path()},
                 kInstallTimeoutMs);
    ASSERT_TRUE(installed) << "cmake --install failed";

    const QString share = prefix.path() + "/share";
    for (const QString& file :
         {prefix.path() + "/bin/zelvane", share + "/zelvane/Zelvane_Demo/01_morning_sky.jpg",
          share + "/zelvane/mag3.ico", share + "/applications/zelvane.desktop",
          share + "/man/man1/zelvane.1.gz", share + "/doc/zelvane/copyright",
          share + "/doc/zelvane/changelog.gz", share + "/icons/hicolor/16x16/apps/zelvane.png",
          share + "/icons/hicolor/48x48/apps/zelvane.png",
          share + "/icons/hicolor/256x256/apps/zelvane.png"})
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString() << " not installed";

    const QString entry = share + "/applications/zelvane.desktop";
    const auto validated = run_tool(QStringLiteral("desktop-file-validate"), {entry});
    ASSERT_TRUE(validated) << "desktop-file-validate found errors";
    EXPECT_EQ(validated->toStdString(), "") << "desktop-file-validate warned";

    // Picture formats only: a menu entry that claims folders becomes the desktop's folder opener.
    const QStringList types = entry_value(entry, "MimeType").split(';', Qt::SkipEmptyParts);
    EXPECT_FALSE(types.isEmpty());
    for (const QString& type : types)
        EXPECT_TRUE(type.startsWith("image/")) << type.toStdString() << " claimed";

    // The menu entry's command line, with a file manager's folder in place of its field code.
    QStringList command = entry_value(entry, "Exec").split(' ');
    ASSERT_EQ(command.size(), 2);
    EXPECT_EQ(command[0], "zelvane");
    EXPECT_TRUE(command[1] == "%F" || command[1] == "%U") << command[1].toStdString();
    ASSERT_TRUE(QDir().mkpath(fixtures.file("pics")));
    for (const char* name : {"pics/1.png", "pics/2.png"})
        ASSERT_TRUE(save_solid_picture(fixtures, name, 300, 4000, kRed));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", config.path());
    environment.insert("HOME", config.file("home"));  // nothing of the real home is used
    Viewer viewer;
    viewer.use_program(prefix.path() + "/bin/" + command[0]);
    viewer.set_environment(environment);
    ASSERT_TRUE(viewer.start(cwd.path(), {fixtures.file("pics")}));
    const auto window = wait_for_window(kWindowTitle, kWindowTimeoutMs);
    ASSERT_TRUE(window) << "viewer output:\n" << viewer.output().toStdString();
    EXPECT_TRUE(wait_for_shot(*window, kPictureTimeoutMs, [](const QImage& shot) {
        return share_near(shot, shot.width() / 2, shot.height() / 2, 20, 20, kRed,
                          kColourTolerance) >= kPictureShareMin;
    })) << "the named folder's pictures are not shown";

    ASSERT_TRUE(activate(*window));
    ASSERT_TRUE(press_key(*window, QStringLiteral("Escape")));
    EXPECT_EQ(viewer.wait_for_exit(kExitTimeoutMs), std::optional<int>(0))
        << "viewer output:\n"
        << viewer.output().toStdString();

    const QString settings = config.file("zelvane");
    const QByteArray folder_file = read_bytes(settings + "/" + kFolderFile).value_or("<missing>");
    EXPECT_TRUE(folder_file.startsWith(fixtures.file("pics").toUtf8() + '\n'))
        << folder_file.toStdString();
    EXPECT_EQ(read_bytes(settings + "/" + kLanguageFile).value_or("<missing>").toStdString(), "1");
    EXPECT_EQ(entries_of(cwd.path()), "") << "files left in the working directory";
    EXPECT_EQ(entries_of(config.path()), "zelvane");
}
