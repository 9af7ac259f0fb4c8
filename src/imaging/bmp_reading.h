#pragma once
// Inside the image layer only: BMP files, which Qt reads (libvips would need its catch-all
// toolkit loader, which stays blocked).
#include "imaging/picture.h"

#include <QIODevice>

namespace imaging {

// Whether the device, at its start, holds a BMP file (known by content, not by name).
bool is_bmp(QIODevice& device);

std::optional<Picture> open_bmp(const QString& path, QString* why);

}  // namespace imaging
