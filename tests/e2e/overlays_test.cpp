// The overlays on the real screen: the sub-window's blue frame at the bottom-right corner, a
// crop dragged on it with the mouse, and the Rotate button turning the picture.
#include "journey.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using namespace e2e;

// Waits for what a journey judges; generous, since a busy machine may take long to show it.
constexpr int kStreamTimeoutMs = 20000;  // from the window to the stream with panel and sub-window
constexpr int kSettleTimeoutMs = 10000;  // for a click or a drag to show in the stream
constexpr int kDragTries = 3;
constexpr int kThumbnailInset = 11;  // canvas pixels from the bottom-right corner
constexpr int kBelowPanelY = 320;    // rows from here down are clear of the panel
constexpr int kProbeX = 700;         // right of the panel, left of the sub-window

constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 160, 0}, kYellow{255, 255, 0},
    kMagenta{255, 0, 255}, kBlack{0, 0, 0}, kBrown{165, 42, 42};

QColor qcolour(Rgb c) { return QColor(c.r, c.g, c.b); }
bool near(QRgb pixel, Rgb c, int tolerance = kColourTolerance) {
    return colour_near(pixel, c, tolerance);
}

using Box = PixelBox;

// The one picture of the folder, drawn by `paint` on a canvas of w x h.
template <class Paint>
bool save_picture(const WorkDir& work, int w, int h, Paint paint) {
    if (!QDir().mkpath(work.file("pics"))) return false;
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qcolour(paint(x, y, w, h)).rgb());
    return image.save(work.file("pics/1.png"));
}

// Bounding box of the pixels near `colour` inside `within`.
Box box_of(const QImage& shot, Rgb colour, const Box& within, int tolerance = kColourTolerance) {
    return colour_box(shot, colour, within, tolerance);
}

// The sub-window: its blue frame, outline included.
Box subwin_frame(const QImage& shot) {
    const Box right_bottom{shot.width() / 2, shot.height() / 3, shot.width() - 1,
                           shot.height() - 1};
    return box_of(shot, kBlue, right_bottom);
}

// The screenshot of WINDOW once it shows STATE, or the last one taken when the time ran out.
std::optional<QImage> shot_when(const QString& window, int timeout_ms,
                                const std::function<bool(const QImage&)>& state) {
    std::optional<QImage> last;
    wait_until(
        [&] {
            last = screenshot_window(window);
            return last && state(*last);
        },
        timeout_ms);
    return last;
}

// The panel's pink buttons, in the top left quarter of the window.
std::vector<Box> panel_buttons(const QImage& shot) {
    return pink_areas(shot, {0, 0, shot.width() / 2, shot.height() / 2});
}

// Starts the viewer on the folder "pics" and returns its window once the stream shows with its
// panel and sub-window, after the splash.
std::optional<QString> start_on_stream(Viewer& viewer, const WorkDir& work) {
    if (!write_settings(work, {.read_folder = work.file("pics")})) return std::nullopt;
    auto window = start_viewer(viewer, work);
    if (window)
        shot_when(*window, kStreamTimeoutMs, [](const QImage& shot) {
            return !panel_buttons(shot).empty() && !subwin_frame(shot).empty();
        });
    return window;
}

void save_for_failure(const QImage& shot, const char* name) {
    shot.save(QDir::temp().filePath(QString("zelvane-e2e-%1.png").arg(name)));
}

