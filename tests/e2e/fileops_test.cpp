// Choosing a save folder in the real folder chooser turns the file buttons pink; "Save" asks on
// the picture, and the click on the box writes the shown picture into that folder, shows its
// preview and the result box.
#include "journey.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace e2e;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kYellow{255, 255, 0};

// One picture only: whatever the display loop steps to, the view shows it.
constexpr int kPictureWidth = 400, kPictureHeight = 300;

constexpr int kPanelOffset = 10;         // the panel's corner on the picture canvas
constexpr int kColumnZeroInset = 6;      // from the panel's left edge: inside its first column
constexpr int kColumnZeroSpan = 40;      // pixels of the first column looked along
constexpr int kInsideTopEdge = 2;        // rows below a button's top edge: above its label
constexpr int kPictureRowY = 300;        // a row of the window below the panel, on the picture
constexpr int kPreviewAboveCentre = 60;  // the preview's bottom edge over the canvas centre
constexpr int kPreviewBorder = 3;
constexpr int kPreviewHalfWidth = 70;  // within its 150 + 2 x 3 pixels
constexpr double kShareMin = 0.8;
constexpr double kPinkRowShare = 0.25;  // of a row across a pink button, its label's ink too

constexpr int kFirstPictureTimeoutMs = 5000;  // the splash lasts 1.5 s
constexpr int kChooserTimeoutMs = 5000;
constexpr int kSettleTimeoutMs = 4000;  // a box answers its click within a second
constexpr int kFileTimeoutMs = 5000;

struct CanvasColumns {
    int left = -1,
        right = -1;  // the picture's columns, which span the canvas at the start size mode
    int centre_x() const { return (left + right) / 2; }
};

CanvasColumns find_canvas(const QImage& shot) {
    CanvasColumns c;
    for (int x = 0; x < shot.width(); ++x) {
        if (!colour_near(shot.pixel(x, kPictureRowY), kRed, kColourTolerance)) continue;
        if (c.left < 0) c.left = x;
        c.right = x;
    }
    return c;
}

struct PinkRun {
    int top, bottom;  // inclusive
};

// The share of pink pixels along row Y from X0 to X1.
double pink_along(const QImage& shot, int y, int x0, int x1) {
    int pink = 0;
    for (int x = x0; x <= x1; ++x)
        pink += colour_near(shot.pixel(x, y), kPanelPink, kPinkTolerance);
    return static_cast<double>(pink) / (x1 - x0 + 1);
}

// The runs of rows, top to bottom, that are pink from X0 to X1 as a pink button's face is: its
// label's ink takes only a part of a row.
std::vector<PinkRun> pink_rows(const QImage& shot, int x0, int x1) {
    std::vector<PinkRun> runs;
    for (int y = 0; y < shot.height(); ++y) {
        if (pink_along(shot, y, x0, x1) < kPinkRowShare) continue;
        if (!runs.empty() && runs.back().bottom == y - 1)
            runs.back().bottom = y;
        else
            runs.push_back({y, y});
    }
    return runs;
}

