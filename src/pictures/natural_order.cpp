#include "pictures/natural_order.h"

namespace {

bool is_digit(QChar c) { return c >= u'0' && c <= u'9'; }

// Compares the digit runs a[ia..ea) and b[ib..eb) by value; -1, 0 or 1.
int compare_numbers(const QString& a, qsizetype ia, qsizetype ea, const QString& b, qsizetype ib,
                    qsizetype eb) {
    while (ia < ea - 1 && a[ia] == u'0') ++ia;  // leading zeros carry no value
    while (ib < eb - 1 && b[ib] == u'0') ++ib;
    if (ea - ia != eb - ib) return ea - ia < eb - ib ? -1 : 1;
    for (; ia < ea; ++ia, ++ib) {
        if (a[ia] != b[ib]) return a[ia] < b[ib] ? -1 : 1;
    }
    return 0;
}

}  // namespace

bool natural_less(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && is_digit(a[ei])) ++ei;
            while (ej < b.size() && is_digit(b[ej])) ++ej;
            if (int c = compare_numbers(a, i, ei, b, j, ej)) return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    if ((i < a.size()) != (j < b.size())) return i >= a.size();  // the shorter name first
    // Names equal in natural order ("a01", "a1", "A1") still need a fixed order.
    return a < b;
}
