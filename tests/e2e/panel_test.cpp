// The control panel on the real screen: where it lies, which buttons are pink at start, how clicks
// on the picture hide it, the steering keys as the moving picture shows them, the position counter
// following Down on a stopped stream, and the Japanese labels drawn in a Japanese font.
#include "journey.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcessEnvironment>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace e2e;

constexpr int kTextDarkMax = 100;  // every channel below this: label ink, not button shading
// Waits for what a journey judges; generous, since a busy machine may take long to show it.
constexpr int kFirstPictureTimeoutMs =
    20000;                               // from the window's appearance; the splash lasts 1.5 s
constexpr int kSettleTimeoutMs = 10000;  // for a click or key to show on the screen
constexpr int kPastTheLast = 999;        // a saved position beyond the last picture

constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 160, 0}, kYellow{255, 255, 0},
    kMagenta{255, 0, 255}, kCyan{0, 255, 255};

bool near(QRgb pixel, Rgb c) { return colour_near(pixel, c, kColourTolerance); }

// Solid pictures 100 pixels wide, each shown at the canvas width (start size mode " 4 ").
bool save_pictures(const WorkDir& work, const std::vector<std::pair<Rgb, int>>& colour_and_height) {
    if (!QDir().mkpath(work.file("pics"))) return false;
    int n = 0;
    for (const auto& [colour, height] : colour_and_height) {
        if (!save_solid_picture(work, QString("pics/%1.png").arg(++n), 100, height, colour))
            return false;
    }
    return true;
}

using Box = PixelBox;

constexpr int kBelowPanelY = 300;  // a row of the window below the panel, inside picture 1

// The picture canvas's left edge: the first column of the picture's colour below the panel.
int canvas_left(const QImage& shot, Rgb picture) {
    for (int x = 0; x < shot.width(); ++x)
        if (near(shot.pixel(x, kBelowPanelY), picture)) return x;
    return -1;
}

// Starts the viewer on the pictures from the first one, a red one, in English (1) or Japanese (0),
// and waits until that shows: the splash is gone then. A saved position beyond the last picture
// starts at picture 1. The journeys judge the screen themselves, so the wait gives no verdict.
std::optional<QString> start_on_red_picture(Viewer& viewer, const WorkDir& work,
                                            const char* eng1jp0) {
    if (!write_settings(
            work, {.read_folder = work.file("pics"), .position = kPastTheLast, .eng1jp0 = eng1jp0}))
        return std::nullopt;
    auto window = start_viewer(viewer, work);
    if (window)
        wait_for_shot(*window, kFirstPictureTimeoutMs,
                      [](const QImage& shot) { return canvas_left(shot, kRed) >= 0; });
    return window;
}

// The screenshot of WINDOW once it shows STATE, or the last one taken when the time ran out.
std::optional<QImage> shot_when(const QString& window,
                                const std::function<bool(const QImage&)>& state) {
    std::optional<QImage> last;
    wait_for_shot(window, kSettleTimeoutMs, [&](const QImage& shot) {
        last = shot;
        return state(shot);
    });
    return last;
}

int picture_pixels_in(const QImage& shot, const Box& box, Rgb picture) {
    int n = 0;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) n += near(shot.pixel(x, y), picture);
    return n;
}

