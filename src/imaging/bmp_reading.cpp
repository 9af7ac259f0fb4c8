#include "imaging/bmp_reading.h"

#include "imaging/failure.h"

#include <QImageReader>
#include <QtEndian>
#include <cstdlib>

namespace imaging {

namespace {

const QByteArray bmp_magic("BM");

// Offsets into the file header (14 bytes) and the info header that follows it.
constexpr int pixel_offset_at = 10;
constexpr int info_size_at = 14;
constexpr int width_at = 18;
constexpr int height_at = 22;
constexpr int bit_count_at = 28;
constexpr int compression_at = 30;
constexpr int info_header_bytes = 40;
constexpr int headers_bytes = 14 + info_header_bytes;

constexpr quint32 uncompressed = 0;
constexpr quint32 bit_fields = 3;
constexpr quint32 alpha_bit_fields = 6;

// Qt's reader fills a short file's missing rows and reports success; for the uncompressed
// layouts the file's length shows whether every row is there. Compressed and old-style
// files are left to Qt.
bool rows_missing(QIODevice& file) {
    const QByteArray head = file.read(headers_bytes);
    if (head.size() < headers_bytes ||
        qFromLittleEndian<quint32>(head.constData() + info_size_at) < info_header_bytes) {
        return false;
    }
    const quint32 compression = qFromLittleEndian<quint32>(head.constData() + compression_at);
    if (compression != uncompressed && compression != bit_fields &&
        compression != alpha_bit_fields) {
        return false;
    }
    const std::int64_t width =
        std::abs(std::int64_t{qFromLittleEndian<qint32>(head.constData() + width_at)});
    const std::int64_t height =
        std::abs(std::int64_t{qFromLittleEndian<qint32>(head.constData() + height_at)});
    const std::int64_t bit_count = qFromLittleEndian<quint16>(head.constData() + bit_count_at);
    const std::int64_t row_bytes = (bit_count * width + 31) / 32 * 4;  // rows padded to 4 bytes
    const std::int64_t pixel_offset =
        qFromLittleEndian<quint32>(head.constData() + pixel_offset_at);
    return pixel_offset + row_bytes * height > file.size();
}

constexpr quint32 run_length_8 = 1;
constexpr quint32 run_length_4 = 2;
// Escapes of the run-length streams, after a zero count.
constexpr int end_of_line = 0;
constexpr int end_of_bitmap = 1;
constexpr int delta = 2;

// Qt's reader draws what it can of a broken run-length stream (runs past the row's end, moves
// past the picture, a stream that stops without its end) and reports success; a sound stream
// keeps every pixel inside the picture and ends with its end code.
bool runs_damaged(QIODevice& file) {
    file.seek(0);
    const QByteArray head = file.read(headers_bytes);
    if (head.size() < headers_bytes) return false;
    const quint32 compression = qFromLittleEndian<quint32>(head.constData() + compression_at);
    if (compression != run_length_8 && compression != run_length_4) return false;
    const std::int64_t width =
        std::abs(std::int64_t{qFromLittleEndian<qint32>(head.constData() + width_at)});
    const std::int64_t height =
        std::abs(std::int64_t{qFromLittleEndian<qint32>(head.constData() + height_at)});
    if (!file.seek(qFromLittleEndian<quint32>(head.constData() + pixel_offset_at))) return true;
    const auto next = [&file](int* value) {
        char c = 0;
        if (!file.getChar(&c)) return false;
        *value = static_cast<unsigned char>(c);
        return true;
    };
    std::int64_t x = 0;
    std::int64_t y = 0;
    for (;;) {
        int count = 0;
        int code = 0;
        if (!next(&count) || !next(&code)) return true;  // no end code
        if (count > 0) {                                 // `count` pixels of one value
            if (y >= height || x + count > width) return true;
            x += count;
        } else if (code == end_of_line) {
            x = 0;
            if (++y > height) return true;
        } else if (code == end_of_bitmap) {
            return false;
        } else if (code == delta) {
            int dx = 0;
            int dy = 0;
            if (!next(&dx) || !next(&dy)) return true;
            x += dx;
            y += dy;
            if (x > width || y >= height) return true;
        } else {  // `code` pixels given one by one, padded to two bytes
            if (y >= height || x + code > width) return true;
            x += code;
            const int bytes = compression == run_length_8 ? code : (code + 1) / 2;
            if (file.skip(bytes + bytes % 2) != bytes + bytes % 2) return true;
        }
    }
}

}  // namespace

bool is_bmp(const PictureFile& file) { return file.starts_with(bmp_magic); }

std::optional<Picture> open_bmp(const PictureFile& file, QString* why) {
    init_image_library();  // raises Qt's allocation limit to the pixel limit
    const std::unique_ptr<QIODevice> pixels = file.device();
    QImageReader reader(pixels.get(), "bmp");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid()) {
        fail(why, QStringLiteral("damaged BMP: %1").arg(reader.errorString()));
        return std::nullopt;
    }
    if (over_limit(size.width(), size.height())) {
        fail(why, too_large(size.width(), size.height()));
        return std::nullopt;
    }
    // The checks read on a device of their own, so that the reader's position stays its own.
    const std::unique_ptr<QIODevice> checked = file.device();
    if (rows_missing(*checked)) {
        fail(why, QStringLiteral("damaged BMP: the file is shorter than its pixels"));
        return std::nullopt;
    }
    if (runs_damaged(*checked)) {
        fail(why, QStringLiteral("damaged BMP: its runs leave the picture or stop short"));
        return std::nullopt;
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        fail(why, QStringLiteral("damaged BMP: %1").arg(reader.errorString()));
        return std::nullopt;
    }
    try {
        return Picture::from_qimage(image);
    } catch (const std::bad_alloc&) {
        fail(why, QStringLiteral("not enough memory for the picture"));
    }
    return std::nullopt;
}

}  // namespace imaging
