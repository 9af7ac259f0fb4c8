// A logout, Ctrl+C or a terminal that closes while the stream scrolls: the viewer saves the folder
// and position as for the window's close request and ends with status 0.
#include "journey.h"

#include <QDir>

#include <csignal>

#include <gtest/gtest.h>

namespace {

using namespace e2e;

constexpr int kProbeX = 700;  // right of the panel, left of the sub-window
constexpr int kProbeY = 400;  // the stream's picture passes it from the bottom up
constexpr Rgb kYellow{255, 255, 0};
constexpr int kPictureWidth = 1248;      // the canvas width on the screen of tests/e2e/run
constexpr int kPictureHeight = 2000;     // tall: picture 2 stays on the screen for many seconds
constexpr int kStreamTimeoutMs = 15000;  // from the window's appearance to picture 2 at the probe
constexpr int kExitTimeoutMs = 5000;

TEST(SignalsJourney, TermIntAndHupSaveThePositionAndEndWithStatusZero) {
    struct Case {
        const char* name;
        int number;
    };
    for (const Case c :
         {Case{"SIGTERM", SIGTERM}, Case{"SIGINT", SIGINT}, Case{"SIGHUP", SIGHUP}}) {
        SCOPED_TRACE(c.name);
        WorkDir work;
        ASSERT_TRUE(work.valid());
        ASSERT_TRUE(QDir().mkpath(work.file("pics")));
        ASSERT_TRUE(
            save_solid_picture(work, "pics/1_red.png", kPictureWidth, kPictureHeight, {255, 0, 0}));
        ASSERT_TRUE(
            save_solid_picture(work, "pics/2_yellow.png", kPictureWidth, kPictureHeight, kYellow));
        ASSERT_TRUE(save_solid_picture(work, "pics/3_blue.png", kPictureWidth, kPictureHeight,
                                       {0, 0, 255}));
        // The stream starts at picture 2, which takes far longer than this journey to pass.
        ASSERT_TRUE(write_settings(work, {.read_folder = work.file("pics"), .position = 2}));

        Viewer viewer;
        const auto window = start_viewer(viewer, work);
        ASSERT_TRUE(window);
        ASSERT_TRUE(wait_for_shot(*window, kStreamTimeoutMs, [](const QImage& shot) {
            return shot.width() > kProbeX && shot.height() > kProbeY &&
                   colour_near(shot.pixel(kProbeX, kProbeY), kYellow, kColourTolerance);
        })) << "picture 2 never scrolled past the probe";

        ASSERT_TRUE(viewer.send_signal(c.number));
        const auto status = viewer.wait_for_exit(kExitTimeoutMs);
        EXPECT_EQ(status, std::optional<int>(0)) << "viewer output:\n"
                                                 << viewer.output().toStdString();
        EXPECT_EQ(read_bytes(work.file(kFolderFile)).value_or("<missing>").toStdString(),
                  (work.file("pics") + "\n2").toStdString());
    }
}

}  // namespace