TEST(OverlaysJourney, SubwinLiesAtTheBottomRightInABlueFrame) {
    WorkDir work;
    ASSERT_TRUE(work.valid());
    ASSERT_TRUE(save_picture(work, 1200, 400, [](int, int, int, int) { return kRed; }));
    Viewer viewer;
    const auto window = start_on_stream(viewer, work);
    ASSERT_TRUE(window) << viewer.output().toStdString();
    const auto shot = screenshot_window(*window);
    ASSERT_TRUE(shot);
    const Box frame = subwin_frame(*shot);
    ASSERT_FALSE(frame.empty()) << "no blue frame";
    // The thumbnail's bottom-right corner 11 pixels in; the outline of 3 lies on its edges.
    EXPECT_NEAR(frame.right, shot->width() - kThumbnailInset, 2);
    EXPECT_NEAR(frame.bottom, shot->height() - kThumbnailInset, 2);
    const int third = shot->width() / 3, ninth = shot->width() / 9;  // whole pixels
    EXPECT_NEAR(frame.right - frame.left, third, 3);                 // a third of the canvas
    EXPECT_NEAR(frame.bottom - frame.top, ninth, 3);                 // of a picture 3 : 1
    const int mid_x = (frame.left + frame.right) / 2, mid_y = (frame.top + frame.bottom) / 2;
    EXPECT_TRUE(near(shot->pixel(frame.left + 1, mid_y), kBlue));
    EXPECT_TRUE(near(shot->pixel(mid_x, frame.top + 1), kBlue));
    EXPECT_TRUE(near(shot->pixel(mid_x, mid_y), kRed)) << "the thumbnail inside the frame";
    if (HasFailure()) save_for_failure(*shot, "subwin");
    viewer.kill();
}

TEST(OverlaysJourney, DragOnTheThumbnailCropsTheStreamToTheTopLeftQuadrant) {
    WorkDir work;
    ASSERT_TRUE(work.valid());
    ASSERT_TRUE(save_picture(work, 1200, 800, [](int x, int y, int w, int h) {
        if (y < h / 2) return x < w / 2 ? kRed : kGreen;
        return x < w / 2 ? kMagenta : kYellow;
    }));
    Viewer viewer;
    const auto window = start_on_stream(viewer, work);
    ASSERT_TRUE(window) << viewer.output().toStdString();
    auto shot = screenshot_window(*window);
    ASSERT_TRUE(shot);
    const Box frame = subwin_frame(*shot);
    ASSERT_FALSE(frame.empty()) << "no sub-window";
    // Well inside the top-left quadrant of the thumbnail, more than 20 pixels each way.
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    // A drag whose thumbnail is drawn anew under it (the view crossing into the next round of
    // the picture) ends without a crop; on a busy machine a drag lasts long enough for that, so
    // the same drag is made again until the crop shows.
    const Box thumbnail{frame.left + 3, frame.top + 3, frame.right - 3, frame.bottom - 3};
    const auto cropped = [&](const QImage& s) {
        int red = 0;
        for (int y = 0; y < s.height(); ++y) red += near(s.pixel(kProbeX, y), kRed);
        return red > s.height() / 2 && !box_of(s, kBrown, thumbnail, 20).empty();
    };
    for (int tries = 0; tries < kDragTries; ++tries) {
        ASSERT_TRUE(drag(*window, frame.left + 8, frame.top + 8, frame.left + w * 2 / 5,
                         frame.top + h * 2 / 5));
        const std::optional<QImage> seen = shot_when(*window, kSettleTimeoutMs, cropped);
        if (seen && cropped(*seen)) break;
    }

    for (int shots = 0; shots < 3; ++shots) {
        shot = screenshot_window(*window);
        ASSERT_TRUE(shot);
        int red = 0, other = 0;
        const auto probe = [&](int x, int y) {
            if (frame.contains(x, y)) return;
            const QRgb p = shot->pixel(x, y);
            if (near(p, kRed))
                ++red;
            else if (!near(p, kBlack))
                ++other;
        };
        for (int y = 0; y < shot->height(); ++y) probe(kProbeX, y);
        for (int x = 0; x < shot->width(); ++x) probe(x, kBelowPanelY + 100);
        EXPECT_GT(red, shot->height() / 2) << "the top-left quadrant fills the view";
        EXPECT_EQ(other, 0) << "another quadrant shows in the stream";
        // The thumbnail still shows the whole picture, with the rectangle in brown.
        const Box inside{frame.left + 3, frame.top + 3, frame.right - 3, frame.bottom - 3};
        EXPECT_FALSE(box_of(*shot, kYellow, inside).empty()) << "the thumbnail is whole";
        EXPECT_FALSE(box_of(*shot, kBrown, inside, 20).empty()) << "no brown crop frame";
        if (HasFailure()) {
            save_for_failure(*shot, "crop");
            break;
        }
        pause_ms(700);
    }
    viewer.kill();
}

