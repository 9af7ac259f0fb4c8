#include "pictures/folder_listing.h"

#include <QFile>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <memory>
#include <utility>
#include <vector>

#include "pictures/natural_order.h"

namespace {

bool is_file(const QByteArray& folder, const dirent* entry) {
    if (entry->d_type == DT_REG) return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
    // Links and file systems without entry types: ask for what the entry leads to.
    struct stat info {};
    const QByteArray path = folder + '/' + entry->d_name;
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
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

std::optional<FolderListing> list_folder(const QString& folder) {
    const QByteArray encoded = QFile::encodeName(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(encoded.constData()), ::closedir);
    if (!dir) return std::nullopt;

    std::vector<QString> names;
    std::vector<bool> file;
    SortKeys keys;
    while (const dirent* entry = ::readdir(dir.get())) {
        const char* n = entry->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
        names.push_back(QFile::decodeName(n));
        keys.add(names.back());
        file.push_back(is_file(encoded, entry));
    }
    // The platform's listing has no stable order; people expect 2 before 10.
    const std::vector<std::uint32_t> order =
        keys.order([&](std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });

    FolderListing listing;
    listing.entries.reserve(static_cast<qsizetype>(names.size()));
    for (std::uint32_t i : order) {
        if (file[i]) listing.files.push_back(names[i]);
        listing.entries.push_back(std::move(names[i]));
    }
    return listing;
}

bool can_list_folder(const QString& folder) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr) return false;
    ::closedir(dir);
    return true;
}
