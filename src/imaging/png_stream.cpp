#include "imaging/png_stream.h"

#include "imaging/png_reader.h"

#include <memory>

namespace imaging {

namespace {

// Rows the sequential cache keeps behind the one asked for, as the library's own loaders do:
// a resize reads a few rows above the one it makes.
constexpr int cached_rows = 8;
constexpr const char* error_domain = "pngload";

struct StreamState {
    std::unique_ptr<PngReader> reader;
    int next_row = 0;
};
using SharedState = std::shared_ptr<StreamState>;

// The region's rows, read on from where the last region ended; the sequential cache above
// asks for whole rows from top to bottom, one region at a time.
int generate_rows(VipsRegion* out, void* /*sequence*/, void* a, void* /*b*/, gboolean* /*stop*/) {
    StreamState& state = **static_cast<SharedState*>(a);
    const VipsRect& rect = out->valid;
    if (rect.left != 0 || rect.width != state.reader->width() || rect.top != state.next_row) {
        vips_error(error_domain, "%s", "rows asked for out of order");
        return -1;
    }
    for (int y = rect.top; y < rect.top + rect.height; ++y) {
        if (!state.reader->read_row(VIPS_REGION_ADDR(out, 0, y))) {
            vips_error(error_domain, "%s", state.reader->damage().toUtf8().constData());
            return -1;
        }
        ++state.next_row;
    }
    return 0;
}

// The image holds its share of the state until it is closed.
void release_state(VipsImage* /*image*/, gpointer state) {
    delete static_cast<SharedState*>(state);
}

bool same_layout(const PngReader& reader, const vips::VImage& header) {
    const VipsBandFormat format = reader.band_bytes() == 2 ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR;
    return header.width() == reader.width() && header.height() == reader.height() &&
           header.bands() == reader.bands() && header.format() == format &&
           header.coding() == VIPS_CODING_NONE;
}

}  // namespace

std::optional<PngStream> png_stream(const PictureFile& file, const vips::VImage& header) {
    auto state = std::make_shared<StreamState>();
    state->reader = PngReader::open(file, PngReader::Rows::as_loader, nullptr);
    // A header libpng can't read is left to the library's loader, which says why.
    if (!state->reader || state->reader->interlaced() || !same_layout(*state->reader, header))
        return std::nullopt;
    VipsImage* rows = vips_image_new();
    // Every field of the loader's header: size, bands, format, interpretation, profile, EXIF.
    auto* held = new SharedState(state);
    g_signal_connect(rows, "close", G_CALLBACK(release_state), held);
    if (vips_image_pipelinev(rows, VIPS_DEMAND_STYLE_THINSTRIP, header.get_image(), nullptr) ||
        vips_image_generate(rows, nullptr, generate_rows, nullptr, held, nullptr)) {
        g_object_unref(rows);
        throw vips::VError();
    }
    const vips::VImage image =
        vips::VImage(rows).sequential(vips::VImage::option()->set("tile_height", cached_rows));
    const auto damage = [state] {
        state->reader->finish();
        return state->reader->damage();
    };
    return PngStream{image, damage};
}

}  // namespace imaging
