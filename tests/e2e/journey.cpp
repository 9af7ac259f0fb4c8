/*
 * Sets up what the journeys start from and judges the screenshots they take. Settings files and
 * solid pictures go into a test's WorkDir first, since the viewer is started in that directory and
 * its window then awaited. Screenshots of that window are polled until a caller's condition holds.
 * The image functions keep no state: the panel is found by what differs from picture and canvas,
 * and the box it yields bounds the search for pink buttons.
 */
#include "journey.h"

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>

namespace e2e {

namespace {
constexpr int kMinPinkArea = 60;  // pixels: a button face, not a stray anti-aliased pixel
constexpr int kBoxProbeHalf = 8;
constexpr double kBoxRedShareMin = 0.6;
constexpr Rgb kWarningRed{255, 0, 0};
constexpr Rgb kCanvasBlack{0, 0, 0};
}  // namespace

bool warning_box_shows(const QImage& shot) {
    return share_near(shot, kBoxProbeX, kBoxProbeY, kBoxProbeHalf, kBoxProbeHalf, kWarningRed,
                      kColourTolerance) >= kBoxRedShareMin;
}

// A position without a folder is ignored. Folder "/p" with position 7 gives "/p", a line break and
// "7", with none at the end. With nothing set, no file is touched and the result is true.
bool write_settings(const WorkDir& work, const Settings& settings) {
    if (settings.read_folder) {
        QByteArray folder_file = settings.read_folder->toUtf8();
        if (settings.position) folder_file += '\n' + QByteArray::number(*settings.position);
        if (!work.write_file(kFolderFile, folder_file)) return false;
    }
    return !settings.eng1jp0 || work.write_file(kLanguageFile, *settings.eng1jp0);
}

bool save_solid_picture(const WorkDir& work, const QString& name, int width, int height,
                        Rgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(colour.r, colour.g, colour.b));
    return image.save(work.file(name));
}

// ADD_FAILURE records the failure but does not end the test, so the caller must still check the
// result before using the window.
std::optional<QString> start_viewer(Viewer& viewer, const WorkDir& work) {
    if (!viewer.start(work.path())) {
        ADD_FAILURE() << "cannot start " << viewer_binary().toStdString();
        return std::nullopt;
    }
    auto window = wait_for_window(kWindowTitle, kWindowTimeoutMs);
    if (!window)
        ADD_FAILURE() << "no window titled \"" << kWindowTitle.toStdString()
                      << "\"; viewer output:\n"
                      << viewer.output().toStdString();
    return window;
}

bool wait_for_shot(const QString& window, int timeout_ms,
                   const std::function<bool(const QImage&)>& accept) {
    return wait_until(
        [&] {
            const auto shot = screenshot_window(window);
            return shot && accept(*shot);
        },
        timeout_ms, kShotPollMs);
}

// Pixels are read without a bounds check: canvas_left must lie in the left half of the shot and
// rows_above within its height. The edges are walked two pixels inside the corner, so odd pixels
// on the outermost row or column do not cut the box short.
std::optional<PixelBox> find_panel(const QImage& shot, int canvas_left, Rgb picture,
                                   int rows_above) {
    const auto on_panel = [&](int x, int y) {
        const QRgb pixel = shot.pixel(x, y);
        return !colour_near(pixel, picture, kColourTolerance) &&
               !colour_near(pixel, kCanvasBlack, kColourTolerance);
    };
    for (int y = 0; y < rows_above; ++y) {
        for (int x = canvas_left; x < canvas_left + shot.width() / 2; ++x) {
            if (!on_panel(x, y)) continue;
            PixelBox box{x, y, x, y};
            while (box.right + 1 < shot.width() && on_panel(box.right + 1, y + 2)) ++box.right;
            while (box.bottom + 1 < shot.height() && on_panel(x + 2, box.bottom + 1)) ++box.bottom;
            return box;
        }
    }
    return std::nullopt;
}

std::vector<PixelBox> pink_areas(const QImage& shot, const PixelBox& box) {
    std::vector<char> seen(static_cast<std::size_t>(box.width() * box.height()), 0);
    // Row by row within the box: with left 10, top 20 and width 5, pixel (12, 21) has index 7.
    const auto index = [&](int x, int y) {
        return static_cast<std::size_t>((y - box.top) * box.width() + x - box.left);
    };
    const auto pink = [&](int x, int y) {
        return colour_near(shot.pixel(x, y), kPanelPink, kPinkTolerance);
    };
    std::vector<PixelBox> areas;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            if (seen[index(x, y)] || !pink(x, y)) continue;
            PixelBox area{x, y, x, y};
            int size = 0;
            std::vector<std::pair<int, int>> todo{{x, y}};
            // Marked when queued, not when taken out, so no pixel is queued twice and size stays a
            // true pixel count.
            seen[index(x, y)] = 1;
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                ++size;
                area = {std::min(area.left, px), std::min(area.top, py), std::max(area.right, px),
                        std::max(area.bottom, py)};
                const std::pair<int, int> next[] = {
                    {px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
                for (const auto& [nx, ny] : next) {
                    if (nx < box.left || nx > box.right || ny < box.top || ny > box.bottom)
                        continue;
                    if (seen[index(nx, ny)] || !pink(nx, ny)) continue;
                    seen[index(nx, ny)] = 1;
                    todo.push_back({nx, ny});
                }
            }
            // Counts pink pixels, not the bounding box: 59 are dropped, 60 kept.
            if (size >= kMinPinkArea) areas.push_back(area);
        }
    }
    // Callers pick buttons by place in this list. Tops are compared exactly, so one pixel of
    // height outranks left to right.
    std::sort(areas.begin(), areas.end(), [](const PixelBox& a, const PixelBox& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return areas;
}

}  // namespace e2e