// The Rotate button: below " 4 " (pink while size mode 3 is on, the lowest and rightmost pink
// button of the panel), which lies in the second of the two columns that Rotate spans.
std::optional<std::pair<int, int>> rotate_button(const QImage& shot) {
    const std::vector<Box> pink = panel_buttons(shot);
    if (pink.empty()) return std::nullopt;
    const Box& mode4 = pink.back();
    return std::pair{(mode4.left + mode4.right) / 2,
                     mode4.bottom + (mode4.bottom - mode4.top) / 2 + 6};
}

TEST(OverlaysJourney, RotateFourTimesTurnsLeftAndRightHalvesIntoTopAndBottomAndBack) {
    WorkDir work;
    ASSERT_TRUE(work.valid());
    // Upright it is taller than the view at the canvas width; turned a quarter it fits.
    ASSERT_TRUE(save_picture(work, 600, 1200,
                             [](int x, int, int w, int) { return x < w / 2 ? kRed : kBlue; }));
    Viewer viewer;
    const auto window = start_on_stream(viewer, work);
    ASSERT_TRUE(window) << viewer.output().toStdString();
    auto shot = screenshot_window(*window);
    ASSERT_TRUE(shot);
    const auto rotate = rotate_button(*shot);
    ASSERT_TRUE(rotate) << "no pink button on the panel";
    const int low = shot->height() - 160;  // below the panel, above the sub-window's rows
    const int half = shot->width() / 2;

    // Left and right at a row below the panel, or top and bottom in the probe column.
    struct Look {
        const char* what;
        Rgb left_or_top, right_or_bottom;
        bool side_by_side;
    };
    const Look looks[] = {
        {"a quarter clockwise", kRed, kBlue, false},
        {"half", kBlue, kRed, true},
        {"a quarter counter-clockwise", kBlue, kRed, false},
        {"upright", kRed, kBlue, true},
    };
    int nudge = 0;  // each click somewhere else: a move to where the pointer is never completes
    for (const Look& look : looks) {
        SCOPED_TRACE(look.what);
        ASSERT_TRUE(click(*window, rotate->first + nudge, rotate->second));
        nudge += 3;
        const auto shows = [&](const QImage& s) {
            if (look.side_by_side)
                return near(s.pixel(half - 200, low), look.left_or_top) &&
                       near(s.pixel(half + 40, low), look.right_or_bottom);
            const int mid = s.height() / 2;
            return near(s.pixel(kProbeX, mid - 150), look.left_or_top) &&
                   near(s.pixel(kProbeX, mid + 150), look.right_or_bottom);
        };
        shot = shot_when(*window, kSettleTimeoutMs, shows);
        ASSERT_TRUE(shot);
        if (look.side_by_side) {
            EXPECT_TRUE(near(shot->pixel(half - 200, low), look.left_or_top));
            EXPECT_TRUE(near(shot->pixel(half + 40, low), look.right_or_bottom));
        } else {
            const int mid = shot->height() / 2;
            EXPECT_TRUE(near(shot->pixel(kProbeX, mid - 150), look.left_or_top));
            EXPECT_TRUE(near(shot->pixel(kProbeX, mid + 150), look.right_or_bottom));
        }
        if (HasFailure()) {
            save_for_failure(*shot, "rotate");
            break;
        }
    }
    viewer.kill();
}

}  // namespace
