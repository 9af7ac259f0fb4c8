// A remembered read folder without files: the red warning box, its folder chooser, the stream of
// the chosen folder, and the folder and position that Escape leaves for the next start.
#include "journey.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace {

using namespace e2e;

constexpr int kCanvasHeight = 810;
constexpr int kProbeX = 700;  // right of the panel, left of the sub-window
constexpr int kPictureWidth = 1248;
constexpr int kPictureHeight = 400;
constexpr double kPictureShareMin = 0.2;  // of the probe column: a picture fills 400 of 810 rows

// One colour per picture, none of them the warning box's red.
constexpr std::array<Rgb, 5> kColours{
    {{255, 255, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 255}, {0, 255, 255}}};

constexpr int kBoxTimeoutMs = 6000;      // the splash lasts 1.5 s, then the box comes
constexpr int kChooserTimeoutMs = 5000;  // the box answers its click within a second
constexpr int kStreamTimeoutMs = 6000;
// Less than the stream takes by itself to bring another picture to the fore.
constexpr int kStepTimeoutMs = 3000;
constexpr int kExitTimeoutMs = 5000;

// Picture number (1-based) whose colour fills most of the probe column, 0 when none fills enough.
int picture_shown(const QImage& shot) {
    std::map<int, int> rows;
    for (int y = 0; y < kCanvasHeight && y < shot.height(); ++y) {
        for (std::size_t i = 0; i < kColours.size(); ++i)
            if (colour_near(shot.pixel(kProbeX, y), kColours[i], kColourTolerance))
                ++rows[static_cast<int>(i) + 1];
    }
    int best = 0;
    int best_rows = static_cast<int>(kPictureShareMin * kCanvasHeight);
    for (const auto& [picture, count] : rows) {
        if (count > best_rows) best = picture, best_rows = count;
    }
    return best;
}

TEST(FoldersJourney, EmptyRememberedFolderAsksForAnotherAndEscapeRemembersThePosition) {
    WorkDir work;
    ASSERT_TRUE(work.valid());
    ASSERT_TRUE(QDir().mkpath(work.file("empty")));
    ASSERT_TRUE(QDir().mkpath(work.file("pics")));
    for (std::size_t i = 0; i < kColours.size(); ++i)
        ASSERT_TRUE(save_solid_picture(work, QStringLiteral("pics/%1.png").arg(i + 1),
                                       kPictureWidth, kPictureHeight, kColours[i]));
    ASSERT_TRUE(write_settings(work, {.read_folder = work.file("empty")}));
    const QString pics = QDir(work.file("pics")).canonicalPath();

    Viewer viewer;
    const auto window = start_viewer(viewer, work);
    ASSERT_TRUE(window);

    ASSERT_TRUE(wait_for_shot(*window, kBoxTimeoutMs, [](const QImage& shot) {
        return warning_box_shows(shot);
    })) << "no red warning box at (100, 200) of the picture canvas";
    ASSERT_TRUE(click(*window, kBoxProbeX, kBoxProbeY));

    const auto chooser = wait_for_window(kFolderChooserTitle, kChooserTimeoutMs);
    ASSERT_TRUE(chooser) << "no folder chooser titled \"" << kFolderChooserTitle.toStdString()
                         << '"';
    // The chooser's name field takes a whole path; Return accepts the folder it names.
    ASSERT_TRUE(type_text(*chooser, pics));
    ASSERT_TRUE(press_key(*chooser, QStringLiteral("Return")));

    int first = 0;
    ASSERT_TRUE(wait_for_shot(*window, kStreamTimeoutMs, [&](const QImage& shot) {
        first = picture_shown(shot);
        return first != 0;
    })) << "the chosen folder's pictures are not shown";
    // The remembered file held the folder alone (position 1), so the stream begins at picture 2.
    EXPECT_EQ(first, 2);

    // One step forward: the next start then shows a picture other than the folder-only default (2).
    ASSERT_TRUE(press_key(*window, QStringLiteral("Down")));
    // The step must show well before the stream's own pace would bring the next picture, and
    // Escape comes only then, so that the step is taken before the quit.
    EXPECT_TRUE(wait_for_shot(*window, kStepTimeoutMs, [&](const QImage& shot) {
        const int now = picture_shown(shot);
        return now != 0 && now != first;
    })) << "Down did not step to the next picture";
    ASSERT_TRUE(press_key(*window, QStringLiteral("Escape")));
    ASSERT_EQ(viewer.wait_for_exit(kExitTimeoutMs), std::optional<int>(0))
        << viewer.output().toStdString();

    const QByteArray remembered = read_bytes(work.file(kFolderFile)).value_or(QByteArray());
    const QList<QByteArray> lines = remembered.split('\n');
    ASSERT_EQ(lines.size(), 2) << remembered.toStdString();
    EXPECT_EQ(QDir(QString::fromUtf8(lines[0])).canonicalPath(), pics);
    bool is_number = false;
    const int position = lines[1].toInt(&is_number);
    ASSERT_TRUE(is_number) << remembered.toStdString();
    ASSERT_GE(position, 3) << "the step forward was not remembered";
    ASSERT_LE(position, static_cast<int>(kColours.size()));

    Viewer again;
    const auto window2 = start_viewer(again, work);
    ASSERT_TRUE(window2);
    int shown = 0;
    EXPECT_TRUE(wait_for_shot(*window2, kStreamTimeoutMs, [&](const QImage& shot) {
        shown = picture_shown(shot);
        return shown != 0;
    }));
    EXPECT_EQ(shown, position) << "the next start shows another picture first";
    again.kill();
}

}  // namespace
