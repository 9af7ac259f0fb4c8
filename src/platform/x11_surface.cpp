#include "platform/x11_surface.h"

#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QRegion>
#include <QSysInfo>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr const char* toolkit_painting_variable = "ZELVANE_TOOLKIT_PAINTING";
constexpr std::uint8_t true_colour_depth = 24;
constexpr std::uint8_t rgb32_bits_per_pixel = 32;
constexpr std::uint32_t rgb32_red_mask = 0xff0000;
constexpr std::uint32_t rgb32_green_mask = 0x00ff00;
constexpr std::uint32_t rgb32_blue_mask = 0x0000ff;
constexpr std::uint32_t put_image_header_bytes = 24;
constexpr int bytes_per_pixel = 4;
// Moves kept for the reports still to come: while nothing hides the window no reports come and
// the oldest go, and a report later than this many moves is not to be expected.
constexpr std::size_t kept_moves = 256;
// An area past every edge a window can have: X coordinates are 16-bit.
constexpr QRect whole_window(0, 0, 1 << 16, 1 << 16);

xcb_connection_t* toolkit_connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Whether the screen's default visual keeps a pixel as QImage::Format_RGB32 does: 24 bits of
// depth in 32 bits, red, green and blue from the top, in the machine's byte order.
bool holds_rgb32(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const bool little_endian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if (setup->image_byte_order !=
        (little_endian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST))
        return false;
    bool bits_fit = false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem;
         xcb_format_next(&format))
        if (format.data->depth == true_colour_depth)
            bits_fit = format.data->bits_per_pixel == rgb32_bits_per_pixel;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (!bits_fit || !screen || screen->root_depth != true_colour_depth) return false;
    for (auto depth = xcb_screen_allowed_depths_iterator(screen); depth.rem;
         xcb_depth_next(&depth)) {
        for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
             xcb_visualtype_next(&visual)) {
            const xcb_visualtype_t& v = *visual.data;
            if (v.visual_id != screen->root_visual) continue;
            return v._class == XCB_VISUAL_CLASS_TRUE_COLOR && v.red_mask == rgb32_red_mask &&
                   v.green_mask == rgb32_green_mask && v.blue_mask == rgb32_blue_mask;
        }
    }
    return false;
}

// Whether two connections reach the same X server: the same screens with the same root windows.
bool same_server(xcb_connection_t* one, xcb_connection_t* other) {
    const xcb_setup_t* a = xcb_get_setup(one);
    const xcb_setup_t* b = xcb_get_setup(other);
    if (a->roots_len != b->roots_len || a->vendor_len != b->vendor_len ||
        std::memcmp(xcb_setup_vendor(a), xcb_setup_vendor(b), a->vendor_len) != 0)
        return false;
    for (auto x = xcb_setup_roots_iterator(a), y = xcb_setup_roots_iterator(b); x.rem && y.rem;
         xcb_screen_next(&x), xcb_screen_next(&y))
        if (x.data->root != y.data->root || x.data->width_in_pixels != y.data->width_in_pixels ||
            x.data->height_in_pixels != y.data->height_in_pixels)
            return false;
    return true;
}

}  // namespace

// What the server says of the window's visibility and exposures, heard on a connection of our
// own: the toolkit's connection keeps its own event mask on the window untouched.
class X11Surface::Visibility {
public:
    // Nothing when the connection can't be made or can't watch the window.
    static std::unique_ptr<Visibility> watch(xcb_connection_t* toolkit, xcb_window_t window) {
        xcb_connection_t* own = xcb_connect(nullptr, nullptr);
        auto watching = std::unique_ptr<Visibility>(new Visibility(own));
        if (xcb_connection_has_error(own) || !same_server(toolkit, own)) return nullptr;
        // The toolkit may not have sent the window's creation yet: once it has been answered,
        // the server knows the window.
        std::free(xcb_get_input_focus_reply(toolkit, xcb_get_input_focus(toolkit), nullptr));
        const std::uint32_t events = XCB_EVENT_MASK_VISIBILITY_CHANGE | XCB_EVENT_MASK_EXPOSURE;
        xcb_generic_error_t* error = xcb_request_check(
            own, xcb_change_window_attributes_checked(own, window, XCB_CW_EVENT_MASK, &events));
        if (error) {
            std::free(error);
            return nullptr;
        }
        return watching;
    }
    ~Visibility() { xcb_disconnect(connection_); }
    Visibility(const Visibility&) = delete;
    Visibility& operator=(const Visibility&) = delete;

