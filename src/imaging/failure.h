#pragma once
// Inside the image layer only: handing back why an open or a save failed.
#include <QString>
#include <cstdint>

namespace imaging {

// Stores the reason when one is wanted; always false.
bool fail(QString* why, const QString& reason);

bool over_limit(std::int64_t width, std::int64_t height);
QString too_large(std::int64_t width, std::int64_t height);

// Why a resize to width x height failed, from the image library's own words.
QString resize_failed(int width, int height, const char* library_error);

}  // namespace imaging
