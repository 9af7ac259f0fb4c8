// Painting, the mouse bindings of items, and keeping window items at their anchor points.
#include "platform/canvas.h"

#include "platform/canvas_item.h"
#include "platform/x11_surface.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace platform {

QPaintEngine* Canvas::paintEngine() const {
    return presents_natively_ ? nullptr : QWidget::paintEngine();
}

void Canvas::paintEvent(QPaintEvent* event) {
    if (presents_natively_) {
        present(event->region());
        return;
    }
    QPainter painter(this);
    if (screen_ratio() != 1.0) {
        // Canvas pixels are the screen's: undo the toolkit's scale, and put the canvas's origin
        // on a whole screen pixel (a canvas beside a side canvas may start between two).
        const QTransform device = painter.deviceTransform();
        const double r = device.m11();
        const double dx = std::round(device.dx()) - device.dx();
        const double dy = std::round(device.dy()) - device.dy();
        painter.setWorldTransform(QTransform(1 / r, 0, 0, 1 / device.m22(), dx / r, dy / r));
    }
    // An area that a window item's widget leaves exposed is not one rectangle. Painted one
    // rectangle at a time, each part is a plain copy; through a clip of many rectangles the
    // toolkit blends span by span and hands large areas to its worker threads.
    for (const QRect& logical : event->region()) {
        const QRect exposed = to_canvas(logical);
        painter.setClipRect(exposed);
        paint_exposed(painter, exposed);
    }
}

void Canvas::present(const QRegion& logical) {
    X11Surface* const native = surface();
    if (!native) return;
    QRegion area;
    for (const QRect& part : logical) area += to_canvas(part);
    // Painted in bands of rows through one buffer the canvas keeps, each band put as it stands: a
    // repaint of the whole window (a new strip, a resize) then touches no fresh memory, which on a
    // large window cost more than the painting itself, and holds no window-sized image.
    for (const QRect& part : area) {
        const qsizetype row_bytes = static_cast<qsizetype>(part.width()) * bytes_per_pixel;
        const int band_rows = static_cast<int>(std::clamp<qsizetype>(
            present_buffer_bytes / row_bytes, 1, static_cast<qsizetype>(part.height())));
        if (static_cast<qsizetype>(present_buffer_.size()) < row_bytes * band_rows)
            present_buffer_.resize(static_cast<std::size_t>(row_bytes * band_rows));
        for (int top = part.top(); top <= part.bottom(); top += band_rows) {
            const QRect band(part.left(), top, part.width(),
                             std::min(band_rows, part.bottom() + 1 - top));
            QImage frame(present_buffer_.data(), band.width(), band.height(), row_bytes,
                         QImage::Format_RGB32);
            QPainter painter(&frame);
            painter.translate(-band.topLeft());
            painter.setClipRect(band);
            paint_exposed(painter, band);
            painter.end();
            native->put(frame, band.topLeft());
        }
    }
    unpainted_ -= area;
    native->flush();
}

void Canvas::paint_exposed(QPainter& painter, const QRect& exposed) {
    // The background goes only where no opaque image will cover it: a picture filling the view
    // is then its own pixels once, not a fill painted over.
    QRegion background(exposed);
    if (paints_pixel_for_pixel(painter)) {
        for (const auto& item : items_)
            if (item->drawn()) background -= item->opaque_area();
    }
    for (const QRect& part : background) painter.fillRect(part, background_);
    for (const auto& item : items_) {
        if (item->drawn() && item->paint_bounds().intersects(exposed))
            item->paint(painter, exposed, view_rect());
    }
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    // A press that a window item's widget passed on is still that widget's, not the canvas's.
    if (event->button() != Qt::LeftButton || childAt(event->position().toPoint())) return;
    grabbed_ = 0;
    const QPointF at = event->position() * screen_ratio();
    const Item* hit = find(item_at(at));
    if (!hit || !hit->bindings) return;
    grabbed_ = hit->id;
    // The handler may remove the item, and its bindings with it.
    const auto press = hit->bindings->press;
    if (press) press(at);
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const Item* held = find(grabbed_);
    if (!held || !held->bindings) return;
    const auto drag = held->bindings->drag;
    if (drag) drag(event->position() * screen_ratio());
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const Item* held = find(grabbed_);
    grabbed_ = 0;
    if (!held || !held->bindings) return;
    const auto release = held->bindings->release;
    if (release) release(event->position() * screen_ratio());
}

bool Canvas::event(QEvent* event) {
    // A child outside any layout reports a changed size hint to its parent, this canvas.
    if (event->type() == QEvent::LayoutRequest) fit_windows();
    // The surface is made with the window, before the window is shown: it hears from the server
    // whether anything hides the window only when that changes, and showing is the first change.
    if (event->type() == QEvent::WinIdChange) surface();
    return QWidget::event(event);
}

bool Canvas::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        for (const auto& item : items_) {
            if (item->widget != watched) continue;
            place_window(*item);
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace platform
