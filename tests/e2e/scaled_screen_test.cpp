// The viewer on a large screen (3840 x 2160, QT_SCALE_FACTOR 2, 1.5 and 1): a picture at its own
// size puts each of its pixels on one screen pixel, and after a steady scroll still shows each
// row where it belongs (also when another window covered part of it meanwhile), a crop dragged
// on the thumbnail cuts the quadrant under it, and the panel's buttons take their clicks. Every
// figure here is in screen pixels, as xdotool and the screenshots count them.
#include "journey.h"

#include <QDir>
#include <QImage>
#include <QProcessEnvironment>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace e2e;

constexpr int kPictureTimeoutMs = 8000;  // from the window's appearance to the awaited picture
constexpr int kScrollRunsMs = 3000;      // of steady scroll: some 180 frames
constexpr int kCoveredMs = 1500;         // of steady scroll beneath another window
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 160, 0}, kYellow{255, 255, 0}, kMagenta{255, 0, 255},
    kBlue{0, 0, 255}, kBlack{0, 0, 0}, kWhite{255, 255, 255};

bool near(QRgb pixel, Rgb c, int tolerance = kColourTolerance) {
    return colour_near(pixel, c, tolerance);
}

// Input, screenshots and the viewer on the large screen that tests/e2e/run starts, the viewer
// scaled by `scale`; the main screen again afterwards.
class ScaledScreen {
public:
    explicit ScaledScreen(const char* scale) : main_(qgetenv("DISPLAY")), scale_(scale) {
        large_ = qgetenv("ZELVANE_E2E_LARGE_DISPLAY");
        if (!large_.isEmpty()) qputenv("DISPLAY", large_);
    }
    ~ScaledScreen() { qputenv("DISPLAY", main_); }
    bool available() const { return !large_.isEmpty(); }
    double scale() const { return QByteArray(scale_).toDouble(); }
    std::optional<QString> start(Viewer& viewer, const WorkDir& work) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_SCALE_FACTOR", QString::fromLatin1(scale_));
        viewer.set_environment(environment);
        if (!write_settings(work, {.read_folder = work.file("pics"), .position = 999}))
            return std::nullopt;
        return start_viewer(viewer, work);
    }

private:
    QByteArray main_, large_;
    const char* scale_;
};

bool save_picture(const WorkDir& work, int w, int h, const std::function<Rgb(int, int)>& paint) {
    if (!QDir().mkpath(work.file("pics"))) return false;
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = paint(x, y);
            image.setPixel(x, y, qRgb(c.r, c.g, c.b));
        }
    return image.save(work.file("pics/1.png"));
}

PixelBox box_of(const QImage& shot, Rgb colour, const PixelBox& within,
                int tolerance = kColourTolerance) {
    return colour_box(shot, colour, within, tolerance);
}

// The sub-window's blue frame, in the bottom-right part of the window.
PixelBox subwin_frame(const QImage& shot) {
    return box_of(shot, kBlue,
                  {shot.width() / 2, shot.height() / 3, shot.width() - 1, shot.height() - 1});
}

// Keys reach the viewer once the splash has gone and the stream runs, the sub-window with it;
// then size mode 2 shows the picture at its own size.
void own_size_once_the_stream_runs(const QString& window) {
    ASSERT_TRUE(wait_for_shot(window, kPictureTimeoutMs, [](const QImage& now) {
        return subwin_frame(now).width() > 100;
    })) << "no stream";
    ASSERT_TRUE(press_key(window, "2"));
}

void save_for_failure(const QImage& shot, const QString& name) {
    shot.save(QDir::temp().filePath(QString("zelvane-e2e-%1.png").arg(name)));
}

// Of the neighbouring pixels in `box` (each right and below), the share that differ.
double differing_neighbours(const QImage& shot, const PixelBox& box) {
    long pairs = 0, differ = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const QRgb p = shot.pixel(x, y);
            differ += (p != shot.pixel(x + 1, y)) + (p != shot.pixel(x, y + 1));
            pairs += 2;
        }
    return pairs ? static_cast<double>(differ) / pairs : 0;
}

