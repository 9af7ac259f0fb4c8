// The stream itself: pictures follow each other in list order, skip what is no picture, wrap
// from the last to the first, and move at one pixel a frame.
#include "journey.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace e2e;

constexpr int kCanvasHeight = 810;  // on the 1920 x 1080 screen of tests/e2e/run
// A column right of the panel and left of the sub-window.
constexpr int kProbeX = 700;
// Pictures 1248 x 400 are shown 1248 x 400 (the canvas width), each in an 810-row slot.
constexpr int kPictureWidth = 1248;
constexpr int kPictureHeight = 400;
constexpr double kFramesPerSecond = 60;  // Xvfb reports 60 Hz; speed -1 is one pixel a frame
constexpr double kSpeedTolerance = 0.10;
constexpr int kStreamTimeoutMs = 5000;  // from the window's appearance; the splash lasts 1.5 s
constexpr int kRunInMs = 1000;          // of stream before its speed is measured
constexpr int kSpeedSpanMs = 3000;      // between the two screenshots that measure the speed
constexpr int kOrderTimeoutMs = 45000;  // from the window's appearance
constexpr int kOrderShotGapMs = 500;

enum class Band { black, yellow, blue, red, other };

Band classify(QRgb pixel) {
    if (colour_near(pixel, {0, 0, 0}, kColourTolerance)) return Band::black;
    if (colour_near(pixel, {255, 255, 0}, kColourTolerance)) return Band::yellow;
    if (colour_near(pixel, {0, 0, 255}, kColourTolerance)) return Band::blue;
    if (colour_near(pixel, {255, 0, 0}, kColourTolerance)) return Band::red;
    return Band::other;
}

// The probe column of the window, top to bottom.
std::vector<Band> column(const QImage& shot) {
    std::vector<Band> bands;
    for (int y = 0; y < kCanvasHeight && y < shot.height(); ++y)
        bands.push_back(classify(shot.pixel(kProbeX, y)));
    return bands;
}

// Row of the first colour-to-black edge of `colour` from the top; -1 when there is none.
int bottom_edge(const std::vector<Band>& bands, Band colour) {
    for (std::size_t y = 1; y < bands.size(); ++y)
        if (bands[y - 1] == colour && bands[y] == Band::black) return static_cast<int>(y);
    return -1;
}

bool save_picture(const WorkDir& work, const QString& name, Rgb colour) {
    return save_solid_picture(work, name, kPictureWidth, kPictureHeight, colour);
}

struct TimedShot {
    QImage image;
    double at_s;  // middle of the time the screenshot took, from the start of the test
};

std::optional<TimedShot> timed_shot(const QString& window, const QElapsedTimer& clock) {
    const double before = clock.elapsed() / 1000.0;
    auto shot = screenshot_window(window);
    const double after = clock.elapsed() / 1000.0;
    if (!shot) return std::nullopt;
    return TimedShot{*shot, (before + after) / 2};
}

TEST(StreamJourney, PicturesFollowInListOrderSkipTextAndWrapAtOnePixelAFrame) {
    WorkDir work;
    ASSERT_TRUE(work.valid());
    ASSERT_TRUE(QDir().mkpath(work.file("pics")));
    ASSERT_TRUE(save_picture(work, "pics/1_red.png", {255, 0, 0}));
    ASSERT_TRUE(save_picture(work, "pics/2_yellow.png", {255, 255, 0}));
    ASSERT_TRUE(work.write_file("pics/3_notes.txt", "no picture here\n"));
    ASSERT_TRUE(save_picture(work, "pics/4_blue.png", {0, 0, 255}));
    // Saved position 2: the stream starts at picture 2, then 3 (skipped), 4, and wraps to 1.
    ASSERT_TRUE(write_settings(work, {.read_folder = work.file("pics"), .position = 2}));

    Viewer viewer;
    const auto window = start_viewer(viewer, work);
    ASSERT_TRUE(window);
    QElapsedTimer clock;
    clock.start();
    // The splash is over once the stream shows its first picture; the screenshots below judge it.
    wait_for_shot(*window, kStreamTimeoutMs,
                  [](const QImage& shot) { return bottom_edge(column(shot), Band::yellow) > 0; });
    // Elapsed time: the speed is measured on a stream that has run a while, over a span of time.
    pause_ms(kRunInMs);

    // Speed: the bottom edge of the yellow band moves up one pixel a frame.
    const auto a = timed_shot(*window, clock);
    pause_ms(kSpeedSpanMs);
    const auto b = timed_shot(*window, clock);
    ASSERT_TRUE(a && b);
    const int edge_a = bottom_edge(column(a->image), Band::yellow);
    const int edge_b = bottom_edge(column(b->image), Band::yellow);
    ASSERT_GT(edge_a, 0) << "no yellow band with black below it in the first screenshot";
    ASSERT_GT(edge_b, 0) << "no yellow band with black below it in the second screenshot";
    const double speed = (edge_a - edge_b) / (b->at_s - a->at_s);
    EXPECT_NEAR(speed, kFramesPerSecond, kFramesPerSecond * kSpeedTolerance)
        << "pixels per second; edge at " << edge_a << " then " << edge_b;

    // Order: the pictures of each screenshot, top to bottom, continue what the earlier ones
    // showed; what overlaps the end of the order so far is shown again, the rest is new.
    std::vector<Band> order;
    bool other_seen = false;
    bool shot_failed = false;
    wait_until(
        [&] {
            const auto shot = screenshot_window(*window);
            if (!shot) {
                shot_failed = true;
                return true;
            }
            std::vector<Band> seen;
            for (Band band : column(*shot)) {
                if (band == Band::other) other_seen = true;
                if (band == Band::black || band == Band::other) continue;
                if (seen.empty() || seen.back() != band) seen.push_back(band);
            }
            std::size_t overlap = std::min(order.size(), seen.size());
            while (overlap > 0 &&
                   !std::equal(seen.begin(), seen.begin() + overlap, order.end() - overlap))
                --overlap;
            order.insert(order.end(), seen.begin() + overlap, seen.end());
            return order.size() >= 3;
        },
        static_cast<int>(kOrderTimeoutMs - clock.elapsed()), kOrderShotGapMs);
    ASSERT_FALSE(shot_failed);
    EXPECT_FALSE(other_seen) << "something else than the pictures and black was shown";
    EXPECT_EQ(order, (std::vector<Band>{Band::yellow, Band::blue, Band::red}));
    viewer.kill();
}

}  // namespace
