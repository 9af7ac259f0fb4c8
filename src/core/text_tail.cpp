/*
 * Steps back from the end one code point at a time; n <= 0 gives an empty text.
 */
#include "core/text_tail.h"

QString last_code_points(const QString& text, int n) {
    qsizetype start = text.size();
    for (int taken = 0; taken < n && start > 0; ++taken) {
        --start;
        if (start > 0 && text[start].isLowSurrogate() && text[start - 1].isHighSurrogate()) --start;
    }
    return text.mid(start);
}
