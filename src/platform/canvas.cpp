#include "platform/canvas.h"

#include "platform/canvas_item.h"
#include "platform/x11_surface.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Whether the widget paints every pixel of its rectangle with opaque colour, so that nothing
// beneath it shows.
bool covers_opaquely(const QWidget& widget) {
    if (!widget.mask().isEmpty() || widget.testAttribute(Qt::WA_TranslucentBackground))
        return false;
    return widget.testAttribute(Qt::WA_OpaquePaintEvent) ||
           (widget.autoFillBackground() &&
            widget.palette().brush(widget.backgroundRole()).isOpaque());
}

template <class Items>
auto position_of(Items& items, ItemId id) {
    return std::find_if(items.begin(), items.end(),
                        [id](const auto& candidate) { return candidate->id == id; });
}
}  // namespace

Canvas::Canvas(QWidget* parent, int width, int height, QColor background, CanvasUnits units)
    : QWidget(parent), requested_(width, height), background_(background), units_(units) {
    // paintEvent covers every exposed pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (units_ == CanvasUnits::screen_pixels && X11Surface::available()) {
        // The window of its own stays the canvas's alone: the widgets around it keep theirs.
        presents_natively_ = true;
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
    }
}

Canvas::~Canvas() {
    // The widgets are Qt children and go with the canvas; they must not call back into it.
    for (const auto& item : items_)
        if (item->widget) item->widget->removeEventFilter(this);
}

ItemId Canvas::create_image(double x, double y, Drawable image, const QStringList& tags) {
    auto item = std::make_unique<Item>();
    item->id = next_id_++;
    item->kind = ItemKind::image;
    item->coords = {x, y};
    item->tags = tags;
    item->image = std::move(image);
    repaint_area(item->paint_bounds());
    items_.push_back(std::move(item));
    return items_.back()->id;
}

ItemId Canvas::create_composed_image(double x, double y, QSize size, std::vector<ImagePart> parts,
                                     QColor fill, const QStringList& tags) {
    auto item = std::make_unique<Item>();
    item->id = next_id_++;
    item->kind = ItemKind::image;
    item->coords = {x, y};
    item->tags = tags;
    item->composed = true;
    item->composed_size = size;
    // A strip that goes on from the one on the canvas (a join) holds some of its pictures:
    // their rows already converted come along, so the strip's first paint converts only the
    // picture that is new, not every row of the view.
    for (ImagePart& part : parts) {
        if (!part.image && !part.band_source) continue;
        std::unique_ptr<ImageBands> bands = part.image ? take_bands_of(*part.image) : nullptr;
        item->parts.push_back({std::move(part), std::move(bands)});
    }
    item->fill = fill;
    repaint_area(item->paint_bounds());
    items_.push_back(std::move(item));
    return items_.back()->id;
}

ItemId Canvas::create_banded_image(double x, double y, BandSourcePtr source,
                                   const QStringList& tags) {
    const ItemId id = create_image(x, y, nullptr, tags);
    Item& item = *items_.back();
    item.band_source = std::move(source);
    repaint_area(item.paint_bounds());
    return id;
}

ItemId Canvas::create_rectangle(double x0, double y0, double x1, double y1, QColor outline,
                                int outline_width, std::optional<QColor> fill,
                                const QStringList& tags) {
    auto item = std::make_unique<Item>();
    item->id = next_id_++;
    item->kind = ItemKind::rectangle;
    item->coords = {x0, y0, x1, y1};
    item->tags = tags;
    item->outline = outline;
    // A frame keeps its logical thickness on a scaled screen, as the toolkit's own lines do.
    item->outline_width =
        static_cast<int>(std::lround(std::max(0, outline_width) * screen_ratio()));
    item->fill = fill;
    repaint_area(item->paint_bounds());
    items_.push_back(std::move(item));
    return items_.back()->id;
}

ItemId Canvas::create_window(double x, double y, QWidget* widget, Anchor anchor,
                             const QStringList& tags) {
    auto item = std::make_unique<Item>();
    item->id = next_id_++;
    item->kind = ItemKind::window;
    item->coords = {x, y};
    item->tags = tags;
    item->widget = widget;
    item->anchor = anchor;
    item->ratio = screen_ratio();
    widget->setParent(this);
    // Over a surface the server must keep the widget above the pictures and out of their moves.
    if (presents_natively_) widget->setAttribute(Qt::WA_NativeWindow);
    widget->adjustSize();
    widget->installEventFilter(this);
    place_window(*item);
    widget->show();
    widget->raise();
    items_.push_back(std::move(item));
    return items_.back()->id;
}

Canvas::Item* Canvas::find(ItemId item) const {
    const auto it = position_of(items_, item);
    return it == items_.end() ? nullptr : it->get();
}

void Canvas::place_window(const Item& item) {
    if (item.widget) item.widget->move(item.widget_position());
}

void Canvas::fit_windows() {
    for (const auto& item : items_) {
        if (!item->widget || item->widget->isHidden()) continue;
        if (item->widget->size() != item->widget->sizeHint()) item->widget->adjustSize();
        place_window(*item);
    }
}

