/*
 * Picks a name by checking two listings: the files' bases, which block a stem whatever their
 * extension, and the full names of all entries, which block only an identical name. The stem is
 * tried first, then the numbered candidates in rising order. Nothing is reserved here, so the
 * write itself must still refuse a name taken in the meantime.
 */
#include "fileops/name_rule.h"

#include <algorithm>

namespace {

constexpr int suffix_code_points = 4;  // "__" and two characters
constexpr int suffix_digits = 2;

bool same_name(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool any_base(const QStringList& bases, const QString& wanted) {
    return std::any_of(bases.begin(), bases.end(),
                       [&](const QString& b) { return same_name(b, wanted); });
}

}  // namespace

// The last period counts: "a.tar.gz" gives "a.tar" and ".gz", and ".hidden" has an empty base.
QString name_base(const QString& file_name) {
    const qsizetype period = file_name.lastIndexOf(u'.');
    return period < 0 ? file_name : file_name.left(period);
}

QString name_extension(const QString& file_name) {
    const qsizetype period = file_name.lastIndexOf(u'.');
    return period < 0 ? QString() : file_name.mid(period);
}

// "cat__07" becomes "cat", but "cat__7" stays whole, as its fourth-last character is "t".
QString without_number_suffix(const QString& base) {
    const QList<uint> code_points = base.toUcs4();
    const qsizetype n = code_points.size();
    const qsizetype start = n - suffix_code_points;  // where "__" would begin
    if (start < 0 || code_points[start] != u'_' || code_points[start + 1] != u'_') return base;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(code_points.constData()), start);
}

std::optional<QString> new_base(const QString& source_name, const QStringList& folder_files,
                                const QStringList& folder_entries) {
    const QString stem = without_number_suffix(name_base(source_name));
    const QString extension = name_extension(source_name);
    const auto held = [&](const QString& base) {
        return std::any_of(folder_entries.begin(), folder_entries.end(), [&](const QString& entry) {
            return same_name(entry, base + extension);
        });
    };
    QStringList bases;
    bases.reserve(folder_files.size());
    for (const QString& file : folder_files) bases << name_base(file);

    // A lone cat.png or cat__03.png is enough to deny "cat" to cat.jpg.
    const bool clash = std::any_of(bases.begin(), bases.end(), [&](const QString& b) {
        return same_name(without_number_suffix(b), stem) || same_name(b, stem);
    });
    if (!clash && !held(stem)) return stem;
    // With cat__00.png and cat__02.jpg in the folder, cat.jpg becomes "cat__01": the first gap is
    // used, not the number after the highest.
    for (int n = 0; n < number_suffixes; ++n) {
        const QString candidate = stem + QStringLiteral("__") +
                                  QStringLiteral("%1").arg(n, suffix_digits, 10, QChar(u'0'));
        if (!any_base(bases, candidate) && !held(candidate)) return candidate;
    }
    return std::nullopt;
}
