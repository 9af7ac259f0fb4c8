#include "core/text_tail.h"

#include <gtest/gtest.h>

#include "pictures/read_folder.h"

namespace {

QString units(std::initializer_list<char16_t> u) {
    return QString(reinterpret_cast<const QChar*>(std::data(u)), static_cast<qsizetype>(u.size()));
}

}  // namespace

// The panel's folder labels and the folder warning box cut paths by this one rule.
TEST(LastCodePoints, CountsCharactersNotUnitsAndKeepsEveryUnitAsItIs) {
    const char16_t kept_byte = 0xDC9F;           // a file name's byte that was no UTF-8
    const char16_t high = 0xD835, low = 0xDC9C;  // U+1D49C as a surrogate pair
    struct Case {
        const char* what;
        QString text;
        int n;
        QString tail;
    };
    const Case cases[] = {
        {"empty", QString(), 3, QString()},
        {"none wanted", QStringLiteral("abc"), 0, QString()},
        {"shorter", QStringLiteral("ab"), 3, QStringLiteral("ab")},
        {"longer", QStringLiteral("abcd"), 3, QStringLiteral("bcd")},
        {"pair at the cut", units({u'a', high, low, u'b'}), 2, units({high, low, u'b'})},
        {"kept byte at the cut", units({u'a', kept_byte, u'b'}), 2, units({kept_byte, u'b'})},
        {"lone high surrogate", units({u'a', u'b', high}), 2, units({u'b', high})},
        {"kept byte after a pair", units({high, low, kept_byte}), 2, units({high, low, kept_byte})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(last_code_points(c.text, c.n), c.tail);
    }
    // The warning box's tail is the same rule: a kept byte is not turned into U+FFFD.
    const QString path =
        QStringLiteral("/pictures/") + units({kept_byte}) + QStringLiteral("abcdefghij");
    EXPECT_EQ(folder_tail(path), path.right(folder_tail_length));
}