void Canvas::repaint_area(const std::optional<QRectF>& area) {
    if (area) mark_for_painting(area->toAlignedRect());
}

void Canvas::mark_for_painting(const QRect& area) {
    if (area.isEmpty()) return;
    // Only what lies on the canvas is ever painted: what lies beside it (items beyond the view)
    // is not kept, or the region would grow through a long run.
    if (presents_natively_) unpainted_ += area & to_canvas(rect());
    update(to_logical(area));
}

X11Surface* Canvas::surface() {
    if (!presents_natively_ || !internalWinId()) return nullptr;
    const auto window = static_cast<unsigned long>(internalWinId());
    if (!surface_ || surface_->window() != window)
        surface_ = X11Surface::make(window, [this](const QRect& lost) { mark_for_painting(lost); });
    return surface_.get();
}

double Canvas::screen_ratio() const {
    return units_ == CanvasUnits::screen_pixels ? devicePixelRatioF() : 1.0;
}

QRect Canvas::view_rect() const {
    const double r = screen_ratio();
    return QRect(0, 0, static_cast<int>(width() * r), static_cast<int>(height() * r));
}

std::unique_ptr<ImageBands> Canvas::take_bands_of(const QImage& image) {
    for (const auto& item : items_) {
        if (item->bands && item->bands->made_from(image)) return std::move(item->bands);
        for (Item::Part& part : item->parts)
            if (part.bands && part.bands->made_from(image)) return std::move(part.bands);
    }
    return nullptr;
}

void Canvas::prepare_painted_rows() {
    const QRect view = view_rect();
    for (const auto& item : items_) item->prepare_rows(view);
}

QRect Canvas::to_logical(const QRectF& area) const {
    const double r = screen_ratio();
    if (r == 1.0) return area.toAlignedRect();
    return QRectF(area.topLeft() / r, area.size() / r).toAlignedRect();
}

QRect Canvas::to_canvas(const QRect& logical) const {
    const double r = screen_ratio();
    if (r == 1.0) return logical;
    return QRectF(QPointF(logical.topLeft()) * r, QSizeF(logical.size()) * r).toAlignedRect();
}

void Canvas::move(ItemId item, double dx, double dy) {
    Item* found = find(item);
    if (!found) return;
    std::vector<double> moved = found->coords;
    for (std::size_t i = 0; i < moved.size(); i += 2) {
        moved[i] += dx;
        moved[i + 1] += dy;
    }
    set_coords(item, moved);
}

void Canvas::move_tag(const QString& tag, double dx, double dy) {
    for (ItemId item : find_withtag(tag)) move(item, dx, dy);
}

std::vector<double> Canvas::coords(ItemId item) const {
    const Item* found = find(item);
    return found ? found->coords : std::vector<double>{};
}

void Canvas::set_coords(ItemId item, const std::vector<double>& coords) {
    Item* found = find(item);
    if (!found || coords.size() != found->coords.size()) return;
    if (!found->drawn()) {
        found->coords = coords;
        place_window(*found);
        return;
    }
    const QRect opaque_before = found->opaque_area();
    const QRectF bounds_before = found->paint_bounds();
    found->coords = coords;
    if (scroll_along(*found, opaque_before)) return;
    repaint_area(bounds_before);
    repaint_area(found->paint_bounds());
}