class ScaledScreenJourney : public ::testing::TestWithParam<const char*> {};

TEST_P(ScaledScreenJourney, APictureAtItsOwnSizeKeepsItsOnePixelCheckerboard) {
    ScaledScreen screen(GetParam());
    ASSERT_TRUE(screen.available()) << "tests/e2e/run starts the large screen";
    WorkDir work;
    ASSERT_TRUE(work.valid());
    // Tall, so that it fills the view's height for many seconds of scrolling.
    ASSERT_TRUE(
        save_picture(work, 600, 4000, [](int x, int y) { return (x + y) % 2 ? kWhite : kBlack; }));
    Viewer viewer;
    const auto window = screen.start(viewer, work);
    ASSERT_TRUE(window) << viewer.output().toStdString();
    own_size_once_the_stream_runs(*window);
    if (HasFatalFailure()) return;

    // At its own size the checkerboard is 600 screen pixels wide, far narrower than the canvas.
    std::optional<QImage> last;
    PixelBox board;
    const bool shown = wait_for_shot(*window, kPictureTimeoutMs, [&](const QImage& shot) {
        last = shot;
        // Rows below the panel and above the sub-window.
        const int top = shot.height() * 2 / 5;
        board = box_of(shot, kWhite, {0, top, shot.width() - 1, top + 40}, 0);
        return board.width() >= 590 && board.width() <= 602;
    });
    ASSERT_TRUE(last);
    if (!shown) save_for_failure(*last, QString("checker-%1").arg(GetParam()));
    ASSERT_TRUE(shown) << "white of the picture spans " << board.width() << " screen pixels";
    const PixelBox inside{board.left + 4, board.top, board.right - 4, board.bottom};
    const double share = differing_neighbours(*last, inside);
    EXPECT_GT(share, 0.99) << "neighbouring screen pixels that differ";
    if (HasFailure()) save_for_failure(*last, QString("checker-%1").arg(GetParam()));
    viewer.kill();
}

TEST_P(ScaledScreenJourney, DragOnTheThumbnailCropsToTheTopLeftQuadrant) {
    ScaledScreen screen(GetParam());
    ASSERT_TRUE(screen.available()) << "tests/e2e/run starts the large screen";
    WorkDir work;
    ASSERT_TRUE(work.valid());
    constexpr int w = 1200, h = 800;
    ASSERT_TRUE(save_picture(work, w, h, [](int x, int y) {
        if (y < h / 2) return x < w / 2 ? kRed : kGreen;
        return x < w / 2 ? kMagenta : kYellow;
    }));
    Viewer viewer;
    const auto window = screen.start(viewer, work);
    ASSERT_TRUE(window) << viewer.output().toStdString();
    std::optional<QImage> shot;
    PixelBox frame;
    ASSERT_TRUE(wait_for_shot(*window, kPictureTimeoutMs, [&](const QImage& now) {
        shot = now;
        frame = subwin_frame(now);
        return frame.width() > 100;
    })) << "no sub-window";
    // The drag counts only while the picture scrolls, which starts after the sub-window shows:
    // the drag waits until a column left of the sub-window has moved.
    const auto left_column = [](const QImage& now) {
        std::vector<QRgb> column(static_cast<std::size_t>(now.height()));
        for (int y = 0; y < now.height(); ++y)
            column[static_cast<std::size_t>(y)] = now.pixel(now.width() / 10, y);
        return column;
    };
    const std::vector<QRgb> shown_first = left_column(*shot);
    ASSERT_TRUE(wait_for_shot(*window, kPictureTimeoutMs, [&](const QImage& now) {
        return left_column(now) != shown_first;
    })) << "the picture doesn't scroll";
    // A third of the canvas's screen pixels wide.
    EXPECT_NEAR(frame.width(), shot->width() / 3.0, 4 * screen.scale());
    const int fw = frame.width(), fh = frame.height();
    ASSERT_TRUE(drag(*window, frame.left + 10, frame.top + 10, frame.left + fw * 2 / 5,
                     frame.top + fh * 2 / 5));

    // The stream starts again with the top-left quadrant alone: red, never another quadrant.
    const auto only_red = [&](const QImage& now) {
        int red = 0, other = 0;
        const int probe_x = now.width() * 55 / 100, probe_y = now.height() * 7 / 10;
        const PixelBox f = subwin_frame(now);
        const auto probe = [&](int x, int y) {
            if (x >= f.left && x <= f.right && y >= f.top && y <= f.bottom) return;
            const QRgb p = now.pixel(x, y);
            if (near(p, kRed))
                ++red;
            else if (!near(p, kBlack))
                ++other;
        };
        for (int y = 0; y < now.height(); ++y) probe(probe_x, y);
        for (int x = 0; x < now.width(); ++x) probe(x, probe_y);
        return red > now.height() / 2 && other == 0;
    };
    const bool cropped = wait_for_shot(*window, kPictureTimeoutMs, [&](const QImage& now) {
        shot = now;
        return only_red(now);
    });
    if (!cropped) save_for_failure(*shot, QString("crop-%1").arg(GetParam()));
    EXPECT_TRUE(cropped) << "the top-left quadrant alone fills the view";
    viewer.kill();
}

