// First start in a fresh folder: the window, its start size, the splash box, the remembered read
// folder, and a clean end on the window manager's close request.
#include "journey.h"

#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using namespace e2e;

// The private screen of tests/e2e/run is 1920 x 1080; the start size is int(1920 * 0.65) x
// int(1080 * 0.75), and the picture canvas sits between two side canvases of int(1248 * 0.07).
constexpr int kStartWidth = 1248;
constexpr int kStartHeight = 810;
constexpr int kSideWidth = 87;
constexpr int kPictureCanvasWidth = 1073;

constexpr Rgb kSplashGreen{0, 128, 0};
// The box probed around the splash's centre: well inside the splash box (its text alone is
// wider and taller), large enough that the text can't hide the background.
constexpr int kProbeHalfWidth = 120;
constexpr int kProbeHalfHeight = 40;
constexpr double kSplashShareMin = 0.3;  // the box's background, text taken away
constexpr double kNoSplashShareMax = 0.01;

constexpr int kSizeTimeoutMs = 2000;
// From the window's appearance; the splash lasts 1.5 s. It is looked at once at a moment well
// inside that time, and must be gone by a second after its end.
constexpr int kSplashShotAtMs = 500;
constexpr int kSplashGoneByMs = 2500;
constexpr int kSettingsTimeoutMs = 5000;
constexpr int kExitTimeoutMs = 5000;

void sleep_until(const QElapsedTimer& since, int ms) {
    const qint64 left = ms - since.elapsed();
    if (left > 0) pause_ms(static_cast<int>(left));
}

double splash_share(const QString& window) {
    const auto shot = screenshot_window(window);
    if (!shot) return -1.0;
    return share_near(*shot, kSideWidth + kPictureCanvasWidth / 2, kStartHeight / 2,
                      kProbeHalfWidth, kProbeHalfHeight, kSplashGreen, kColourTolerance);
}

// The settings file as soon as it holds EXPECTED, or what it held when the time ran out.
QByteArray wait_for_content(const QString& path, const QByteArray& expected, int timeout_ms) {
    QByteArray content;
    wait_until(
        [&] {
            content = read_bytes(path).value_or(QByteArray());
            return content == expected;
        },
        timeout_ms);
    return content;
}

TEST(StartupJourney, FirstStartShowsSplashRemembersDemoFolderAndQuitsOnClose) {
    WorkDir work;
    ASSERT_TRUE(work.valid());
    ASSERT_TRUE(work.copy_in(source_dir() + QStringLiteral("/Zelvane_Demo"),
                             QStringLiteral("Zelvane_Demo")));
    ASSERT_TRUE(
        work.copy_in(source_dir() + QStringLiteral("/mag3.ico"), QStringLiteral("mag3.ico")));

    Viewer viewer;
    const auto window = start_viewer(viewer, work);
    ASSERT_TRUE(window);
    QElapsedTimer since_shown;
    since_shown.start();

    const auto geometry = wait_for_size(*window, kStartWidth, kStartHeight, kSizeTimeoutMs);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, kStartWidth);
    EXPECT_EQ(geometry->height, kStartHeight);

    // A set moment rather than a poll: the splash must still be there half a second in.
    sleep_until(since_shown, kSplashShotAtMs);
    EXPECT_GE(splash_share(*window), kSplashShareMin) << "no green splash box in the middle";

    EXPECT_TRUE(wait_until([&] { return splash_share(*window) <= kNoSplashShareMax; },
                           static_cast<int>(kSplashGoneByMs - since_shown.elapsed()), kShotPollMs))
        << "the splash box is still shown";

    // The viewer names the folder by the real path of its working directory.
    const QByteArray demo_folder =
        (QDir(work.path()).canonicalPath() + QStringLiteral("/Zelvane_Demo")).toUtf8();
    const QByteArray remembered =
        wait_for_content(work.file(kFolderFile), demo_folder, kSettingsTimeoutMs);
    EXPECT_EQ(remembered.toStdString(), demo_folder.toStdString()) << kFolderFile;

    ASSERT_TRUE(request_close(*window));
    const auto status = viewer.wait_for_exit(kExitTimeoutMs);
    EXPECT_EQ(status, std::optional<int>(0)) << "viewer output:\n" << viewer.output().toStdString();
}

}  // namespace