    // Takes the news that has come, without waiting for any. True when moves made meanwhile may
    // have carried wrong pixels anywhere in the window: it was believed unhidden and then was
    // hidden at least in part (a move without a report took nothing from there), or part of it
    // was exposed (what shows there is not the window's until the toolkit has painted it, which
    // it does only where the part was when exposed).
    bool stale_since() {
        bool stale = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const std::uint8_t kind = event->response_type & ~0x80;
            if (kind == XCB_EXPOSE) stale = true;
            if (kind == XCB_VISIBILITY_NOTIFY) {
                const auto* notify = reinterpret_cast<xcb_visibility_notify_event_t*>(event);
                const bool now = notify->state == XCB_VISIBILITY_UNOBSCURED;
                stale = stale || (unhidden_ && !now);
                unhidden_ = now;
            }
            std::free(event);
        }
        // A connection the server dropped says nothing more: from now on every move reports.
        if (unhidden_ && xcb_connection_has_error(connection_)) {
            unhidden_ = false;
            stale = true;
        }
        return stale;
    }
    // Until the server has said so, the window counts as hidden.
    bool unhidden() const { return unhidden_; }

private:
    explicit Visibility(xcb_connection_t* connection) : connection_(connection) {}

    xcb_connection_t* connection_;
    bool unhidden_ = false;
};

// The server's answer to each move: the areas it could not copy from the window's own pixels
// (hidden by another window, or outside the screen), which must be painted afresh.
class X11Surface::Exposures : public QAbstractNativeEventFilter {
public:
    explicit Exposures(X11Surface& surface) : surface_(surface) {
        qGuiApp->installNativeEventFilter(this);
    }
    ~Exposures() override { qGuiApp->removeNativeEventFilter(this); }
    Exposures(const Exposures&) = delete;
    Exposures& operator=(const Exposures&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t kind = event->response_type & ~0x80;
        const auto window = static_cast<xcb_window_t>(surface_.window_);
        if (kind == XCB_GRAPHICS_EXPOSURE) {
            const auto* exposed = reinterpret_cast<const xcb_graphics_exposure_event_t*>(event);
            if (exposed->drawable != window) return false;
            surface_.lost_at_move(QRect(exposed->x, exposed->y, exposed->width, exposed->height),
                                  event->full_sequence);
            return true;
        }
        // Every move that lost nothing is answered so.
        if (kind == XCB_NO_EXPOSURE) {
            if (reinterpret_cast<const xcb_no_exposure_event_t*>(event)->drawable != window)
                return false;
            surface_.answered(event->full_sequence);
            return true;
        }
        return false;
    }

private:
    X11Surface& surface_;
};

bool X11Surface::available() {
    static const bool suits = [] {
        if (std::getenv(toolkit_painting_variable)) return false;
        xcb_connection_t* connection = toolkit_connection();
        return connection && holds_rgb32(connection);
    }();
    return suits;
}

std::unique_ptr<X11Surface> X11Surface::make(unsigned long window,
                                             std::function<void(const QRect&)> lost) {
    if (!available() || window == 0) return nullptr;
    return std::unique_ptr<X11Surface>(
        new X11Surface(toolkit_connection(), window, std::move(lost)));
}