// Each pixel of the tall picture below names its own row and column: red and green its row,
// blue its column, never black, so a screenshot shows which picture pixel lies on each screen
// pixel.
constexpr int kCodedWidth = 600, kCodedHeight = 4000;
constexpr int kCodedGreenBase = 64, kCodedGreenStep = 8;
Rgb coded_colour(int x, int y) {
    return {y & 0xff, kCodedGreenBase + (y >> 8) * kCodedGreenStep, x & 0xff};
}
std::optional<int> coded_row(QRgb pixel) {
    const int g = qGreen(pixel) - kCodedGreenBase;
    if (g < 0 || g % kCodedGreenStep != 0) return std::nullopt;
    return qRed(pixel) + 256 * (g / kCodedGreenStep);
}

// Of the columns of the picture in `shot`, the screen rows (from the window's top) whose pixels
// are not the picture's next row, each to each, as the stream shows it joined to itself.
struct CodedCheck {
    PixelBox picture;
    int wrong_rows = 0;
    int first_wrong = -1;
};
// A picture `width` pixels wide; the pixels in `skipped` (what lies over it) are not judged.
CodedCheck check_coded(const QImage& shot, int width = kCodedWidth,
                       const std::vector<PixelBox>& skipped = {}) {
    CodedCheck check;
    // A row below the panel and above the sub-window, which shows the picture small.
    const int probe_y = shot.height() * 2 / 5;
    int left = 0;
    while (left < shot.width() && !coded_row(shot.pixel(left, probe_y))) ++left;
    int right = left;
    while (right + 1 < shot.width() && coded_row(shot.pixel(right + 1, probe_y))) ++right;
    if (left == shot.width()) left = -1;
    check.picture = {left, 0, right, shot.height() - 1};
    if (left < 0 || check.picture.width() != width) return check;
    const std::optional<int> origin = coded_row(shot.pixel(left, probe_y));
    for (int y = 0; y < shot.height(); ++y) {
        const int row = ((*origin + y - probe_y) % kCodedHeight + kCodedHeight) % kCodedHeight;
        for (int x = left; x <= right; ++x) {
            if (std::any_of(skipped.begin(), skipped.end(),
                            [&](const PixelBox& box) { return box.contains(x, y); }))
                continue;
            const Rgb c = coded_colour(x - left, row);
            if (shot.pixel(x, y) == qRgb(c.r, c.g, c.b)) continue;
            if (check.first_wrong < 0) check.first_wrong = y;
            ++check.wrong_rows;
            break;
        }
    }
    return check;
}