TEST(PanelJourney, PanelAtTheCornerWithItsPinkButtonsAndClicksOnThePictureHideIt) {
    WorkDir work;
    ASSERT_TRUE(work.valid());
    ASSERT_TRUE(save_pictures(work, {{kRed, 1000}, {kBlue, 1000}}));
    Viewer viewer;
    const auto window = start_on_red_picture(viewer, work, "1");
    ASSERT_TRUE(window) << viewer.output().toStdString();

    auto shot = screenshot_window(*window);
    ASSERT_TRUE(shot);
    const int left = canvas_left(*shot, kRed);
    ASSERT_GE(left, 0) << "no red picture at the top of the window";
    const auto panel = find_panel(*shot, left, kRed, kBelowPanelY);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->left, left + kPanelOffset);
    EXPECT_EQ(panel->top, kPanelOffset);
    EXPECT_GT(panel->width(), 100);
    EXPECT_GT(panel->height(), 200);
    EXPECT_EQ(picture_pixels_in(*shot, *panel, kRed), 0) << "the picture shows through the panel";

    // SubWin (row 23), SEQ. (row 24) and Eng/Jap (row 27) in the first column, " 4 " in the third
    // column beside Eng/Jap: rows are equally high, so Eng/Jap is three rows below SEQ.
    const std::vector<Box> pink = pink_areas(*shot, *panel);
    ASSERT_EQ(pink.size(), 4u) << "pink areas in the panel";
    const Box &subwin = pink[0], &seq = pink[1], &eng_jap = pink[2], &mode4 = pink[3];
    const int row = seq.top - subwin.top;
    EXPECT_GT(row, 10);
    EXPECT_NEAR(subwin.left, seq.left, 2);
    EXPECT_NEAR(eng_jap.left, seq.left, 2);
    EXPECT_NEAR(eng_jap.top - seq.top, 3 * row, 3);
    EXPECT_NEAR(mode4.top, eng_jap.top, 2);
    EXPECT_GT(mode4.left, eng_jap.right + row);  // a column lies between them

    // Click, click, click on the picture: sub-window only, nothing, panel and sub-window. Each
    // click somewhere else: a pointer move to where the pointer is already never completes.
    // After each click the screen is awaited in the state that click brings, then judged.
    constexpr int click_y = 300;
    // The sub-window's corner, in the window's bottom right.
    const Box corner{shot->width() - 120, shot->height() - 120, shot->width() - 20,
                     shot->height() - 20};
    const auto panel_hidden = [&](const QImage& now) {
        return picture_pixels_in(now, *panel, kRed) == panel->width() * panel->height();
    };
    const auto subwin_hidden = [&](const QImage& now) {
        return picture_pixels_in(now, corner, kRed) == corner.width() * corner.height();
    };
    ASSERT_TRUE(click(*window, left + 600, click_y));
    shot = shot_when(*window, panel_hidden);
    ASSERT_TRUE(shot);
    EXPECT_EQ(picture_pixels_in(*shot, *panel, kRed), panel->width() * panel->height())
        << "panel still shown";

    ASSERT_TRUE(click(*window, left + 640, click_y));
    shot = shot_when(*window,
                     [&](const QImage& now) { return panel_hidden(now) && subwin_hidden(now); });
    ASSERT_TRUE(shot);
    EXPECT_EQ(picture_pixels_in(*shot, *panel, kRed), panel->width() * panel->height())
        << "panel shown again";
    // Nothing covers the picture now, the sub-window's corner neither.
    EXPECT_EQ(picture_pixels_in(*shot, corner, kRed), corner.width() * corner.height())
        << "sub-window shown";

    ASSERT_TRUE(click(*window, left + 680, click_y));
    shot =
        shot_when(*window, [&](const QImage& now) { return pink_areas(now, *panel).size() == 4u; });
    ASSERT_TRUE(shot);
    EXPECT_EQ(pink_areas(*shot, *panel).size(), 4u) << "the third click shows the panel again";
    viewer.kill();
}

// The moving picture's border: the bottom edge of red in column X, the first row below red.
int red_border(const QImage& shot, int x) {
    for (int y = 1; y < shot.height(); ++y)
        if (near(shot.pixel(x, y - 1), kRed) && !near(shot.pixel(x, y), kRed)) return y;
    return -1;
}

struct Sample {
    int border;
    double at_s;  // middle of the time the screenshot took
};

std::optional<Sample> sample(const QString& window, const QElapsedTimer& clock, int x,
                             QImage* keep = nullptr) {
    const double before = clock.elapsed() / 1000.0;
    const auto shot = screenshot_window(window);
    const double after = clock.elapsed() / 1000.0;
    if (!shot) return std::nullopt;
    if (keep) *keep = *shot;
    return Sample{red_border(*shot, x), (before + after) / 2};
}

double speed(const Sample& a, const Sample& b) { return (a.border - b.border) / (b.at_s - a.at_s); }

