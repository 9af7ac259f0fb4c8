#include "imaging/damage_checks.h"

#include "imaging/png_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace imaging {

namespace {

using File = PictureFile::Stream;

// The check reads beside the decode, through a stream of its own on the file that was opened.
File open_file(const PictureFile& file) { return file.stream(); }

// --- PNG: libpng reads the whole stream to its end chunk, one row at a time -------------------

QString png_damage(const PictureFile& picture_file) {
    QString why;
    const std::unique_ptr<PngReader> reader =
        PngReader::open(picture_file, PngReader::Rows::checked, &why);
    if (!reader) return why;
    reader->finish();
    return reader->damage();
}

// --- JPEG: every coefficient of every component must be refined to its last bit ----------------

constexpr int marker_sof_baseline = 0xc0;
constexpr int marker_sof_last = 0xcf;
constexpr int marker_dht = 0xc4;
constexpr int marker_jpg = 0xc8;
constexpr int marker_dac = 0xcc;
constexpr int marker_rst_first = 0xd0;
constexpr int marker_rst_last = 0xd7;
constexpr int marker_soi = 0xd8;
constexpr int marker_eoi = 0xd9;
constexpr int marker_sos = 0xda;
constexpr int marker_tem = 0x01;
constexpr int coefficients = 64;
constexpr int max_components = 256;  // component ids are bytes
constexpr int not_coded = -1;

// Reads the marker segments of a JPEG; the entropy-coded data between them is skipped.
class JpegMarkers {
public:
    explicit JpegMarkers(std::FILE* file) : file_(file) {}
    int byte() { return std::fgetc(file_); }
    int word() {
        const int high = byte();
        const int low = byte();
        return high < 0 || low < 0 ? -1 : (high << 8) | low;
    }
    bool skip(long bytes) { return bytes >= 0 && std::fseek(file_, bytes, SEEK_CUR) == 0; }
    // The next marker's code after entropy-coded data (or right here), -1 at the end of file.
    int next_marker() {
        for (int c = byte(); c >= 0; c = byte()) {
            if (c != 0xff) continue;
            int code = byte();
            while (code == 0xff) code = byte();
            if (code < 0) return -1;
            if (code != 0 && (code < marker_rst_first || code > marker_rst_last)) return code;
        }
        return -1;
    }

private:
    std::FILE* file_;
};

bool is_frame_marker(int code) {
    return code >= marker_sof_baseline && code <= marker_sof_last && code != marker_dht &&
           code != marker_jpg && code != marker_dac;
}

QString jpeg_damage(const PictureFile& picture_file) {
    const File file = open_file(picture_file);
    if (!file) return QStringLiteral("can't read the file");
    JpegMarkers markers(file.get());
    if (markers.byte() != 0xff || markers.byte() != marker_soi)
        return QStringLiteral("damaged JPEG: no start marker");
    // For each component of the frame, the lowest bit each coefficient is refined to so far.
    std::vector<int> frame_components;
    std::vector<std::array<int, coefficients>> refined(max_components);
    for (auto& bits : refined) bits.fill(not_coded);
    // Not const, so that each return below moves it out.
    QString cut_short = QStringLiteral("damaged JPEG: its scans end before the picture does");
    for (;;) {
        const int code = markers.next_marker();
        if (code < 0) return cut_short;
        if (code == marker_eoi) break;
        if (code == marker_tem || (code >= marker_rst_first && code <= marker_rst_last)) continue;
        const int length = markers.word();
        if (length < 2) return QStringLiteral("damaged JPEG: a marker segment is cut");
        if (is_frame_marker(code)) {
            markers.skip(5);  // precision, height, width
            const int count = markers.byte();
            for (int i = 0; i < count; ++i) {
                const int id = markers.byte();
                if (id < 0) return cut_short;
                frame_components.push_back(id);
                markers.skip(2);
            }
            if (!markers.skip(length - 8 - 3 * std::max(count, 0))) return cut_short;
        } else if (code == marker_sos) {
            const int count = markers.byte();
            std::vector<int> ids;
            for (int i = 0; i < count; ++i) {
                ids.push_back(markers.byte());
                markers.byte();  // table selectors
            }
            const int first = markers.byte();
            const int last = markers.byte();
            const int approximation = markers.byte();
            if (approximation < 0 || first > last || last >= coefficients) return cut_short;
            for (int id : ids) {
                if (id < 0) return cut_short;
                for (int k = first; k <= last; ++k) refined[id][k] = approximation & 0x0f;
            }
        } else if (!markers.skip(length - 2)) {
            return cut_short;
        }
    }
    if (frame_components.empty()) return QStringLiteral("damaged JPEG: no frame");
    for (int id : frame_components)
        for (int bits : refined[id])
            if (bits != 0) return cut_short;
    return {};
}

}  // namespace

bool damage_check_reads_file(const std::string& loader, bool progressive) {
    return loader == "pngload_source" || (loader == "jpegload_source" && progressive);
}

QString damage_after_decode(const std::string& loader, const PictureFile& file, bool progressive) {
    if (!damage_check_reads_file(loader, progressive)) return {};
    return loader == "pngload_source" ? png_damage(file) : jpeg_damage(file);
}

}  // namespace imaging