// Waits until every screen pixel of the coded picture's `width` columns, outside the boxes that
// `skipped` gives for a shot, is the picture pixel that belongs there, and says where it isn't;
// the last shot is saved as `failure_name` when it never is. `when` names the look in messages.
void expect_coded_rows_in_place(
    const QString& window, int width, const QString& failure_name,
    const std::function<std::vector<PixelBox>(const QImage&)>& skipped = {},
    const std::string& when = {}) {
    const std::string said = when.empty() ? std::string() : when + ": ";
    std::optional<QImage> last;
    CodedCheck check;
    const bool right = wait_for_shot(window, kPictureTimeoutMs, [&](const QImage& shot) {
        last = shot;
        check = check_coded(shot, width, skipped ? skipped(shot) : std::vector<PixelBox>{});
        return check.picture.width() == width && check.wrong_rows == 0;
    });
    ASSERT_TRUE(last);
    if (!right) save_for_failure(*last, failure_name);
    EXPECT_EQ(check.picture.width(), width)
        << said << "picture columns from " << check.picture.left;
    EXPECT_EQ(check.wrong_rows, 0)
        << said << "screen rows not the picture's, the first at " << check.first_wrong;
}

// After many frames of steady scroll at its own size, every screen pixel of the picture's
// columns is the picture pixel it should be: no row stale from an earlier frame, none torn.
TEST_P(ScaledScreenJourney, AScrolledPictureShowsEveryRowWhereItBelongs) {
    ScaledScreen screen(GetParam());
    ASSERT_TRUE(screen.available()) << "tests/e2e/run starts the large screen";
    WorkDir work;
    ASSERT_TRUE(work.valid());
    ASSERT_TRUE(save_picture(work, kCodedWidth, kCodedHeight, coded_colour));
    Viewer viewer;
    const auto window = screen.start(viewer, work);
    ASSERT_TRUE(window) << viewer.output().toStdString();
    own_size_once_the_stream_runs(*window);
    if (HasFatalFailure()) return;
    pause_ms(kScrollRunsMs);
    // A screenshot of a running scroll may fall between a frame's move and its new rows.
    ASSERT_TRUE(press_key(*window, "c"));
    expect_coded_rows_in_place(*window, kCodedWidth, QString("rows-%1").arg(GetParam()));
    viewer.kill();
}

// The box around the pixels in `within` that no picture pixel could be: where a widget lies.
PixelBox uncoded_box(const QImage& shot, const PixelBox& within) {
    PixelBox box{within.right, within.bottom, within.left, within.top};
    for (int y = within.top; y <= within.bottom; ++y)
        for (int x = within.left; x <= within.right; ++x) {
            if (coded_row(shot.pixel(x, y))) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                   std::max(box.bottom, y)};
        }
    return box;
}

// A picture as wide as the canvas scrolls beneath the panel and the sub-window, which have
// windows of their own: beside and below them every screen pixel is the picture pixel that
// belongs there, none taken from beneath them.
TEST_P(ScaledScreenJourney, APictureScrolledBeneathThePanelShowsEveryRowWhereItBelongs) {
    ScaledScreen screen(GetParam());
    ASSERT_TRUE(screen.available()) << "tests/e2e/run starts the large screen";
    WorkDir work;
    ASSERT_TRUE(work.valid());
    Viewer viewer;
    // The canvas of the start size (65 % of the screen's width), and a picture as wide.
    const std::optional<QImage> root = screenshot_root();
    ASSERT_TRUE(root);
    const int width = root->width() * 65 / 100;
    ASSERT_TRUE(save_picture(work, width, kCodedHeight, coded_colour));
    const auto window = screen.start(viewer, work);
    ASSERT_TRUE(window) << viewer.output().toStdString();
    own_size_once_the_stream_runs(*window);
    if (HasFatalFailure()) return;
    pause_ms(kScrollRunsMs);
    ASSERT_TRUE(press_key(*window, "c"));
    // The panel in the top-left part, the sub-window in the bottom-right one.
    const auto widgets = [](const QImage& shot) {
        const int w = shot.width(), h = shot.height();
        return std::vector<PixelBox>{uncoded_box(shot, {0, 0, w / 2, h / 3}),
                                     uncoded_box(shot, {w / 2, h / 3, w - 1, h - 1})};
    };
    expect_coded_rows_in_place(*window, width, QString("beneath-panel-%1").arg(GetParam()),
                               widgets);
    viewer.kill();
}

