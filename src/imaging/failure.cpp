/*
 * Turns the causes of a failed open, save or resize into readable text, and hands that text back
 * through a pointer that may be null.
 */
#include "imaging/failure.h"

#include "imaging/picture.h"

namespace imaging {

bool fail(QString* why, const QString& reason) {
    if (why) {
        *why = reason;
    }
    return false;
}

bool over_limit(std::int64_t width, std::int64_t height) {
    // The 64-bit parameters keep the product of two int sides from overflowing; a picture of
    // exactly the limit passes.
    return width * height > max_picture_pixels;
}

QString too_large(std::int64_t width, std::int64_t height) {
    return QStringLiteral("picture of %1 x %2 pixels is over the limit of %3 pixels")
        .arg(width)
        .arg(height)
        .arg(max_picture_pixels);
}

QString resize_failed(int width, int height, const char* library_error) {
    return QStringLiteral("resize to %1 x %2 failed: %3")
        .arg(width)
        .arg(height)
        .arg(QString::fromUtf8(library_error).trimmed());
}

}  // namespace imaging
