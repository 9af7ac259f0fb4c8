// Writes one photograph four times at 24 megapixels, for prepare_bench to set the cost of the
// colour conversion against: as JPEG and as PNG, each untagged and with the AdobeRGB (1998)
// profile of Debian's colord-data embedded, from the very same pixels.
//
//   make_profiled FOLDER [PHOTO]   (PHOTO: libjxl-testdata's flower by default)
#include <vips/vips8>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int width = 6000, height = 4000;  // 24 megapixels
constexpr int jpeg_quality = 90;
constexpr const char* default_photo = "/usr/share/libjxl-testdata/jxl/flower/flower.png";
constexpr const char* profile_file = "/usr/share/color/icc/colord/AdobeRGB1998.icc";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_profiled FOLDER [PHOTO]\n");
        return 2;
    }
    if (VIPS_INIT(argv[0])) return 1;
    const std::string folder = argv[1];
    std::ifstream file(profile_file, std::ios::binary);
    const std::string profile((std::istreambuf_iterator<char>(file)), {});
    if (profile.empty()) {
        std::fprintf(stderr, "make_profiled: can't read %s (colord-data)\n", profile_file);
        return 1;
    }
    try {
        vips::VImage photo = vips::VImage::new_from_file(argc > 2 ? argv[2] : default_photo);
        if (photo.bands() > 3) photo = photo.extract_band(0, vips::VImage::option()->set("n", 3));
        photo = photo.cast(VIPS_FORMAT_UCHAR)
                    .resize(static_cast<double>(width) / photo.width(),
                            vips::VImage::option()->set(
                                "vscale", static_cast<double>(height) / photo.height()))
                    .copy_memory();
        vips::VImage untagged = photo.copy();
        untagged.remove(VIPS_META_ICC_NAME);
        vips::VImage tagged = untagged.copy();
        vips_image_set_blob_copy(tagged.get_image(), VIPS_META_ICC_NAME, profile.data(),
                                 profile.size());
        // An option list is used up by the call it is given to.
        untagged.jpegsave((folder + "/1-untagged.jpg").c_str(),
                          vips::VImage::option()->set("Q", jpeg_quality));
        tagged.jpegsave((folder + "/2-adobergb.jpg").c_str(),
                        vips::VImage::option()->set("Q", jpeg_quality));
        untagged.pngsave((folder + "/3-untagged.png").c_str());
        tagged.pngsave((folder + "/4-adobergb.png").c_str());
    } catch (const vips::VError& error) {
        std::fprintf(stderr, "make_profiled: %s\n", error.what());
        return 1;
    }
    return 0;
}