// A window of another client lying over part of the viewer's window while it lives: an
// override-redirect window, so that the window manager neither moves nor decorates it.
class CoveringWindow {
public:
    // `at` and the size in screen pixels of the client area of `window`.
    CoveringWindow(const QString& window, int x, int y, int width, int height) {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
            xcb_translate_coordinates_reply(
                connection_,
                xcb_translate_coordinates(connection_, window.toUInt(), screen->root, 0, 0),
                nullptr),
            &std::free);
        if (!origin) return;
        cover_ = xcb_generate_id(connection_);
        const std::uint32_t values[] = {screen->white_pixel, 1};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, cover_, screen->root,
                          static_cast<std::int16_t>(origin->dst_x + x),
                          static_cast<std::int16_t>(origin->dst_y + y),
                          static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection_, cover_);
        shown_ = sync();
    }
    ~CoveringWindow() { xcb_disconnect(connection_); }
    CoveringWindow(const CoveringWindow&) = delete;
    CoveringWindow& operator=(const CoveringWindow&) = delete;
    bool shown() const { return shown_; }
    // Gone from the screen once this returns true.
    bool remove() {
        xcb_destroy_window(connection_, cover_);
        shown_ = false;
        return sync();
    }

private:
    bool sync() {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> answer(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr),
            &std::free);
        return answer != nullptr;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t cover_ = 0;
    bool shown_ = false;
};

// Another window lies over part of the picture while it scrolls, and goes. While it lies there,
// every screen pixel of the picture's columns outside it, and once it has gone every one, is the
// picture pixel that belongs there: moves of the window's pixels beneath the other window could
// not take what it hid, and a move just after it went may take what it left on the screen.
TEST(CoveredCanvasJourney, RowsScrolledBeneathAnotherWindowEndWhereTheyBelong) {
    ScaledScreen screen("1");
    ASSERT_TRUE(screen.available()) << "tests/e2e/run starts the large screen";
    WorkDir work;
    ASSERT_TRUE(work.valid());
    ASSERT_TRUE(save_picture(work, kCodedWidth, kCodedHeight, coded_colour));
    Viewer viewer;
    const auto window = screen.start(viewer, work);
    ASSERT_TRUE(window) << viewer.output().toStdString();
    own_size_once_the_stream_runs(*window);
    if (HasFatalFailure()) return;
    std::optional<QImage> last;
    CodedCheck check;
    const bool found = wait_for_shot(*window, kPictureTimeoutMs, [&](const QImage& shot) {
        last = shot;
        check = check_coded(shot);
        return check.picture.width() == kCodedWidth;
    });
    ASSERT_TRUE(found) << "picture columns from " << check.picture.left;

    // Over the middle of the picture's columns, below the row the check finds the picture by
    // and above the sub-window's bottom.
    const int cover_left = check.picture.left + kCodedWidth / 4;
    const int cover_top = last->height() / 2, cover_height = last->height() / 4;
    const int cover_width = kCodedWidth / 2;
    CoveringWindow cover(*window, cover_left, cover_top, cover_width, cover_height);
    // Answered by the server once mapped; a shot of the viewer's window can't show it (what
    // another window hides of it reads back black).
    ASSERT_TRUE(cover.shown());
    pause_ms(kCoveredMs);
    // A screenshot of a running scroll may fall between a frame's move and its new rows.
    ASSERT_TRUE(press_key(*window, "c"));
    const PixelBox covered{cover_left, cover_top, cover_left + cover_width - 1,
                           cover_top + cover_height - 1};
    expect_coded_rows_in_place(
        *window, kCodedWidth, "covered-covered",
        [&](const QImage&) { return std::vector<PixelBox>{covered}; }, "covered");
    if (HasFailure()) return;

    ASSERT_TRUE(press_key(*window, "c"));
    pause_ms(kCoveredMs);
    ASSERT_TRUE(cover.remove());
    // Stopped at once, while what a move took from where the other window lay still shows.
    ASSERT_TRUE(press_key(*window, "c"));
    expect_coded_rows_in_place(*window, kCodedWidth, "covered-uncovered", {}, "uncovered");
    viewer.kill();
}

