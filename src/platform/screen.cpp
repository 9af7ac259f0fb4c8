/*
 * Takes size and refresh rate from Qt's screen object, and the colour profile from the X server
 * itself, over the connection Qt already holds. Nothing is cached, so a later call sees a changed
 * screen or profile. What can't be found out comes back as an empty or zero value, not as an
 * error.
 */
#include "platform/screen.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>

namespace platform {

namespace {
constexpr const char* icc_profile_atom = "_ICC_PROFILE";
// The property is read whole; a profile larger than this (in 32-bit units) is no screen's.
constexpr std::uint32_t most_profile_units = 16u << 20;  // 64 MB

// xcb hands over its replies as malloc'ed memory that the caller must free.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

QScreen* screen_of(const QWidget* window) {
    if (window && window->screen()) return window->screen();
    return QGuiApplication::primaryScreen();
}
}  // namespace

QSize screen_size(const QWidget* window) {
    QScreen* screen = screen_of(window);
    return screen ? screen->size() : QSize();
}

double refresh_rate(const QWidget* window) {
    QScreen* screen = screen_of(window);
    if (!screen) return 0.0;
    const double rate = screen->refreshRate();
    return std::isfinite(rate) && rate > 0.0 ? rate : 0.0;
}

QByteArray display_icc_profile() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) return {};
    // The 1 asks for the atom only if it exists already, so the lookup adds no new name to the
    // server.
    const ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 1, std::strlen(icc_profile_atom), icc_profile_atom),
            nullptr),
        std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) return {};
    const ReplyPtr<xcb_get_property_reply_t> property(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, screen->root, atom->atom,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, most_profile_units),
                               nullptr),
        std::free);
    // A property that isn't set is answered with format 0, so this test covers it along with
    // 16-bit and 32-bit data.
    if (!property || property->format != 8) return {};
    // Copies the bytes, as the reply that holds them is freed on return.
    return QByteArray(static_cast<const char*>(xcb_get_property_value(property.get())),
                      xcb_get_property_value_length(property.get()));
}

}  // namespace platform
