// The window and its decoration on the real screen: full screen on the a key, a resize by the
// window manager, the film reel's squares, a help box, and the language switch remembered.
#include "journey.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace e2e;

// The private screen of tests/e2e/run, and the start size on it.
constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
constexpr int kStartWidth = 1248, kStartHeight = 810;
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kCyan{0, 255, 255}, kMagenta{255, 0, 255};
constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kYellow{255, 255, 0};
// No green: the splash box is green.
const Rgb kPictureColours[] = {kRed, kBlue, kCyan, kMagenta};
// Pictures 100 x 40, shown at the canvas width: shorter than the view even in full screen, so
// that their edges against the black around them are always in view and move with the stream.
constexpr int kPictureWidth = 100, kPictureHeight = 40;
constexpr int kProbeX = 700;       // right of the panel, left of the sub-window
constexpr int kPanelSearch = 500;  // the panel lies inside this square at the top left
constexpr int kFirstPictureTimeoutMs =
    5000;                               // from the window's appearance; the splash lasts 1.5 s
constexpr int kSettleTimeoutMs = 5000;  // for a command to show on the screen
constexpr int kExitTimeoutMs = 5000;
constexpr int kMinShift = 3;   // pixels the stream moves between two screenshots, at least
constexpr int kMaxShift = 80;  // and at most (the squares' pitch is 87)

bool near(QRgb pixel, Rgb c) { return colour_near(pixel, c, kColourTolerance); }

bool is_picture(QRgb pixel) {
    for (Rgb c : kPictureColours)
        if (near(pixel, c)) return true;
    return false;
}

std::optional<QString> start_on_pictures(Viewer& viewer, const WorkDir& work, const char* eng1jp0) {
    if (!QDir().mkpath(work.file("pics"))) return std::nullopt;
    int n = 0;
    for (Rgb colour : kPictureColours)
        if (!save_solid_picture(work, QString("pics/%1.png").arg(++n), kPictureWidth,
                                kPictureHeight, colour))
            return std::nullopt;
    if (!write_settings(work, {.read_folder = work.file("pics"), .eng1jp0 = eng1jp0}))
        return std::nullopt;
    auto window = start_viewer(viewer, work);
    if (window)
        wait_for_shot(*window, kFirstPictureTimeoutMs, [](const QImage& shot) {
            for (int y = 0; y < shot.height(); ++y)
                if (is_picture(shot.pixel(kProbeX, y))) return true;
            return false;
        });
    return window;
}

// What a column of the screenshot shows, row by row: 0 black, 1 picture, 2 white, 3 else.
std::vector<int> column(const QImage& shot, int x, int from_y, int to_y) {
    std::vector<int> rows;
    for (int y = from_y; y < to_y && y < shot.height(); ++y) {
        const QRgb p = shot.pixel(x, y);
        rows.push_back(near(p, kBlack) ? 0 : is_picture(p) ? 1 : near(p, kWhite) ? 2 : 3);
    }
    return rows;
}

// How far up the content of column `before` has moved in `after`: the shift s that lines up
// after[y] with before[y + s] best, with the share of rows that then agree.
struct Shift {
    int pixels = 0;
    double agreement = 0;
};

Shift upward_shift(const std::vector<int>& before, const std::vector<int>& after) {
    Shift best;
    for (int s = 0; s <= kMaxShift; ++s) {
        int same = 0, compared = 0;
        for (std::size_t y = 0; y + s < before.size() && y < after.size(); ++y, ++compared)
            same += after[y] == before[y + s];
        const double agreement = compared ? static_cast<double>(same) / compared : 0;
        if (agreement > best.agreement) best = {s, agreement};
    }
    return best;
}

// Two screenshots in a row, the first one taken by ACCEPT, between which the picture column at
// X (rows 0 to TO_Y) moved up plainly and by less than kMaxShift: the stream runs again after
// whatever the journey did. A rebuild holds the view for a while, longer on a busy machine, and
// a screenshot that took too long can't tell the shift; so pairs are taken until one shows it.
// Nothing when none did within TIMEOUT_MS.
struct MovingPair {
    QImage before, after;
    Shift picture;
};
std::optional<MovingPair> moving_pair(const QString& window, int timeout_ms, int x, int to_y,
                                      const std::function<bool(const QImage&)>& accept) {
    QElapsedTimer waited;
    waited.start();
    std::optional<QImage> before;
    while (waited.elapsed() < timeout_ms) {
        std::optional<QImage> shot = screenshot_window(window);
        if (!shot) continue;
        if (before) {
            const Shift moved =
                upward_shift(column(*before, x, 0, to_y), column(*shot, x, 0, to_y));
            if (moved.pixels >= kMinShift && moved.pixels < kMaxShift && moved.agreement > 0.95)
                return MovingPair{*before, *shot, moved};
        }
        before.reset();
        if (accept(*shot)) before = std::move(shot);
    }
    return std::nullopt;
}