TEST(FileOpsJourney, SaveFolderChosenTurnsTheFileButtonsPinkAndSaveWritesTheShownPicture) {
    WorkDir work;
    ASSERT_TRUE(work.valid());
    ASSERT_TRUE(QDir().mkpath(work.file("pics")));
    ASSERT_TRUE(QDir().mkpath(work.file("out")));
    ASSERT_TRUE(save_solid_picture(work, "pics/1.png", kPictureWidth, kPictureHeight, kRed));
    ASSERT_TRUE(
        write_settings(work, {.read_folder = work.file("pics"), .position = 1, .eng1jp0 = "1"}));

    Viewer viewer;
    const auto window = start_viewer(viewer, work);
    ASSERT_TRUE(window);
    QImage shot;
    ASSERT_TRUE(wait_for_shot(*window, kFirstPictureTimeoutMs, [&](const QImage& s) {
        shot = s;
        return find_canvas(s).left >= 0;
    })) << "the picture does not show";
    const CanvasColumns canvas = find_canvas(shot);
    const int column0 = canvas.left + kPanelOffset + kColumnZeroInset;

    // At the start SubWin (row 23) and SEQ. (row 24) are the pink ones of the first column; the
    // panel's rows are equally high, and above them lie FULL (22), the file buttons (6), the save
    // folder's button (4).
    const std::vector<PinkRun> start_runs = pink_rows(shot, column0, column0 + kColumnZeroSpan);
    ASSERT_GE(start_runs.size(), 2u) << "SubWin and SEQ. are not pink";
    const int row = start_runs[1].top - start_runs[0].top;
    ASSERT_GT(row, 10);
    // Rows just inside the buttons' top edges are free of their labels.
    const int file_buttons_y = start_runs[0].top + kInsideTopEdge - 2 * row;
    const int save_folder_y = start_runs[0].top + kInsideTopEdge - 3 * row;
    EXPECT_LT(pink_along(shot, file_buttons_y, column0, column0 + 3 * row), 0.1)
        << "pink before a folder is chosen";

    ASSERT_TRUE(click(*window, column0 + row, save_folder_y));
    const auto chooser = wait_for_window(QStringLiteral("select folder"), kChooserTimeoutMs);
    ASSERT_TRUE(chooser) << "no folder chooser titled \"select folder\"";
    ASSERT_TRUE(type_text(*chooser, work.file("out")));
    ASSERT_TRUE(press_key(*chooser, QStringLiteral("Return")));
    EXPECT_TRUE(wait_for_shot(*window, kSettleTimeoutMs, [&](const QImage& s) {
        shot = s;
        return pink_along(s, save_folder_y, column0, column0 + 3 * row) > kShareMin &&
               pink_along(s, file_buttons_y, column0, column0 + 3 * row) > kShareMin;
    })) << "the save folder's button and Save, Renew, see & delete are not pink";

    // Save: the question's save box at the canvas centre, the cancel box below it.
    const int centre_y = shot.height() / 2;
    ASSERT_TRUE(click(*window, column0 + kColumnZeroSpan / 2, file_buttons_y));
    ASSERT_TRUE(wait_for_shot(*window, kSettleTimeoutMs, [&](const QImage& s) {
        return share_near(s, canvas.centre_x(), centre_y, 60, 4, kPanelPink, kPinkTolerance) >
               kShareMin;
    })) << "no pink save box at the canvas centre";
    ASSERT_TRUE(click(*window, canvas.centre_x(), centre_y));

    // The result box's yellow button under the canvas centre, the preview's pink border above it.
    const int preview_bottom_border = centre_y - kPreviewAboveCentre - kPreviewBorder / 2 - 1;
    EXPECT_TRUE(wait_for_shot(*window, kSettleTimeoutMs, [&](const QImage& s) {
        shot = s;
        bool yellow = false;
        for (int y = centre_y; y < centre_y + 60 && !yellow; ++y)
            yellow =
                share_near(s, canvas.centre_x(), y, 100, 1, kYellow, kColourTolerance) > kShareMin;
        return yellow && pink_along(s, preview_bottom_border, canvas.centre_x() - kPreviewHalfWidth,
                                    canvas.centre_x() + kPreviewHalfWidth) > kShareMin;
    })) << "no result box with the preview above it";

    QImage written;
    EXPECT_TRUE(wait_until([&] { return written.load(work.file("out/1.png")); }, kFileTimeoutMs))
        << "nothing written as out/1.png";
    EXPECT_EQ(QDir(work.file("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"1.png"});
    ASSERT_EQ(written.size(), QSize(kPictureWidth, kPictureHeight));
    EXPECT_TRUE(colour_near(written.pixel(0, 0), kRed, 0) &&
                colour_near(written.pixel(kPictureWidth - 1, kPictureHeight - 1), kRed, 0));
    viewer.kill();
}

}  // namespace