TEST(PanelJourney, SpeedStepsStopAndNextPictureOnTheKeys) {
    WorkDir work;
    ASSERT_TRUE(work.valid());
    // The red picture is shown 0.6 canvas widths high, less than the canvas: its border with
    // the blue one is in view from the start and moves up through it.
    ASSERT_TRUE(save_pictures(work, {{kRed, 60}, {kBlue, 400}, {kGreen, 400}, {kYellow, 400}}));
    Viewer viewer;
    const auto window = start_on_red_picture(viewer, work, "1");
    ASSERT_TRUE(window) << viewer.output().toStdString();
    QElapsedTimer clock;
    clock.start();
    QImage shot;
    auto first = sample(*window, clock, 0, &shot);
    ASSERT_TRUE(first);
    const int left = canvas_left(shot, kRed);
    ASSERT_GE(left, 0);
    const int probe_x = left + 600;  // right of the panel, left of the sub-window

    // The fixed pauses of this journey are the spans over which the picture's motion is measured.
    const auto a = sample(*window, clock, probe_x);
    pause_ms(1500);
    const auto b = sample(*window, clock, probe_x);
    ASSERT_TRUE(a && b);
    ASSERT_GT(a->border, 0) << "no red-blue border in view";
    ASSERT_GT(b->border, 0) << "no red-blue border in view";
    const double start_speed = speed(*a, *b);
    EXPECT_GT(start_speed, 20) << "pixels per second; border " << a->border << " then "
                               << b->border;

    ASSERT_TRUE(press_key(*window, "d"));
    ASSERT_TRUE(press_key(*window, "d"));
    const auto c = sample(*window, clock, probe_x);
    pause_ms(800);
    const auto d = sample(*window, clock, probe_x);
    ASSERT_TRUE(c && d);
    ASSERT_GT(d->border, 0) << "the border left the view";
    EXPECT_NEAR(speed(*c, *d) / start_speed, 3.0, 0.7)
        << "speeds " << start_speed << " and " << speed(*c, *d) << " pixels per second";

    ASSERT_TRUE(press_key(*window, "c"));
    // Awaited: the picture stands still, its border in one place in two screenshots in a row.
    std::optional<Sample> e;
    wait_until(
        [&] {
            const auto before = e;
            e = sample(*window, clock, probe_x);
            return before && e && before->border == e->border;
        },
        kSettleTimeoutMs, kShotPollMs);
    pause_ms(2000);
    const auto f = sample(*window, clock, probe_x);
    ASSERT_TRUE(e && f);
    ASSERT_GT(e->border, 0);
    EXPECT_NEAR(f->border, e->border, 1) << "stopped, yet the picture moved";

    ASSERT_TRUE(press_key(*window, "c"));
    pause_ms(800);  // the border moves well above the middle of the view
    QImage resumed;
    const auto g = sample(*window, clock, probe_x, &resumed);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->border < f->border - 20)
        << "not moving again: border " << f->border << " then " << g->border;

    // Down: in SEQ mode the picture after the one under the middle of the view starts a new
    // strip at the top of the canvas.
    const Rgb order[] = {kRed, kBlue, kGreen, kYellow};
    const QRgb middle = resumed.pixel(probe_x, resumed.height() / 2);
    int under_middle = -1;
    for (int i = 0; i < 4; ++i)
        if (near(middle, order[i])) under_middle = i;
    ASSERT_GE(under_middle, 0) << "no picture under the middle of the view";
    const Rgb expected = order[(under_middle + 1) % 4];
    ASSERT_TRUE(press_key(*window, "Down"));
    const bool shown = wait_for_shot(*window, kSettleTimeoutMs, [&](const QImage& now) {
        return near(now.pixel(probe_x, 20), expected) &&
               near(now.pixel(probe_x, now.height() / 2), expected);
    });
    EXPECT_TRUE(shown) << "picture " << under_middle + 2 << " is not at the top of the view";
    viewer.kill();
}

// The position counter's cell, the panel's row 23, column 3: in SubWin's row (the first pink
// button at start), right of the column of " 4 " (the last one), out to the panel's edge. Column 2
// holds nothing there that changes.
Box counter_cell(const Box& panel, const std::vector<Box>& pink_at_start) {
    const Box& subwin = pink_at_start.front();
    const Box& mode4 = pink_at_start.back();
    return {mode4.right + 1, subwin.top, panel.right, subwin.bottom};
}

QImage pixels_in(const QImage& shot, const Box& box) {
    return shot.copy(QRect(box.left, box.top, box.width(), box.height()));
}

