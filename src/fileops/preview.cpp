/*
 * Scales the written picture down and places it as a label above the canvas centre. Sizes are
 * chosen in logical pixels, while the image is made in screen pixels to stay sharp.
 */
#include "fileops/preview.h"

#include <QLabel>
#include <QPixmap>
#include <algorithm>

#include "core/click_box.h"
#include "core/constants.h"
#include "core/screen_pixels.h"
#include "core/viewer.h"

namespace {

constexpr const char* border_colour = "pink";
constexpr double above_centre_pixels = 60;  // logical: the preview's bottom edge over the centre

}  // namespace

// 3000 x 2000 gives 150 x 100. 1000 x 2000 would be 300 high, so it becomes 100 x 200. For 10000 x
// 10 the height 0.15 is cut to 0 and raised to 1. The width is a divisor and must not be 0.
QSize preview_size(int width, int height) {
    int x = preview_width;
    int y = static_cast<int>(static_cast<double>(preview_width) / width * height);
    if (y > preview_max_height) {
        y = preview_max_height;
        x = static_cast<int>(static_cast<double>(preview_max_height) / height * width);
    }
    return {std::max(x, 1), std::max(y, 1)};
}

void show_preview(Viewer& v, const imaging::Picture& written) {
    // Laid out in logical pixels like the box around it, drawn in the screen's own pixels.
    const QSize size = preview_size(written.width(), written.height());
    const std::optional<imaging::Picture> small =
        written.resized(std::max(1, screen_pixels(size.width(), v.screen_ratio)),
                        std::max(1, screen_pixels(size.height(), v.screen_ratio)));
    if (!small) return;
    std::optional<QImage> image = small->to_qimage();
    if (!image) return;
    // Without this the label would grow with the ratio: at 2, an image 300 pixels wide has to take
    // up 150 logical ones.
    image->setDevicePixelRatio(v.screen_ratio);
    auto* label = new QLabel;
    label->setPixmap(QPixmap::fromImage(*image));
    label->setMargin(preview_border);
    label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; }")
                             .arg(QColor(QString::fromUtf8(border_colour)).name()));
    // The canvas size is in screen pixels, so the logical offset is scaled to match.
    place_box(v, label, v.canvas_width / 2.0,
              v.canvas_height / 2.0 - above_centre_pixels * v.screen_ratio, platform::Anchor::south,
              QString::fromUtf8(saved_preview_tag));
}
