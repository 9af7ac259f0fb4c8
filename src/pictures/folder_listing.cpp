#include "pictures/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "pictures/natural_order.h"
#include "platform/file_names.h"
#include "platform/safe_writer.h"

namespace {

bool is_file(const QByteArray& folder, const dirent* entry) {
    if (entry->d_type == DT_REG) return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
    // Links and file systems without entry types: ask for what the entry leads to.
    struct stat info {};
    const QByteArray path = folder + '/' + entry->d_name;
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

constexpr std::int64_t nanoseconds_per_second = 1'000'000'000;
// The coarsest step in which common file systems keep times (FAT: 2 seconds). A change is given
// a time at most this much before the moment it happens.
constexpr std::int64_t coarsest_time_step_ns = 2 * nanoseconds_per_second;

// The clock that file systems take their times from (for those that keep coarse times).
std::int64_t coarse_now_ns() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * nanoseconds_per_second + now.tv_nsec;
}

}  // namespace

std::optional<FolderStamp> folder_stamp(const QString& folder) {
    struct stat info {};
    if (::stat(platform::encode_file_name(folder).constData(), &info) != 0) return std::nullopt;
    return FolderStamp{static_cast<std::uint64_t>(info.st_dev),
                       static_cast<std::uint64_t>(info.st_ino),
                       static_cast<std::int64_t>(info.st_mtim.tv_sec) * nanoseconds_per_second +
                           info.st_mtim.tv_nsec};
}

std::optional<KeptListing> list_folder_to_keep(const QString& folder) {
    // Read before the stamp: a change from here on is given a time after
    // began - coarsest_time_step_ns, so it moves a folder time from before that on.
    const std::int64_t began = coarse_now_ns();
    std::optional<FolderStamp> stamp = folder_stamp(folder);
    std::optional<FolderListing> listing = list_folder(folder);
    if (!listing) return std::nullopt;
    if (stamp && stamp->modified_ns > began - coarsest_time_step_ns) stamp.reset();
    return KeptListing{folder, stamp, std::move(*listing)};
}

std::optional<FolderListing> take_if_unchanged(KeptListing&& kept, const QString& folder) {
    if (kept.folder != folder || !kept.stamp || folder_stamp(folder) != kept.stamp)
        return std::nullopt;
    return std::move(kept.listing);
}

std::optional<FolderListing> list_folder(const QString& folder) {
    const QByteArray encoded = platform::encode_file_name(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(encoded.constData()), ::closedir);
    if (!dir) return std::nullopt;

    std::vector<QString> names;
    std::vector<bool> file;
    while (const dirent* entry = ::readdir(dir.get())) {
        const char* n = entry->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
        // A file that a write of ours is making (or that a killed one left) is no entry.
        if (platform::is_temporary_name(n)) continue;
        // Kept byte for byte: a name that is no UTF-8 must still name its file when opened.
        names.push_back(platform::decode_file_name(n));
        file.push_back(is_file(encoded, entry));
    }
    // The platform's listing has no stable order; people expect 2 before 10.
    const std::vector<std::uint32_t> order = natural_order_of(names);

    FolderListing listing;
    listing.entries.reserve(static_cast<qsizetype>(names.size()));
    for (std::uint32_t i : order) {
        if (file[i]) listing.files.push_back(names[i]);
        listing.entries.push_back(std::move(names[i]));
    }
    return listing;
}

bool can_list_folder(const QString& folder) {
    DIR* dir = ::opendir(platform::encode_file_name(folder).constData());
    if (dir == nullptr) return false;
    ::closedir(dir);
    return true;
}
