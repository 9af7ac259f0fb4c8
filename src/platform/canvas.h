#pragma once
// A drawing surface with items, the one thing in the program that paints pictures.
//
// Items are drawn in stacking order (first created lowest). Image and rectangle items are
// painted by the canvas; window items hold child widgets and therefore always lie above the
// drawn items. Every item carries a set of group tags; items are found, moved and removed by
// tag or by id. Coordinates are real numbers in canvas pixels and are never rounded when stored.
//
// A canvas counts its pixels in one of two units. In logical units (the toolkit's, the default)
// a picture pixel is a logical pixel, which a scaled screen (device pixel ratio S) shows as S x S
// of its own pixels. A canvas in screen pixels counts every coordinate, size, mouse position and
// image pixel in the screen's own pixels, so that an image item puts each of its pixels on one
// screen pixel at any scale; its window items' widgets and its outline widths stay logical, as
// the toolkit sizes them, and are only placed by screen coordinates.
//
// On an X server a canvas in screen pixels presents through a native window of its own (see
// platform/x11_surface.h): a move of a picture is one move of the window's pixels in place, at
// any scale. Its window items' widgets get native windows too, so the server keeps them above
// the pictures.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/band_source.h"

namespace platform {

class ImageBands;
class X11Surface;

using ItemId = int;  // 0 is never an item
// The toolkit form of a picture. An image item keeps its drawable alive while it shows it.
using Drawable = std::shared_ptr<const QImage>;

enum class Anchor { north_west, center, south };

enum class CanvasUnits { logical, screen_pixels };

// A part of a composed image item: the `source` rectangle of `image` painted with its top-left
// corner at `at` of the item. A part too large to hold whole has no image but `band_source`,
// which makes its rows as they are painted.
struct ImagePart {
    Drawable image;
    QRect source;
    QPoint at;
    BandSourcePtr band_source;
};

struct MouseBindings {
    std::function<void(QPointF)> press;    // left button pressed on the item
    std::function<void(QPointF)> drag;     // pointer moved while that press lasts
    std::function<void(QPointF)> release;  // left button released after that press
    // The item was removed while that press lasted: neither drag nor release of it will come.
    std::function<void()> lost = {};
};

class Canvas : public QWidget {
    Q_OBJECT
public:
    // A canvas asks for `width` x `height` pixels (its size hint) and paints `background`.
    // `width` x `height` are logical units whatever the canvas counts its items in.
    Canvas(QWidget* parent, int width, int height, QColor background = Qt::black,
           CanvasUnits units = CanvasUnits::logical);
    ~Canvas() override;

    ItemId create_image(double x, double y, Drawable image, const QStringList& tags);
    // An image item of `size` pixels made of `parts`, painted in that order each from its own
    // pixels, with `fill` where no part lies: what one image of the parts pasted on `fill`
    // would show, without making that image. image() gives nothing for it.
    ItemId create_composed_image(double x, double y, QSize size, std::vector<ImagePart> parts,
                                 QColor fill, const QStringList& tags);
    // An image item whose rows `source` makes as they are painted; image() gives nothing for it.
    ItemId create_banded_image(double x, double y, BandSourcePtr source, const QStringList& tags);
    // Outline of `outline_width` logical pixels (0 = none); filled when `fill` is given.
    ItemId create_rectangle(double x0, double y0, double x1, double y1, QColor outline,
                            int outline_width, std::optional<QColor> fill, const QStringList& tags);
    // The canvas takes ownership of `widget` and shows it at (x, y) by `anchor`. Removing the
    // item hides the widget and deletes it later (deleteLater), so a widget may remove its own
    // item inside its own signal.
    ItemId create_window(double x, double y, QWidget* widget, Anchor anchor,
                         const QStringList& tags);

    void move(ItemId item, double dx, double dy);
    void move_tag(const QString& tag, double dx, double dy);
    // Image and window items: {x, y}; rectangles: {x0, y0, x1, y1}. Empty for unknown items.
    std::vector<double> coords(ItemId item) const;
    void set_coords(ItemId item, const std::vector<double>& coords);
    // Smallest rectangle enclosing the item (or every item with the tag); nothing when none.
    std::optional<QRectF> bbox(ItemId item) const;
    std::optional<QRectF> bbox(const QString& tag) const;
    // Puts the item beneath all other items.
    void lower(ItemId item);