// The panel at its logical place, and its buttons: SEQ. (pink while on) clicked off and on again.
TEST_P(ScaledScreenJourney, PanelButtonsTakeTheirClicks) {
    ScaledScreen screen(GetParam());
    ASSERT_TRUE(screen.available()) << "tests/e2e/run starts the large screen";
    WorkDir work;
    ASSERT_TRUE(work.valid());
    ASSERT_TRUE(save_picture(work, 100, 1000, [](int, int) { return kRed; }));
    Viewer viewer;
    const auto window = screen.start(viewer, work);
    ASSERT_TRUE(window) << viewer.output().toStdString();
    std::optional<QImage> shot;
    // Pink buttons: at a large scale the counter of a letter on a pink button is an area too.
    const auto pink_buttons = [&](const QImage& now) {
        std::vector<PixelBox> buttons;
        for (const PixelBox& area : pink_areas(now, {0, 0, now.width() / 2, now.height() / 2}))
            if (area.width() >= 20 * screen.scale()) buttons.push_back(area);
        return buttons;
    };
    const auto pink_count = [&](const QImage& now) { return pink_buttons(now).size(); };
    // SubWin, SEQ., Eng/Jap and " 4 " are pink at the start, and the picture shows beside them
    // (the panel may reach the screen a frame before the picture does).
    const auto picture_beside_panel = [&](const QImage& now) {
        const std::vector<PixelBox> buttons = pink_buttons(now);
        return buttons.size() == 4u && near(now.pixel(0, buttons[1].top), kRed);
    };
    const bool started = wait_for_shot(*window, kPictureTimeoutMs, [&](const QImage& now) {
        shot = now;
        return picture_beside_panel(now);
    });
    if (!started) save_for_failure(*shot, QString("panel-%1").arg(GetParam()));
    ASSERT_TRUE(started) << pink_count(*shot) << " pink buttons, the picture beside them: "
                         << picture_beside_panel(*shot);
    const PixelBox seq = pink_buttons(*shot)[1];
    // The panel lies 10 logical pixels in from the canvas's corner.
    int panel_left = 0;
    while (panel_left < 100 && near(shot->pixel(panel_left, seq.top), kRed)) ++panel_left;
    EXPECT_NEAR(panel_left, std::lround(10 * screen.scale()), 1) << "red left of the panel";

    const int x = (seq.left + seq.right) / 2, y = (seq.top + seq.bottom) / 2;
    ASSERT_TRUE(click(*window, x, y));
    EXPECT_TRUE(wait_for_shot(*window, kPictureTimeoutMs, [&](const QImage& now) {
        shot = now;
        return pink_count(now) == 3u;
    })) << "SEQ. is still pink after its click";
    ASSERT_TRUE(click(*window, x + 1, y + 1));
    EXPECT_TRUE(wait_for_shot(*window, kPictureTimeoutMs, [&](const QImage& now) {
        shot = now;
        return pink_count(now) == 4u;
    })) << "SEQ. is not pink again after the second click";
    if (HasFailure()) save_for_failure(*shot, QString("panel-%1").arg(GetParam()));
    viewer.kill();
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledScreenJourney, ::testing::Values("2", "1.5", "1"),
                         [](const auto& info) {
                             const std::string scale = info.param;
                             return scale == "2" ? "Two" : scale == "1.5" ? "OneAndAHalf" : "One";
                         });

}  // namespace
