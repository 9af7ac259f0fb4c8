#include "pictures/natural_order.h"

#include <QByteArray>

#include <algorithm>
#include <string_view>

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

// The sort keys of all names, end to end in one string. Names in one folder tend to share a
// long beginning ("IMG_", "holiday 2024 "), so each key also carries, as one number, the
// eight bytes that follow the beginning common to all keys: most comparisons are decided by
// those numbers alone.
class SortKeys {
public:
    void add(const QString& name) {
        const std::size_t offset = bytes_.size();
        append_natural_key(name, bytes_);
        spans_.push_back({offset, bytes_.size() - offset});
    }

    struct Ordered {
        std::uint64_t window;  // bytes [common, common + 8) of the key, big-endian, 0-padded
        std::uint32_t index;   // of the name in the order added
    };

    // Every index, ordered by key; equal keys by `tie_less` of their indexes.
    template <typename TieLess>
    std::vector<std::uint32_t> order(TieLess tie_less) const {
        const std::size_t common = common_prefix();
        std::vector<Ordered> ordered(spans_.size());
        for (std::size_t i = 0; i < spans_.size(); ++i)
            ordered[i] = {window(i, common), static_cast<std::uint32_t>(i)};
        std::sort(ordered.begin(), ordered.end(), [&](const Ordered& a, const Ordered& b) {
            if (a.window != b.window) return a.window < b.window;
            const int by_key = key(a.index).substr(common).compare(key(b.index).substr(common));
            return by_key != 0 ? by_key < 0 : tie_less(a.index, b.index);
        });
        std::vector<std::uint32_t> indexes;
        indexes.reserve(ordered.size());
        for (const Ordered& o : ordered) indexes.push_back(o.index);
        return indexes;
    }

private:
    struct Span {
        std::size_t offset;
        std::size_t length;
    };

    std::string_view key(std::size_t i) const {
        return std::string_view(bytes_).substr(spans_[i].offset, spans_[i].length);
    }

    std::size_t common_prefix() const {
        if (spans_.empty()) return 0;
        const std::string_view first = key(0);
        std::size_t common = first.size();
        for (std::size_t i = 1; i < spans_.size() && common > 0; ++i) {
            const std::string_view k = key(i);
            std::size_t same = 0;
            const std::size_t most = std::min(common, k.size());
            while (same < most && k[same] == first[same]) ++same;
            common = same;
        }
        return common;
    }

    std::uint64_t window(std::size_t i, std::size_t common) const {
        const std::string_view k = key(i);
        std::uint64_t value = 0;
        for (std::size_t b = 0; b < window_bytes; ++b) {
            const std::size_t at = common + b;
            value = value << 8 | (at < k.size() ? static_cast<unsigned char>(k[at]) : 0u);
        }
        return value;
    }

    static constexpr std::size_t window_bytes = sizeof(std::uint64_t);
    std::string bytes_;
    std::vector<Span> spans_;
};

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

std::vector<std::uint32_t> natural_order_of(const std::vector<QString>& names) {
    SortKeys keys;
    for (const QString& name : names) keys.add(name);
    return keys.order([&](std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });
}