    void remove(ItemId item);
    void remove(const QString& tag);
    bool exists(ItemId item) const;
    QStringList tags(ItemId item) const;
    // Items with the tag, lowest first.
    std::vector<ItemId> find_withtag(const QString& tag) const;
    std::size_t item_count() const;
    Drawable image(ItemId item) const;
    BandSourcePtr band_source(ItemId item) const;
    QWidget* window_widget(ItemId item) const;

    // Mouse bindings on one item. A press reaches the topmost drawn item under the pointer;
    // drag and release go to the item that took the press, and when remove() takes that item
    // away before the release, its `lost` is called instead (not when the whole canvas goes).
    void bind(ItemId item, MouseBindings bindings);
    // Topmost drawn (image or rectangle) item under the point, 0 when none. A rectangle without
    // fill is under the point only where its outline is.
    ItemId item_at(QPointF point) const;

    QSize sizeHint() const override;
    QColor background() const;
    // Canvas pixels to a logical pixel: the screen's device pixel ratio for a canvas in screen
    // pixels, 1 for one in logical units. Read when needed: it changes with the window's screen.
    double screen_ratio() const;
    // The canvas's own area in canvas pixels (whole pixels: a fractional edge is left out).
    QRect view_rect() const;
    // Has every item whose rows are made as they are painted (BandSource) make the rows of it
    // that the view shows and that are not converted yet, so that the next paint of the view
    // waits for none. A frame calls it after it has moved its items and before it paints.
    void prepare_painted_rows();

protected:
    // A canvas that presents through its own surface paints with no engine of the toolkit's.
    QPaintEngine* paintEngine() const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Window items follow their widgets' size hints and keep their anchor points.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item;
    Item* find(ItemId item) const;
    void place_window(const Item& item);
    void fit_windows();
    void repaint_area(const std::optional<QRectF>& area);
    // After a move of `item`, an opaque image that lay at `before`: the pixels already on the
    // screen are moved along and only what the move uncovers is painted, instead of painting the
    // whole item again. false when that can't be done (nothing is marked for painting then).
    bool scroll_along(const Item& item, const QRect& before);
    void paint_exposed(QPainter& painter, const QRect& exposed);
    // The converted rows of an image on the canvas whose pixels `image` shares, taken from its
    // item (which converts them anew should it be painted again); nothing when none has them.
    std::unique_ptr<ImageBands> take_bands_of(const QImage& image);
    // Marks an area in canvas pixels for painting.
    void mark_for_painting(const QRect& area);
    // The surface on the canvas's native window, once the window exists; nothing when the canvas
    // paints through the toolkit.
    X11Surface* surface();
    // Paints the logical area `logical` onto the surface.
    void present(const QRegion& logical);
    // An area in canvas pixels as the logical area that holds it, and back.
    QRect to_logical(const QRectF& area) const;
    QRect to_canvas(const QRect& logical) const;

    std::vector<std::unique_ptr<Item>> items_;  // stacking order, lowest first
    ItemId next_id_ = 1;
    ItemId grabbed_ = 0;
    QSize requested_;
    QColor background_;
    CanvasUnits units_;
    bool presents_natively_ = false;
    std::unique_ptr<X11Surface> surface_;
    // Canvas pixels marked for painting and not painted yet: a move of the window's pixels
    // carries their stale pixels along, so the places they go to are marked as well.
    QRegion unpainted_;
    // What present() paints into before it puts: a band of rows at a time.
    static constexpr qsizetype present_buffer_bytes = qsizetype{1} << 20;  // 1 MiB
    static constexpr int bytes_per_pixel = 4;                              // RGB32
    std::vector<uchar> present_buffer_;
};

// Grid placement with weights, for canvases in canvases and for the panel's container.
// The parent gets a grid without margins or spacing on first use.
void grid_place(QWidget* parent, QWidget* child, int row, int column, int row_span = 1,
                int column_span = 1);
void grid_weights(QWidget* parent, int row, int row_weight, int column, int column_weight);
// The parent's border: its grid's cells lie this many pixels inside its edges.
void grid_border(QWidget* parent, int pixels);

}  // namespace platform