// The panel's pink buttons at the start in English: SubWin, SEQ., Eng/Jap and " 4 ". The rows of
// the panel are equally high; Film Reel lies one row above Eng/Jap, Help one below, and FAST
// beside it in the next column.
struct PanelPoints {
    int row = 0;
    int eng_jap_x = 0, eng_jap_y = 0, fast_x = 0;
};

std::optional<PanelPoints> panel_points(const QImage& shot) {
    const std::vector<PixelBox> pink = pink_areas(shot, {0, 0, kPanelSearch, kPanelSearch});
    if (pink.size() != 4) return std::nullopt;
    const PixelBox &subwin = pink[0], &seq = pink[1], &eng_jap = pink[2], &mode4 = pink[3];
    return PanelPoints{seq.top - subwin.top, (eng_jap.left + eng_jap.right) / 2,
                       (eng_jap.top + eng_jap.bottom) / 2, (eng_jap.right + mode4.left) / 2};
}

TEST(WindowJourney, TheAKeyMakesTheWindowCoverTheScreenAndTheStreamGoesOnAtTheNewWidth) {
    WorkDir work;
    ASSERT_TRUE(work.valid());
    Viewer viewer;
    const auto window = start_on_pictures(viewer, work, "1");
    ASSERT_TRUE(window) << viewer.output().toStdString();

    ASSERT_TRUE(press_key(*window, "a"));
    ASSERT_TRUE(wait_for_size(*window, kScreenWidth, kScreenHeight, kSettleTimeoutMs))
        << "not full screen";
    // Beyond the start width the pictures show only once the view is rebuilt at the new size.
    constexpr int far_x = kScreenWidth - 100;
    constexpr int above_subwindow = 700;
    const auto beyond_start_width = [&](const QImage& shot) {
        for (int y = 0; y < above_subwindow; ++y)
            if (is_picture(shot.pixel(far_x, y))) return true;
        return false;
    };
    EXPECT_TRUE(moving_pair(*window, kSettleTimeoutMs, far_x, above_subwindow, beyond_start_width))
        << "no picture moving beyond the start width";

    // And back to the window it was.
    ASSERT_TRUE(press_key(*window, "a"));
    EXPECT_TRUE(wait_for_size(*window, kStartWidth, kStartHeight, kSettleTimeoutMs));
    viewer.kill();
}

TEST(WindowJourney, AResizeByTheWindowManagerRelaysTheView) {
    WorkDir work;
    ASSERT_TRUE(work.valid());
    Viewer viewer;
    const auto window = start_on_pictures(viewer, work, "1");
    ASSERT_TRUE(window) << viewer.output().toStdString();

    // A drag of the corner: many sizes in a row, the last one larger than the start.
    constexpr int last_width = 1700, last_height = 950;
    constexpr int changes = 20;
    for (int i = 0; i < changes; ++i)
        ASSERT_TRUE(resize_window(*window, last_width - 10 * (changes - i),
                                  last_height - 5 * (changes - i)));
    ASSERT_TRUE(resize_window(*window, last_width, last_height));
    QElapsedTimer since_last;
    since_last.start();
    ASSERT_TRUE(wait_for_size(*window, last_width, last_height, kSettleTimeoutMs));
    constexpr int far_x = last_width - 40;
    const bool relaid = wait_for_shot(*window, kSettleTimeoutMs, [&](const QImage& shot) {
        for (int y = 0; y < last_height / 2; ++y)
            if (is_picture(shot.pixel(far_x, y))) return true;
        return false;
    });
    EXPECT_TRUE(relaid) << "no picture at the new right edge";
    // A figure, not a verdict: screenshots take a good part of it.
    std::printf("resize: the picture at the new size %lld ms after the last size change\n",
                static_cast<long long>(since_last.elapsed()));
    const auto shot = screenshot_window(*window);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(panel_points(*shot)) << "the panel with its pink buttons is not back";
    viewer.kill();
}