bool Canvas::scroll_along(const Item& item, const QRect& before) {
    const QRect after = item.opaque_area();
    if (before.isEmpty() || after.size() != before.size() || !isVisible()) return false;
    // The toolkit moves a widget's pixels by whole logical pixels, and at a fractional ratio not
    // at all: a canvas in screen pixels can be moved along only by whole logical pixels at a
    // whole ratio. Any other move paints the item again.
    // A surface moves the window's own pixels, by whole screen pixels at any ratio.
    X11Surface* const native = surface();
    if (presents_natively_ && !native) return false;
    const double ratio = screen_ratio();
    const int k = native ? 1 : static_cast<int>(ratio);
    if (!native && (k < 1 || ratio != k)) return false;
    // A canvas in logical units on a scaled screen draws its images scaled: painted afresh.
    if (units_ == CanvasUnits::logical && devicePixelRatioF() != 1.0) return false;
    const QPoint delta = after.topLeft() - before.topLeft();
    // Painted at whole pixels, a move within the same pixel shows the same.
    if (delta.isNull()) return true;
    if (delta.x() % k != 0 || delta.y() % k != 0) return false;
    const QRect view = view_rect();
    const QRect shown_before = before & view;
    const QRect shown_after = after & view;
    const QRect kept = shown_before & shown_after;
    if (kept.isEmpty()) return false;

    // What stays put over the item is not moved along: there the item is painted again beneath
    // it, except where an opaque image or child widget above hides the item anyway.
    const QRegion touched = QRegion(shown_before) | shown_after;
    // Above the item: what a move must go around (drawn items, widgets painted in the canvas's
    // window), and the widgets with windows of their own, which the server keeps out of a move.
    QRegion over_drawn;
    QRegion over_windows;
    QRegion hidden;  // the part of both with opaque colour
    const auto self = std::find_if(items_.begin(), items_.end(),
                                   [&](const auto& candidate) { return candidate.get() == &item; });
    for (auto above = self + 1; above < items_.end(); ++above) {
        if (!(*above)->drawn()) continue;
        over_drawn += (*above)->paint_bounds().toAlignedRect();
        hidden += (*above)->opaque_area();
    }
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden() || child->isWindow()) continue;
        const QRect child_area = to_canvas(child->geometry());
        // A child's own window may round its edges a screen pixel further out than the canvas:
        // what a move takes from beneath it is painted afresh, as from beneath the window.
        if (native && child->internalWinId())
            over_windows += child_area.adjusted(-1, -1, 1, 1);
        else
            over_drawn += child_area;
        if (covers_opaquely(*child)) hidden += child_area;
    }
    const QRegion over = over_drawn | over_windows;
    // Each part moves within itself; the rows and columns it uncovers are painted afresh, and so
    // are the edges of a part that lie between two logical pixels.
    QRegion repaint = ((touched - kept) | (touched & over)) - hidden;
    if (native) {
        // A move may pass beneath the widgets' own windows: one move for all that lies beside
        // what it must go around, not one for each piece between the widgets. What it would take
        // from beneath a widget's window the server doesn't have, and is painted afresh where it
        // lands.
        for (const QRect& part : QRegion(kept) - over_drawn) {
            const QRect source = part.translated(-delta) & part;
            native->move_pixels(source, delta);
            repaint += QRegion(part) - source.translated(delta);
            repaint += (unpainted_ & source).translated(delta);
            repaint += (over_windows & source).translated(delta) - hidden;
        }
        for (const QRect& part : repaint) mark_for_painting(part);
        return true;
    }
    for (const QRect& part : QRegion(kept) - over) {
        const QRect inner(QPoint((part.left() + k - 1) / k, (part.top() + k - 1) / k),
                          QPoint((part.right() + 1) / k - 1, (part.bottom() + 1) / k - 1));
        if (inner.isValid()) scroll(delta.x() / k, delta.y() / k, inner);
        repaint += QRegion(part) - (inner.isValid() ? to_canvas(inner) : QRect());
    }
    for (const QRect& part : repaint) mark_for_painting(part);
    return true;
}

std::optional<QRectF> Canvas::bbox(ItemId item) const {
    const Item* found = find(item);
    if (!found) return std::nullopt;
    return found->bounds();
}

std::optional<QRectF> Canvas::bbox(const QString& tag) const {
    std::optional<QRectF> box;
    for (const auto& item : items_) {
        if (!item->has_tag(tag)) continue;
        box = box ? box->united(item->bounds()) : item->bounds();
    }
    return box;
}

void Canvas::lower(ItemId item) {
    const auto it = position_of(items_, item);
    if (it == items_.end()) return;
    std::rotate(items_.begin(), it, it + 1);
    if (items_.front()->drawn()) repaint_area(items_.front()->paint_bounds());
}

void Canvas::remove(ItemId item) {
    const auto it = position_of(items_, item);
    if (it == items_.end()) return;
    const std::unique_ptr<Item> gone = std::move(*it);
    items_.erase(it);
    const bool held = grabbed_ == item;
    if (held) grabbed_ = 0;
    if (gone->drawn()) {
        repaint_area(gone->paint_bounds());
    } else if (gone->widget) {
        // The widget may be the sender of the signal that is running now; the pump frees it.
        gone->widget->removeEventFilter(this);
        gone->widget->hide();
        gone->widget->deleteLater();
    }
    // Last, once the item is gone for good: the handler may change the canvas.
    if (held && gone->bindings && gone->bindings->lost) gone->bindings->lost();
}

void Canvas::remove(const QString& tag) {
    for (ItemId item : find_withtag(tag)) remove(item);
}

bool Canvas::exists(ItemId item) const { return find(item) != nullptr; }

QStringList Canvas::tags(ItemId item) const {
    const Item* found = find(item);
    return found ? found->tags : QStringList{};
}

std::vector<ItemId> Canvas::find_withtag(const QString& tag) const {
    std::vector<ItemId> found;
    for (const auto& item : items_)
        if (item->has_tag(tag)) found.push_back(item->id);
    return found;
}

std::size_t Canvas::item_count() const { return items_.size(); }

Drawable Canvas::image(ItemId item) const {
    const Item* found = find(item);
    return found ? found->image : Drawable{};
}

BandSourcePtr Canvas::band_source(ItemId item) const {
    const Item* found = find(item);
    return found ? found->band_source : BandSourcePtr{};
}

QWidget* Canvas::window_widget(ItemId item) const {
    const Item* found = find(item);
    return found ? found->widget.data() : nullptr;
}

void Canvas::bind(ItemId item, MouseBindings bindings) {
    if (Item* found = find(item)) found->bindings = std::move(bindings);
}

ItemId Canvas::item_at(QPointF point) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->contains(point)) return (*it)->id;
    return 0;
}

QSize Canvas::sizeHint() const { return requested_; }

QColor Canvas::background() const { return background_; }

}  // namespace platform