// Down, once the picture it brings shows: the colour at (X, Y), near the top of the view, is
// another than before. The next Down is pressed on the picture this one brought.
bool down_to_the_next_picture(const QString& window, int x, int y) {
    const auto before = screenshot_window(window);
    if (!before || !press_key(window, "Down")) return false;
    const QRgb was = before->pixel(x, y);
    const Rgb old{qRed(was), qGreen(was), qBlue(was)};
    return wait_for_shot(window, kSettleTimeoutMs,
                         [&](const QImage& now) { return !near(now.pixel(x, y), old); });
}

// The canvas paints on screen through a native window of its own, or through the toolkit.
struct Painting {
    const char* name;
    bool toolkit;
};

void PrintTo(const Painting& painting, std::ostream* out) { *out << painting.name; }

class CounterJourney : public ::testing::TestWithParam<Painting> {};

// Beside a canvas that paints on screen, the rebuilt counter was once left unpainted on a stopped
// stream: the old number stayed however often Down was pressed. A number that changes is what is
// judged here, not which one it is.
TEST_P(CounterJourney, FollowsDownOnAStoppedStream) {
    WorkDir work;
    ASSERT_TRUE(work.valid());
    // 4:3 pictures, each taller than the canvas at its width: every Down brings another colour
    // to the top of the view.
    ASSERT_TRUE(save_pictures(
        work, {{kRed, 75}, {kBlue, 75}, {kGreen, 75}, {kYellow, 75}, {kMagenta, 75}, {kCyan, 75}}));
    Viewer viewer;
    if (GetParam().toolkit) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZELVANE_TOOLKIT_PAINTING", "1");
        viewer.set_environment(environment);
    }
    const auto window = start_on_red_picture(viewer, work, "1");
    ASSERT_TRUE(window) << viewer.output().toStdString();
    const auto shot = screenshot_window(*window);
    ASSERT_TRUE(shot);
    const int left = canvas_left(*shot, kRed);
    ASSERT_GE(left, 0) << "no red picture at the top of the window";
    const auto panel = find_panel(*shot, left, kRed, kBelowPanelY);
    ASSERT_TRUE(panel);
    const std::vector<Box> pink = pink_areas(*shot, *panel);
    ASSERT_EQ(pink.size(), 4u) << "pink areas in the panel";
    const Box cell = counter_cell(*panel, pink);
    ASSERT_GT(cell.width(), 10);

    // Stopped once the border between the first two pictures, in view from some two seconds
    // on, stands in one place in two screenshots in a row. The picture, not the stop button's
    // pink, tells: the button is rebuilt like the counter.
    const int probe_x = left + 600;  // right of the panel, left of the sub-window
    constexpr int probe_y = 20;
    const auto border_in_view = [&](const QImage& now) {
        const int border = red_border(now, probe_x);
        return border > 0 && near(now.pixel(probe_x, border), kBlue) ? border : -1;
    };
    ASSERT_TRUE(wait_for_shot(*window, kFirstPictureTimeoutMs, [&](const QImage& now) {
        return border_in_view(now) > 0;
    })) << "the second picture does not come into view";
    ASSERT_TRUE(press_key(*window, "c"));
    std::optional<QImage> stopped;
    int border = -1;
    const bool still = wait_for_shot(*window, kSettleTimeoutMs, [&](const QImage& now) {
        const int before = border;
        border = border_in_view(now);
        stopped = now;
        return border > 0 && border == before;
    });
    ASSERT_TRUE(still && stopped) << "the stream did not stop";

    QImage counter = pixels_in(*stopped, cell);
    for (int pair = 1; pair <= 2; ++pair) {
        ASSERT_TRUE(down_to_the_next_picture(*window, probe_x, probe_y)) << "pair " << pair;
        ASSERT_TRUE(down_to_the_next_picture(*window, probe_x, probe_y)) << "pair " << pair;
        const auto after =
            shot_when(*window, [&](const QImage& now) { return pixels_in(now, cell) != counter; });
        ASSERT_TRUE(after);
        const QImage now = pixels_in(*after, cell);
        if (now == counter) {
            const QString saved =
                QDir::temp().filePath(QString("zelvane-e2e-counter-%1.png").arg(GetParam().name));
            after->save(saved);
            ADD_FAILURE() << "the counter shows the same after Down pair " << pair
                          << "; the screen: " << saved.toStdString();
            break;
        }
        counter = now;
    }
    viewer.kill();
}

