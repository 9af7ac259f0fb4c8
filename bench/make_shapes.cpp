// Writes the pictures of extreme shapes that the memory benchmark streams: very tall, very wide,
// one pixel wide and the largest square the loader accepts, each as a 16-bit RGBA PNG and TIFF
// and as a JPEG (which has no 16-bit or alpha form). The pixels are a smooth gradient with a
// half-transparent band, so that every shape compresses well and still decodes to real colour.
//
//   make_shapes FOLDER
#include <vips/vips8>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

struct Shape {
    int width, height;
};
constexpr Shape shapes[] = {{40, 20000}, {100, 20000}, {20000, 40}, {1, 20000}, {10000, 10000}};

constexpr double full_16_bit = 65535;
constexpr double full_8_bit = 255;
constexpr double half_transparent = 0.5;

// Red across, green down, blue both ways, at `full` for the top of the range.
vips::VImage gradient(Shape s, double full) {
    const vips::VImage xy = vips::VImage::xyz(s.width, s.height);
    const vips::VImage x = xy.extract_band(0) * (full / std::max(1, s.width - 1));
    const vips::VImage y = xy.extract_band(1) * (full / std::max(1, s.height - 1));
    // The list form is the class's own: called on x it would join the list alone.
    return vips::VImage::bandjoin({x, y, (x + y) / 2});
}

// An alpha band: opaque except a half-transparent middle third of the rows.
vips::VImage alpha(Shape s) {
    const vips::VImage y = vips::VImage::xyz(s.width, s.height).extract_band(1);
    // Whole rows: the bounds are rounded down as row numbers.
    const int first_row = s.height / 3;
    const int end_row = 2 * s.height / 3;
    const vips::VImage middle = (y >= first_row).boolean(y < end_row, VIPS_OPERATION_BOOLEAN_AND);
    return middle.ifthenelse(full_16_bit * half_transparent, full_16_bit);
}

void write(const vips::VImage& image, const std::string& file, const std::string& options = "") {
    image.write_to_file((file + options).c_str());
    std::printf("%s\n", file.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_shapes FOLDER\n");
        return 2;
    }
    if (VIPS_INIT(argv[0])) return 1;
    const std::string folder = argv[1];
    try {
        for (const Shape& s : shapes) {
            const std::string name =
                folder + "/" + std::to_string(s.width) + "x" + std::to_string(s.height);
            const vips::VImage rgba16 =
                gradient(s, full_16_bit)
                    .bandjoin(alpha(s))
                    .cast(VIPS_FORMAT_USHORT)
                    .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16));
            write(rgba16, name + "-rgba16.png", "[compression=1]");
            write(rgba16, name + "-rgba16.tif", "[compression=deflate]");
            write(gradient(s, full_8_bit).cast(VIPS_FORMAT_UCHAR), name + ".jpg");
        }
    } catch (const vips::VError& error) {
        std::fprintf(stderr, "make_shapes: %s\n", error.what());
        return 1;
    }
    return 0;
}