X11Surface::X11Surface(xcb_connection_t* connection, unsigned long window,
                       std::function<void(const QRect&)> lost)
    : connection_(connection),
      window_(window),
      lost_(std::move(lost)),
      gc_(xcb_generate_id(connection)),
      quiet_gc_(xcb_generate_id(connection)),
      exposures_(std::make_unique<Exposures>(*this)),
      visibility_(Visibility::watch(connection, static_cast<xcb_window_t>(window))) {
    const std::uint32_t graphics_exposures = 1;
    const std::uint32_t no_graphics_exposures = 0;
    xcb_create_gc(connection_, gc_, static_cast<xcb_window_t>(window_), XCB_GC_GRAPHICS_EXPOSURES,
                  &graphics_exposures);
    xcb_create_gc(connection_, quiet_gc_, static_cast<xcb_window_t>(window_),
                  XCB_GC_GRAPHICS_EXPOSURES, &no_graphics_exposures);
}

X11Surface::~X11Surface() {
    xcb_free_gc(connection_, quiet_gc_);
    xcb_free_gc(connection_, gc_);
    xcb_flush(connection_);
}

unsigned long X11Surface::window() const { return window_; }

void X11Surface::move_pixels(const QRect& source, QPoint delta) {
    if (source.isEmpty()) return;
    if (visibility_ && visibility_->stale_since()) lost_(whole_window);
    const std::uint32_t gc = visibility_ && visibility_->unhidden() ? quiet_gc_ : gc_;
    const auto drawable = static_cast<xcb_window_t>(window_);
    const xcb_void_cookie_t move = xcb_copy_area(
        connection_, drawable, drawable, gc, static_cast<std::int16_t>(source.x()),
        static_cast<std::int16_t>(source.y()), static_cast<std::int16_t>(source.x() + delta.x()),
        static_cast<std::int16_t>(source.y() + delta.y()),
        static_cast<std::uint16_t>(source.width()), static_cast<std::uint16_t>(source.height()));
    moves_.push_back({move.sequence, source, delta});
    if (moves_.size() > kept_moves) moves_.pop_front();
}

void X11Surface::lost_at_move(const QRect& area, std::uint32_t sequence) {
    // The report comes after the moves sent since that move, which carried the area's wrong
    // pixels along with the rest.
    QRegion lost(area);
    for (const Move& later : moves_)
        if (static_cast<std::int32_t>(later.sequence - sequence) > 0)
            lost += (lost & later.source).translated(later.delta);
    for (const QRect& part : lost) lost_(part);
    answered(sequence);
}

void X11Surface::answered(std::uint32_t sequence) {
    // The server reports moves in the order they were sent: none before this one will be.
    while (!moves_.empty() && static_cast<std::int32_t>(moves_.front().sequence - sequence) < 0)
        moves_.pop_front();
}

void X11Surface::put(const QImage& image, QPoint at) {
    if (image.isNull() || image.format() != QImage::Format_RGB32) return;
    // A request holds at most the server's maximum length: a large area goes in bands of rows.
    const std::uint64_t request_bytes =
        static_cast<std::uint64_t>(xcb_get_maximum_request_length(connection_)) * 4;
    const auto row_bytes = static_cast<std::uint64_t>(image.width()) * bytes_per_pixel;
    if (request_bytes <= put_image_header_bytes + row_bytes) return;
    const int band_rows = static_cast<int>(
        std::min<std::uint64_t>((request_bytes - put_image_header_bytes) / row_bytes,
                                static_cast<std::uint64_t>(image.height())));
    for (int top = 0; top < image.height(); top += band_rows) {
        const int rows = std::min(band_rows, image.height() - top);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_window_t>(window_),
                      gc_, static_cast<std::uint16_t>(image.width()),
                      static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(at.x()),
                      static_cast<std::int16_t>(at.y() + top), 0, true_colour_depth,
                      static_cast<std::uint32_t>(row_bytes * static_cast<std::uint64_t>(rows)),
                      image.constScanLine(top));
    }
}

void X11Surface::flush() { xcb_flush(connection_); }

}  // namespace platform
