// A screen whose X server names its colour profile (the _ICC_PROFILE property of the root window)
// shows pictures converted to that profile: an untagged picture, which means sRGB, shows on a
// wide-gamut screen in the values that the conversion to its profile gives.
#include "journey.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace e2e;

constexpr Rgb kPictureColour{200, 60, 60};  // sRGB
constexpr int kPictureWidth = 400, kPictureHeight = 300;
// Two colour engines (the viewer's library and ImageMagick's) agree within this, while the
// unconverted colour lies 40 levels away on the profile below.
constexpr int kTolerance = 4;
constexpr double kShareMin = 0.2;             // of the window: the picture spans the canvas
constexpr int kFirstPictureTimeoutMs = 5000;  // the splash lasts 1.5 s

const QString kWideProfile = QStringLiteral("/usr/share/color/icc/colord/WideGamutRGB.icc");
const QString kSrgbProfile = QStringLiteral("/usr/share/color/icc/colord/sRGB.icc");
constexpr const char* kProfileAtom = "_ICC_PROFILE";

// The root window's _ICC_PROFILE while it lives, as a colour-managed desktop sets it; removed
// again after, since the journeys share the X server.
class ScreenProfile {
public:
    explicit ScreenProfile(const QByteArray& profile) {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(
                connection_,
                xcb_intern_atom(connection_, 0, std::strlen(kProfileAtom), kProfileAtom), nullptr),
            std::free);
        if (!atom) return;
        atom_ = atom->atom;
        const xcb_void_cookie_t set = xcb_change_property_checked(
            connection_, XCB_PROP_MODE_REPLACE, root_, atom_, XCB_ATOM_CARDINAL, 8,
            static_cast<uint32_t>(profile.size()), profile.constData());
        xcb_generic_error_t* error = xcb_request_check(connection_, set);
        set_ = error == nullptr;
        std::free(error);
    }
    ~ScreenProfile() {
        if (set_) {
            // Awaited: the next journey's viewer must find the property gone.
            std::free(xcb_request_check(connection_,
                                        xcb_delete_property_checked(connection_, root_, atom_)));
        }
        xcb_disconnect(connection_);
    }
    ScreenProfile(const ScreenProfile&) = delete;
    ScreenProfile& operator=(const ScreenProfile&) = delete;
    bool set() const { return set_; }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t atom_ = XCB_ATOM_NONE;
    bool set_ = false;
};

// COLOUR (sRGB) converted to PROFILE with the relative colorimetric intent, by ImageMagick.
std::optional<Rgb> converted(Rgb colour, const QString& profile) {
    const auto out =
        run_tool(QStringLiteral("convert"),
                 {QStringLiteral("-size"), QStringLiteral("1x1"),
                  QStringLiteral("xc:rgb(%1,%2,%3)").arg(colour.r).arg(colour.g).arg(colour.b),
                  QStringLiteral("-profile"), kSrgbProfile, QStringLiteral("-intent"),
                  QStringLiteral("Relative"), QStringLiteral("-profile"), profile,
                  QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("txt:-")});
    if (!out) return std::nullopt;
    const QRegularExpressionMatch hex =
        QRegularExpression(QStringLiteral("#([0-9A-F]{2})([0-9A-F]{2})([0-9A-F]{2})"))
            .match(QString::fromLatin1(*out));
    if (!hex.hasMatch()) return std::nullopt;
    return Rgb{hex.captured(1).toInt(nullptr, 16), hex.captured(2).toInt(nullptr, 16),
               hex.captured(3).toInt(nullptr, 16)};
}

TEST(ColourJourney, AWideScreensProfileIsConvertedTo) {
    QFile profile_file(kWideProfile);
    ASSERT_TRUE(profile_file.open(QIODevice::ReadOnly)) << "colord-data is missing";
    const std::optional<Rgb> expected = converted(kPictureColour, kWideProfile);
    ASSERT_TRUE(expected) << "ImageMagick can't convert to the profile";
    ASSERT_FALSE(colour_near(qRgb(kPictureColour.r, kPictureColour.g, kPictureColour.b), *expected,
                             kTolerance));

    WorkDir work;
    ASSERT_TRUE(work.valid());
    ASSERT_TRUE(QDir().mkpath(work.file("pics")));
    ASSERT_TRUE(
        save_solid_picture(work, "pics/1.png", kPictureWidth, kPictureHeight, kPictureColour));
    ASSERT_TRUE(
        write_settings(work, {.read_folder = work.file("pics"), .position = 1, .eng1jp0 = "1"}));
    const ScreenProfile screen(profile_file.readAll());
    ASSERT_TRUE(screen.set());

    Viewer viewer;
    const auto window = start_viewer(viewer, work);
    ASSERT_TRUE(window);
    EXPECT_TRUE(wait_for_shot(*window, kFirstPictureTimeoutMs,
                              [&](const QImage& s) {
                                  return share_near(s, s.width() / 2, s.height() / 2, s.width() / 2,
                                                    s.height() / 2, *expected,
                                                    kTolerance) > kShareMin;
                              }))
        << "the picture does not show in the screen profile's colours " << expected->r << ","
        << expected->g << "," << expected->b;
}

}  // namespace