TEST(WindowJourney, FilmReelRunsWhiteSquaresAtBothSidesAtTheScrollsSpeed) {
    WorkDir work;
    ASSERT_TRUE(work.valid());
    Viewer viewer;
    const auto window = start_on_pictures(viewer, work, "1");
    ASSERT_TRUE(window) << viewer.output().toStdString();
    const auto start = screenshot_window(*window);
    ASSERT_TRUE(start);
    const auto points = panel_points(*start);
    ASSERT_TRUE(points) << "the panel's pink buttons are not where they belong";

    ASSERT_TRUE(click(*window, points->eng_jap_x, points->eng_jap_y - points->row));
    // The side strips: int(1248 x 0.07) = 87 wide, each square half a strip wide in its middle.
    constexpr int strip = 87;
    constexpr int left_x = strip / 2, right_x = kStartWidth - 1 - strip / 2;
    const auto squares_in = [](const QImage& shot, int x) {
        int white = 0;
        for (int y = 0; y < shot.height(); ++y) white += near(shot.pixel(x, y), kWhite);
        return white;
    };
    const auto both_sides = [&](const QImage& shot) {
        return squares_in(shot, left_x) > kStartHeight / 4 &&
               squares_in(shot, right_x) > kStartHeight / 4;
    };
    ASSERT_TRUE(wait_for_shot(*window, kSettleTimeoutMs, both_sides))
        << "no white squares at both sides";
    // The switch rebuilds the canvases and starts the picture afresh: the squares are judged
    // once the stream moves again.
    const std::optional<MovingPair> pair =
        moving_pair(*window, kSettleTimeoutMs, kProbeX, kStartHeight, both_sides);
    ASSERT_TRUE(pair) << "the stream stands";
    const QImage &a = pair->before, &b = pair->after;
    const Shift left =
        upward_shift(column(a, left_x, 0, kStartHeight), column(b, left_x, 0, kStartHeight));
    const Shift right =
        upward_shift(column(a, right_x, 0, kStartHeight), column(b, right_x, 0, kStartHeight));
    const Shift& picture = pair->picture;
    EXPECT_NEAR(left.pixels, picture.pixels, 2) << "squares and picture apart";
    EXPECT_EQ(right.pixels, left.pixels);
    EXPECT_GT(left.agreement, 0.95);
    viewer.kill();
}

TEST(WindowJourney, WithHelpOnHoveringFastShowsAYellowBox) {
    WorkDir work;
    ASSERT_TRUE(work.valid());
    Viewer viewer;
    const auto window = start_on_pictures(viewer, work, "1");
    ASSERT_TRUE(window) << viewer.output().toStdString();
    const auto start = screenshot_window(*window);
    ASSERT_TRUE(start);
    const auto points = panel_points(*start);
    ASSERT_TRUE(points);

    ASSERT_TRUE(click(*window, points->eng_jap_x, points->eng_jap_y + points->row));  // Help
    ASSERT_TRUE(move_pointer(*window, points->fast_x, points->eng_jap_y));
    // The box's top-left corner at (20, 320) of the picture canvas, the window's left edge.
    const auto box_at_corner = [](const QImage& shot) {
        return share_near(shot, 20 + 15, 320 + 10, 10, 5, kYellow, kColourTolerance) > 0.6 &&
               !near(shot.pixel(20 - 3, 320 + 10), kYellow) &&
               !near(shot.pixel(20 + 10, 320 - 3), kYellow);
    };
    EXPECT_TRUE(wait_for_shot(*window, kSettleTimeoutMs, box_at_corner))
        << "no yellow box at (20, 320)";
    ASSERT_TRUE(move_pointer(*window, kProbeX, kStartHeight / 2));
    EXPECT_TRUE(wait_for_shot(*window, kSettleTimeoutMs, [&](const QImage& shot) {
        return !box_at_corner(shot);
    })) << "the box stays when the pointer leaves FAST";
    viewer.kill();
}

TEST(WindowJourney, EngJapRelabelsThePanelInJapaneseAndTheNextStartIsJapanese) {
    WorkDir work;
    ASSERT_TRUE(work.valid());
    {
        Viewer viewer;
        const auto window = start_on_pictures(viewer, work, "1");
        ASSERT_TRUE(window) << viewer.output().toStdString();
        const auto start = screenshot_window(*window);
        ASSERT_TRUE(start);
        const auto points = panel_points(*start);
        ASSERT_TRUE(points);
        ASSERT_TRUE(click(*window, points->eng_jap_x, points->eng_jap_y));
        // "日/英" is not pink: three pink buttons are left, and the labels change.
        const PixelBox panel{0, 0, kPanelSearch, kPanelSearch};
        std::optional<QImage> relabelled;
        EXPECT_TRUE(wait_for_shot(*window, kSettleTimeoutMs, [&](const QImage& shot) {
            relabelled = shot;
            return pink_areas(shot, panel).size() == 3;
        })) << "Eng/Jap still pink";
        EXPECT_NE(relabelled->copy(0, 0, kPanelSearch, kPanelSearch),
                  start->copy(0, 0, kPanelSearch, kPanelSearch));
        EXPECT_EQ(read_bytes(work.file(kLanguageFile)), QByteArray("0"));
        ASSERT_TRUE(press_key(*window, "Escape"));
        EXPECT_EQ(viewer.wait_for_exit(kExitTimeoutMs), 0);
    }
    Viewer again;
    const auto window = start_viewer(again, work);
    ASSERT_TRUE(window) << again.output().toStdString();
    EXPECT_TRUE(wait_for_shot(*window, kFirstPictureTimeoutMs, [](const QImage& shot) {
        const auto pink = pink_areas(shot, {0, 0, kPanelSearch, kPanelSearch});
        return pink.size() == 3;
    })) << "the next start is not in Japanese";
    again.kill();
}

}  // namespace
