#include "imaging/png_reader.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace imaging {

namespace {

constexpr int opaque = 255;
constexpr int rgb_bands = 3;
constexpr int rgba_bands = 4;

QString damaged(const std::string& reason) {
    return QStringLiteral("damaged PNG: %1").arg(QString::fromStdString(reason));
}

}  // namespace

// What a reader keeps across libpng's long jump out of an error. Lives on the heap, and every
// function that sets the jump changes only these fields after it: locals changed after setjmp()
// are unspecified after the jump.
struct PngReader::State {
    PictureFile::Stream file;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string reason;
    QString damage;
    Rows rows = Rows::checked;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int passes = 1;
    int depth = 8;
    bool interlaced = false;
    // A palette picture's colours as RGBA, and its bands as handed over (3, or 4 with a
    // transparency chunk); no colours for any other picture.
    std::vector<std::array<png_byte, rgba_bands>> palette;
    int palette_bands = rgb_bands;
    int bands = 0;
    int band_bytes = 1;
    // A row as libpng hands it over: a palette picture's indexes, a byte each.
    std::vector<png_byte> row;
    std::uint64_t rows_read = 0;  // over every pass
    bool ended = false;

    ~State() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }

    bool fail(const QString& why) {
        damage = why;
        return false;
    }

    // Index a pixel names beyond the palette. (libpng's own check lets an index one past the
    // palette's end through.)
    bool indexes_in_palette() const {
        if (palette.empty()) return true;
        const png_byte largest = *std::max_element(row.begin(), row.begin() + width);
        return largest < palette.size();
    }

    void expand_palette(unsigned char* pixels) const {
        for (png_uint_32 x = 0; x < width; ++x)
            std::memcpy(pixels + static_cast<std::size_t>(x) * palette_bands,
                        palette[row[x]].data(), palette_bands);
    }
};

namespace {

void on_png_error(png_structp png, png_const_charp message) {
    static_cast<PngReader::State*>(png_get_error_ptr(png))->reason = message;
    png_longjmp(png, 1);
}

// Warnings (a damaged ancillary chunk, which is skipped) are no damage of the picture.
void on_png_warning(png_structp, png_const_charp) {}

void read_palette(PngReader::State& s) {
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(s.png, s.info, &colours, &count);
    png_bytep alpha = nullptr;
    int alpha_count = 0;
    if (png_get_valid(s.png, s.info, PNG_INFO_tRNS)) {
        png_get_tRNS(s.png, s.info, &alpha, &alpha_count, nullptr);
        s.palette_bands = rgba_bands;
    }
    s.palette.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const png_byte a = alpha && i < alpha_count ? alpha[i] : opaque;
        s.palette[i] = {colours[i].red, colours[i].green, colours[i].blue, a};
    }
}

// Reads the header and sets the transforms; false with the reason in `s.reason` on damage.
bool read_header(PngReader::State& s) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_init_io(s.png, s.file.get());
    // The stream's own damage (its checksum, data after its end, palette indexes beyond the
    // palette) is only "benign" to libpng; here it is damage. Ancillary chunks are skipped, so
    // a bad text or colour profile chunk leaves a picture whole.
    png_set_benign_errors(s.png, 0);
    png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // The pixel limit was checked on the header already; libpng's own limit is lower.
    png_set_user_limits(s.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(s.png, s.info);
    s.width = png_get_image_width(s.png, s.info);
    s.height = png_get_image_height(s.png, s.info);
    s.depth = png_get_bit_depth(s.png, s.info);
    s.interlaced = png_get_interlace_type(s.png, s.info) != PNG_INTERLACE_NONE;
    const int colour_type = png_get_color_type(s.png, s.info);
    if (colour_type == PNG_COLOR_TYPE_PALETTE) {
        read_palette(s);
        // An index a byte, so that each is checked and looked up at once.
        png_set_packing(s.png);
    } else if (s.rows == PngReader::Rows::as_loader) {
        if (png_get_valid(s.png, s.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(s.png);
        if (colour_type == PNG_COLOR_TYPE_GRAY && s.depth < 8)
            png_set_expand_gray_1_2_4_to_8(s.png);
        if (s.depth == 16 && std::endian::native == std::endian::little) png_set_swap(s.png);
    }
    s.passes = png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    s.row.assign(png_get_rowbytes(s.png, s.info), 0);
    if (s.palette.empty()) {
        s.bands = png_get_channels(s.png, s.info);
        s.band_bytes = png_get_bit_depth(s.png, s.info) == 16 ? 2 : 1;
    } else {
        s.bands = s.palette_bands;
    }
    return true;
}

// Reads one row (of a pass) into `s.row`; false with the reason in `s.reason` on damage.
bool read_raw_row(PngReader::State& s) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_read_row(s.png, s.row.data(), nullptr);
    return true;
}

bool read_end(PngReader::State& s) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_read_end(s.png, nullptr);
    return true;
}

bool next_row(PngReader::State& s) {
    if (!read_raw_row(s)) return s.fail(damaged(s.reason));
    ++s.rows_read;
    if (!s.indexes_in_palette())
        return s.fail(QStringLiteral("damaged PNG: a pixel names a colour beyond its palette"));
    return true;
}

}  // namespace

PngReader::PngReader(std::unique_ptr<State> state) : state_(std::move(state)) {}

PngReader::~PngReader() = default;

std::unique_ptr<PngReader> PngReader::open(const PictureFile& file, Rows rows, QString* why) {
    auto state = std::make_unique<State>();
    state->rows = rows;
    state->file = file.stream();
    const auto refuse = [why](const QString& reason) {
        if (why) *why = reason;
        return nullptr;
    };
    if (!state->file) return refuse(QStringLiteral("can't read the file"));
    state->png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, state.get(), on_png_error, on_png_warning);
    if (!state->png) return refuse(QStringLiteral("not enough memory to check the picture"));
    state->info = png_create_info_struct(state->png);
    if (!state->info) return refuse(QStringLiteral("not enough memory to check the picture"));
    if (!read_header(*state)) return refuse(damaged(state->reason));
    return std::unique_ptr<PngReader>(new PngReader(std::move(state)));
}

int PngReader::width() const { return static_cast<int>(state_->width); }
int PngReader::height() const { return static_cast<int>(state_->height); }
bool PngReader::interlaced() const { return state_->interlaced; }
int PngReader::bands() const { return state_->bands; }
int PngReader::band_bytes() const { return state_->band_bytes; }
const QString& PngReader::damage() const { return state_->damage; }

bool PngReader::read_row(unsigned char* pixels) {
    State& s = *state_;
    if (!s.damage.isEmpty()) return false;
    if (s.rows != Rows::as_loader || s.interlaced || s.rows_read >= s.height)
        return s.fail(QStringLiteral("PNG rows read out of order"));
    if (!next_row(s)) return false;
    if (s.palette.empty())
        std::memcpy(pixels, s.row.data(), s.row.size());
    else
        s.expand_palette(pixels);
    return true;
}

bool PngReader::finish() {
    State& s = *state_;
    if (!s.damage.isEmpty()) return false;
    if (s.ended) return true;
    const std::uint64_t rows = std::uint64_t{s.height} * static_cast<std::uint64_t>(s.passes);
    while (s.rows_read < rows)
        if (!next_row(s)) return false;
    if (!read_end(s)) return s.fail(damaged(s.reason));
    s.ended = true;
    return true;
}

}  // namespace imaging
