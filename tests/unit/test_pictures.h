#pragma once
// Pictures made for tests and how far two pictures differ.
#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "imaging/picture.h"

// A picture whose rows and columns all differ, so that a wrong resize, turn or cut shows; blue
// is `tint` everywhere.
inline imaging::Picture gradient(int width, int height, int tint = 128) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, tint));
    return imaging::Picture::from_qimage(image);
}

// The largest difference of any channel of any pixel; pictures of different sizes differ
// by 256.
inline int max_difference(const imaging::Picture& a, const imaging::Picture& b) {
    if (a.width() != b.width() || a.height() != b.height()) return 256;
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            most = std::max({most, std::abs(a.red(x, y) - b.red(x, y)),
                             std::abs(a.green(x, y) - b.green(x, y)),
                             std::abs(a.blue(x, y) - b.blue(x, y))});
    return most;
}

// The checksum of a PNG chunk (over its type and data).
inline std::uint32_t png_crc32(const char* data, int length) {
    std::uint32_t crc = 0xffffffffu;
    for (int i = 0; i < length; ++i) {
        crc ^= static_cast<std::uint8_t>(data[i]);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real PNG whose header claims another size; its IHDR checksum is made valid again.
inline QByteArray png_claiming(const QByteArray& png, std::uint32_t width, std::uint32_t height) {
    constexpr int ihdr_type_offset = 12;
    constexpr int ihdr_crc_offset = 29;
    QByteArray patched = png;
    qToBigEndian(width, patched.data() + 16);
    qToBigEndian(height, patched.data() + 20);
    qToBigEndian(png_crc32(patched.constData() + ihdr_type_offset, 17),
                 patched.data() + ihdr_crc_offset);
    return patched;
}
