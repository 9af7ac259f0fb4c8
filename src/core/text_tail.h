#pragma once
// Texts too long for their place (folder paths in the panel and in the folder warning box) are
// shown by their end, where the folder's own name is.
#include <QString>

// The last `n` code points of `text`, or all of it when it is not longer. A character outside
// the basic plane (a surrogate pair) counts once and is never cut in half; any other UTF-16 unit,
// a lone surrogate too (a file name's byte that was no UTF-8, platform/file_names.h), counts once
// and is kept as it is.
QString last_code_points(const QString& text, int n);