INSTANTIATE_TEST_SUITE_P(Paintings, CounterJourney,
                         ::testing::Values(Painting{"Surface", false}, Painting{"Toolkit", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ink of the first label in the panel's top row ("中止" in Japanese): dark pixels as a
// boolean image of their bounding box.
struct Ink {
    Box box;
    std::vector<std::vector<bool>> rows;
};

std::optional<Ink> quit_label_ink(const QImage& shot, const Box& panel) {
    const auto dark = [&](int x, int y) {
        const QRgb p = shot.pixel(x, y);
        return qRed(p) < kTextDarkMax && qGreen(p) < kTextDarkMax && qBlue(p) < kTextDarkMax;
    };
    int text_top = -1;
    for (int y = panel.top; y <= panel.bottom && text_top < 0; ++y)
        for (int x = panel.left; x <= panel.right; ++x)
            if (dark(x, y)) {
                text_top = y;
                break;
            }
    if (text_top < 0) return std::nullopt;
    constexpr int kLineHeight = 16;  // pixels: one line of the default font and no more
    constexpr int kWordGap = 6;      // pixels without ink that end the first label
    Box box{panel.right, text_top, panel.left, text_top};
    int gap = 0;
    bool started = false;
    for (int x = panel.left; x <= panel.right; ++x) {
        bool column_ink = false;
        for (int y = text_top; y < text_top + kLineHeight; ++y)
            if (dark(x, y)) {
                column_ink = true;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        if (column_ink)
            started = true, gap = 0;
        else if (started && ++gap >= kWordGap)
            break;
    }
    Ink ink{box, {}};
    for (int y = box.top; y <= box.bottom; ++y) {
        ink.rows.emplace_back();
        for (int x = box.left; x <= box.right; ++x) ink.rows.back().push_back(dark(x, y));
    }
    return ink;
}

TEST(PanelJourney, JapaneseLabelsAreDrawnInAJapaneseFont) {
    const auto fonts = run_tool(QStringLiteral("fc-list"), {QStringLiteral(":lang=ja")});
    ASSERT_TRUE(fonts && !fonts->trimmed().isEmpty())
        << "no Japanese font installed (tools/install-deps)";

    WorkDir work;
    ASSERT_TRUE(work.valid());
    ASSERT_TRUE(save_pictures(work, {{kRed, 1000}}));
    Viewer viewer;
    const auto window = start_on_red_picture(viewer, work, "0");
    ASSERT_TRUE(window) << viewer.output().toStdString();
    const auto shot = screenshot_window(*window);
    ASSERT_TRUE(shot);
    const int left = canvas_left(*shot, kRed);
    ASSERT_GE(left, 0);
    const auto panel = find_panel(*shot, left, kRed, kBelowPanelY);
    ASSERT_TRUE(panel);
    const auto ink = quit_label_ink(*shot, *panel);
    ASSERT_TRUE(ink) << "no label ink in the panel";

    // Two CJK glyphs are about as high as wide each; a missing glyph is drawn as a hollow box,
    // whose inner rows all carry the same two strokes. 中 and 止 have long horizontal strokes
    // across their middle rows.
    EXPECT_GE(ink->box.height(), 9);
    EXPECT_GE(ink->box.width(), ink->box.height() * 3 / 2) << "two glyphs wide";
    std::vector<int> per_row;
    for (std::size_t y = 2; y + 2 < ink->rows.size(); ++y)
        per_row.push_back(
            static_cast<int>(std::count(ink->rows[y].begin(), ink->rows[y].end(), true)));
    ASSERT_FALSE(per_row.empty());
    const int fewest = *std::min_element(per_row.begin(), per_row.end());
    const int most = *std::max_element(per_row.begin(), per_row.end());
    EXPECT_GE(most, 2 * std::max(fewest, 1) + 2)
        << "the label's inner rows carry the same ink (" << fewest << " to " << most
        << "): boxes, not glyphs";
    viewer.kill();
}

}  // namespace
