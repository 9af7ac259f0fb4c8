// Colours shown as the file means them: pictures with profiles, CMYK, CIELAB, a HEIF colour
// description, lossy JPEG XL and grey, made here from one picture of six flat sRGB columns, give
// in every path that makes pixels for the screen the colours that the image library computes
// with the file's own profile; a saved copy keeps them; a screen's profile is converted to.
#include "core/prepare_ahead.h"
#include "core/size_mode.h"
#include "core/sizing.h"
#include "fileops/preview.h"
#include "imaging/picture.h"

#include "saver_unblocked.h"

#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <vips/vips8>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using imaging::Picture;

constexpr int column_width = 64;  // pixels: wide enough for an eighth-scale decode
constexpr int columns = 6;
constexpr int picture_width = column_width * columns;
constexpr int picture_height = 48;
// Saturated and mid colours inside sRGB; the first is the one a LabQ picture showed as black.
constexpr std::array<std::array<int, 3>, columns> column_colours{
    {{200, 60, 60}, {60, 200, 60}, {60, 60, 200}, {230, 200, 40}, {40, 200, 230}, {128, 128, 128}}};

const std::string colord_profiles = "/usr/share/color/icc/colord/";
const std::string free_profiles = "/usr/share/color/icc/";
const std::string print_profiles = "/usr/share/color/icc/ghostscript/";

using Colour = std::array<int, 3>;
using Colours = std::array<Colour, columns>;

