#include "pictures/natural_order.h"

#include <QByteArray>

#include <algorithm>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A run of digits becomes this marker, a byte counting its digits without the leading zeros,
// and those digits: a longer number sorts after a shorter one and numbers of one length sort by
// their digits. The marker is a digit itself, so that against any other character a run sorts
// as its first digit would.
constexpr char number_marker = '0';
constexpr std::size_t max_digit_count = 255;  // longer runs all count as this long

// The name case-folded, in UTF-8, whose byte order is the order of the characters.
void folded_utf8(const QString& name, std::string& folded) {
    folded.clear();
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80) {
            const QByteArray utf8 = name.toCaseFolded().toUtf8();
            folded.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
            return;
        }
        folded += static_cast<char>(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u);
    }
}

}  // namespace

void append_natural_key(const QString& name, std::string& key) {
    thread_local std::string folded;  // reused: most names need no memory of their own
    folded_utf8(name, folded);
    for (std::size_t i = 0; i < folded.size();) {
        if (!is_digit(folded[i])) {
            key += folded[i++];
            continue;
        }
        std::size_t end = i;
        while (end < folded.size() && is_digit(folded[end])) ++end;
        while (i < end - 1 && folded[i] == '0') ++i;  // leading zeros carry no value
        key += number_marker;
        key += static_cast<char>(static_cast<unsigned char>(std::min(end - i, max_digit_count)));
        key.append(folded, i, end - i);
        i = end;
    }
}

std::string natural_key(const QString& name) {
    std::string key;
    append_natural_key(name, key);
    return key;
}

bool natural_less(const QString& a, const QString& b) {
    const int order = natural_key(a).compare(natural_key(b));
    return order != 0 ? order < 0 : a < b;
}