vips::VImage six_columns() {
    vips::VImage image;
    for (int c = 0; c < columns; ++c) {
        const Colour& rgb = column_colours[c];
        const vips::VImage column =
            vips::VImage::black(column_width, picture_height)
                .new_from_image({double(rgb[0]), double(rgb[1]), double(rgb[2])})
                .cast(VIPS_FORMAT_UCHAR);
        image = c == 0 ? column : image.join(column, VIPS_DIRECTION_HORIZONTAL);
    }
    return image.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

vips::VImage converted_to(const vips::VImage& image, const std::string& profile, int depth = 8,
                          VipsIntent intent = VIPS_INTENT_RELATIVE) {
    return image.icc_transform(profile.c_str(), vips::VImage::option()
                                                    ->set("input_profile", "srgb")
                                                    ->set("depth", depth)
                                                    ->set("intent", intent));
}

Colours colours_of(const vips::VImage& image) {
    Colours colours{};
    for (int c = 0; c < columns; ++c) {
        const std::vector<double> pixel =
            image.getpoint((2 * c + 1) * image.width() / (2 * columns), image.height() / 2);
        for (int band = 0; band < 3; ++band)
            colours[c][band] =
                static_cast<int>(std::lround(pixel[std::min<size_t>(band, pixel.size() - 1)]));
    }
    return colours;
}

Colours colours_of(const Picture& picture) {
    Colours colours{};
    for (int c = 0; c < columns; ++c) {
        const int x = (2 * c + 1) * picture.width() / (2 * columns);
        const int y = picture.height() / 2;
        colours[c] = {picture.red(x, y), picture.green(x, y), picture.blue(x, y)};
    }
    return colours;
}

// The largest difference of any channel in any column.
int farthest(const Colours& a, const Colours& b) {
    int most = 0;
    for (int c = 0; c < columns; ++c)
        for (int band = 0; band < 3; ++band)
            most = std::max(most, std::abs(a[c][band] - b[c][band]));
    return most;
}

std::string text(const Colours& colours) {
    std::string out;
    for (const Colour& c : colours)
        out += "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," +
               std::to_string(c[2]) + ")";
    return out;
}

// What the library itself makes of a file: its embedded profile converts it to sRGB.
Colours library_colours(const QString& file) {
    vips::VImage image = vips::VImage::new_from_file(QFile::encodeName(file).constData());
    if (image.coding() == VIPS_CODING_LABQ) image = image.LabQ2Lab();
    if (image.get_typeof(VIPS_META_ICC_NAME) != 0)
        image = image.icc_transform("srgb", vips::VImage::option()->set("embedded", true));
    else
        image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    return colours_of(image);
}

// sRGB as Display P3 (the same white), through linear light.
vips::VImage in_display_p3(const vips::VImage& srgb) {
    const vips::VImage linear = (srgb / 255.0 + 0.055) / 1.055;
    const vips::VImage dark = srgb / 255.0 / 12.92;
    const vips::VImage lit = (srgb / 255.0 > 0.04045).ifthenelse(linear.pow(2.4), dark);
    const vips::VImage p3 = lit.recomb(vips::VImage::new_matrixv(
        3, 3, 0.8225, 0.1774, 0.0000, 0.0332, 0.9669, 0.0000, 0.0171, 0.0724, 0.9108));
    const vips::VImage coded =
        (p3 > 0.0031308).ifthenelse(p3.pow(1 / 2.4) * 1.055 - 0.055, p3 * 12.92);
    return (coded * 255.0).cast(VIPS_FORMAT_UCHAR, vips::VImage::option()->set("shift", false));
}

// A HEIC file that states its colours by a colour description only: Display P3 primaries with
// the sRGB transfer. The image library can't write one, so libheif does. False where libheif
// has no HEVC encoder.
bool write_p3_heic(const vips::VImage& srgb, const QString& file) {
    const vips::VImage p3 = in_display_p3(srgb).copy_memory();
    heif_image* image = nullptr;
    heif_image_create(p3.width(), p3.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                      &image);
    heif_image_add_plane(image, heif_channel_interleaved, p3.width(), p3.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const auto* pixels = static_cast<const uint8_t*>(p3.data());
    for (int y = 0; y < p3.height(); ++y)
        std::copy_n(pixels + y * p3.width() * 3, p3.width() * 3, plane + y * stride);
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    heif_nclx_color_profile_set_color_primaries(nclx, 12);           // SMPTE EG 432-1
    heif_nclx_color_profile_set_transfer_characteristics(nclx, 13);  // sRGB
    heif_nclx_color_profile_set_matrix_coefficients(nclx, 6);
    nclx->full_range_flag = 1;
    // The picture's description gives the primaries and transfer written, the options' the rest.
    heif_image_set_nclx_color_profile(image, nclx);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    bool written = false;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == 0) {
        heif_encoder_set_lossy_quality(encoder, 95);
        heif_encoding_options* options = heif_encoding_options_alloc();
        options->output_nclx_profile = nclx;
        // Left out by default, for an old decoder's sake.
        options->macOS_compatibility_workaround_no_nclx_profile = 0;
        written =
            heif_context_encode_image(context, image, encoder, options, nullptr).code == 0 &&
            heif_context_write_to_file(context, QFile::encodeName(file).constData()).code == 0;
        heif_encoding_options_free(options);
        heif_encoder_release(encoder);
    }
    heif_context_free(context);
    heif_nclx_color_profile_free(nclx);
    heif_image_release(image);
    return written;
}

std::vector<QSize> quarter(int width, int height) { return {QSize(width / 4, height / 4)}; }

Picture::ViewPlan turned_half(int width, int height) {
    Picture::ViewPlan plan;
    plan.quarter_turns = 2;
    plan.turned_sizes = {QSize(width / 2, height / 2)};
    return plan;
}

// Every path that makes pixels for the screen, each giving a picture to read the columns of.
struct Path {
    const char* name;
    std::function<std::optional<Picture>(const QString& file)> pixels;
};

constexpr int prepare_canvas_width = 1000;  // pixels
constexpr int prepare_canvas_height = 700;

std::optional<Picture> prepared(const QString& file, bool thumbnail) {
    const std::optional<Picture> p =
        prepare_picture({file, prepare_canvas_width, prepare_canvas_height, size_whole});
    if (!p) return std::nullopt;
    if (thumbnail) {
        const QSize size =
            thumbnail_size(p->width(), p->height(), prepare_canvas_width, prepare_canvas_height);
        return p->resized(size.width(), size.height());
    }
    const PictureSizes s = picture_sizes(p->width(), p->height(), prepare_canvas_width,
                                         prepare_canvas_height, size_whole);
    return p->resized(s.fitted_width, s.fitted_height);
}

const std::vector<Path>& paths() {
    static const std::vector<Path> every{
        {"open", [](const QString& file) { return Picture::open(file); }},
        // A quarter: a reduced decode for JPEG, the decode streamed through its resize otherwise.
        {"reduced or streamed",
         [](const QString& file) -> std::optional<Picture> {
             const std::optional<Picture> p = Picture::open_for_sizes(file, quarter);
             if (!p) return std::nullopt;
             return p->resized(p->width() / 4, p->height() / 4);
         }},
        // What the worker prepares: the fitted picture and the thumbnail.
        {"worker's fitted", [](const QString& file) { return prepared(file, false); }},
        {"worker's thumbnail", [](const QString& file) { return prepared(file, true); }},
        // Turned by a view, then asked for at a size not prepared: the full pixels are decoded
        // from the file again (as a saved copy's are, and its preview is made from them).
        {"view decoded again",
         [](const QString& file) -> std::optional<Picture> {
             const std::optional<Picture> p = Picture::open_for_view(file, turned_half);
             if (!p) return std::nullopt;
             const std::optional<Picture> turned = p->turned(2);
             if (!turned) return std::nullopt;
             const std::optional<Picture> back = turned->turned(2);
             if (!back) return std::nullopt;
             const QSize preview = preview_size(back->width(), back->height());
             return back->resized(preview.width(), preview.height());
         }},
        // Too large to hold whole: made a band at a time.
        {"banded",
         [](const QString& file) -> std::optional<Picture> {
             const std::optional<Picture> p = Picture::open(file);
             if (!p) return std::nullopt;
             const int scale = 36;  // 72 MB of pixels
             const std::optional<Picture> large =
                 p->resized(p->width() * scale, p->height() * scale);
             if (!large || !large->banded()) return std::nullopt;
             return large->rows(large->height() / 2 - 2, large->height() / 2 + 2);
         }},
    };
    return every;
}

class ColourTrue : public testing::Test {
protected:
    void SetUp() override {
        imaging::init_image_library();
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    const char* name_of(const char* name) {
        names.push_back(QFile::encodeName(path(name)).toStdString());
        return names.back().c_str();
    }
    QTemporaryDir dir;
    std::vector<std::string> names;
};

TEST_F(ColourTrue, EveryPathShowsTheColoursTheFileMeans) {
    const vips::VImage source = six_columns();
    struct Case {
        const char* name;
        std::function<bool(const char* file)> write;
        int tolerance;                      // levels, of the library's own conversion
        bool meant_are_the_source = false;  // no profile to convert with: the source's colours
    };
    const std::vector<Case> cases{
        {"untagged.png",
         [&](const char* f) {
             source.pngsave(f);
             return true;
         },
         1},
        {"adobe.jpg",
         [&](const char* f) {
             converted_to(source, colord_profiles + "AdobeRGB1998.icc").jpegsave(f);
             return true;
         },
         3},
        // 16-bit: the viewer takes 8 bits of each before it converts.
        {"prophoto.png",
         [&](const char* f) {
             converted_to(source, colord_profiles + "ProPhotoRGB.icc", 16).pngsave(f);
             return true;
         },
         4},
        {"prophoto.tif",
         [&](const char* f) {
             converted_to(source, colord_profiles + "ProPhotoRGB.icc", 16).tiffsave(f);
             return true;
         },
         4},
        // A print profile that supports the perceptual intent only.
        {"cmyk.jpg",
         [&](const char* f) {
             converted_to(source, print_profiles + "ps_cmyk.icc", 8, VIPS_INTENT_PERCEPTUAL)
                 .jpegsave(f);
             return true;
         },
         3},
        {"labq.tif",
         [&](const char* f) {
             source.colourspace(VIPS_INTERPRETATION_LABQ).tiffsave(f);
             return true;
         },
         2},
        {"p3.heic", [&](const char* f) { return write_p3_heic(source, QString::fromLocal8Bit(f)); },
         4, true},
        {"icc.avif",
         [&](const char* f) {
             converted_to(source, colord_profiles + "AdobeRGB1998.icc")
                 .heifsave(f, vips::VImage::option()->set("compression",
                                                          VIPS_FOREIGN_HEIF_COMPRESSION_AV1));
             return true;
         },
         3},
        // Lossy JPEG XL decodes to linear sRGB whatever its source's profile was.
        {"lossy.jxl",
         [&](const char* f) {
             const std::string png = std::string(f) + ".png";
             converted_to(source, colord_profiles + "AdobeRGB1998.icc").pngsave(png.c_str());
             const SaverUnblocked jxl_saver("VipsForeignSaveJxl", "VipsForeignSaveJxlFile");
             vips::VImage::new_from_file(png.c_str())
                 .jxlsave(f, vips::VImage::option()->set("Q", 90));
             return true;
         },
         4},
        {"grey.png",
         [&](const char* f) {
             converted_to(source, free_profiles + "Gray-CIE_L.icc").pngsave(f);
             return true;
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* file = name_of(c.name);
        bool written = false;
        try {
            written = c.write(file);
        } catch (const vips::VError& error) {
            vips_error_clear();
            ADD_FAILURE() << "can't write " << c.name << ": " << error.what();
        }
        if (!written) continue;
        const QString picture_file = QString::fromLocal8Bit(file);
        const Colours meant =
            c.meant_are_the_source ? column_colours : library_colours(picture_file);
        for (const Path& way : paths()) {
            SCOPED_TRACE(way.name);
            const std::optional<Picture> shown = way.pixels(picture_file);
            EXPECT_TRUE(shown.has_value());
            if (shown) {
                EXPECT_LE(farthest(colours_of(*shown), meant), c.tolerance)
                    << "shown " << text(colours_of(*shown)) << ", meant " << text(meant);
            }
        }
    }
}

// The columns of a picture turned by half a turn, in the source's order.
Colours reversed(Colours colours) {
    std::reverse(colours.begin(), colours.end());
    return colours;
}

QByteArray profile_bytes(const std::string& file) {
    QFile profile(QString::fromStdString(file));
    return profile.open(QIODevice::ReadOnly) ? profile.readAll() : QByteArray();
}

// A copy saved turned and cut at full resolution, read back as a colour-managed program reads
// it, has the source's colours: sRGB pixels with the sRGB profile, whether the screen is sRGB or
// the pictures were shown in a wide screen's own colours.
TEST_F(ColourTrue, SavedCopiesKeepTheColours) {
    const char* source = name_of("prophoto.png");
    converted_to(six_columns(), colord_profiles + "ProPhotoRGB.icc", 16).pngsave(source);
    const Colours meant = library_colours(QString::fromLocal8Bit(source));
    for (const bool wide_screen : {false, true}) {
        SCOPED_TRACE(wide_screen ? "wide screen" : "sRGB screen");
        ASSERT_EQ(
            imaging::use_display_profile(
                wide_screen ? profile_bytes(colord_profiles + "WideGamutRGB.icc") : QByteArray()),
            wide_screen);
        const std::optional<Picture> view =
            Picture::open_for_view(QString::fromLocal8Bit(source), turned_half);
        ASSERT_TRUE(view.has_value());
        const std::optional<Picture> turned = view->turned(2);
        ASSERT_TRUE(turned.has_value());
        // A cut that keeps a band across every column.
        const std::optional<Picture> cut =
            turned->cut(0, picture_height / 4, picture_width, picture_height * 3 / 4);
        ASSERT_TRUE(cut.has_value());
        for (const char* name : {"copy.png", "copy.jpg", "copy.tif", "copy.webp"}) {
            SCOPED_TRACE(name);
            const QString copy = path(name);
            ASSERT_TRUE(cut->save(copy));
            const vips::VImage read =
                vips::VImage::new_from_file(QFile::encodeName(copy).constData());
            EXPECT_NE(read.get_typeof(VIPS_META_ICC_NAME), 0u);
            EXPECT_LE(farthest(reversed(library_colours(copy)), meant), 4)
                << "saved " << text(reversed(library_colours(copy))) << ", meant " << text(meant);
        }
    }
    imaging::use_display_profile({});
}

// A screen that names its profile gets every picture in that profile's colours: a tagged one
// converted from its own profile, an untagged one from sRGB. A profile that is no screen's
// (grey) leaves the screen sRGB.
TEST_F(ColourTrue, PicturesAreConvertedToTheScreensProfile) {
    const std::string wide = colord_profiles + "WideGamutRGB.icc";
    const vips::VImage source = six_columns();
    const char* untagged = name_of("untagged.png");
    source.pngsave(untagged);
    const char* adobe = name_of("adobe.png");
    converted_to(source, colord_profiles + "AdobeRGB1998.icc").pngsave(adobe);
    ASSERT_TRUE(imaging::use_display_profile(profile_bytes(wide)));
    for (const char* file : {untagged, adobe}) {
        SCOPED_TRACE(file);
        vips::VImage image = vips::VImage::new_from_file(file);
        const Colours meant = colours_of(image.icc_transform(
            wide.c_str(),
            vips::VImage::option()->set("embedded", true)->set("input_profile", "srgb")));
        for (const Path& way : paths()) {
            SCOPED_TRACE(way.name);
            const std::optional<Picture> shown = way.pixels(QString::fromLocal8Bit(file));
            ASSERT_TRUE(shown.has_value());
            EXPECT_LE(farthest(colours_of(*shown), meant), 2)
                << "shown " << text(colours_of(*shown)) << ", meant " << text(meant);
        }
    }
    EXPECT_FALSE(imaging::use_display_profile(profile_bytes(free_profiles + "Gray-CIE_L.icc")));
    EXPECT_EQ(colours_of(*Picture::open(QString::fromLocal8Bit(untagged))), column_colours);
    imaging::use_display_profile({});
}

}  // namespace
