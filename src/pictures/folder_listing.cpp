#include "pictures/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "pictures/natural_order.h"
#include "platform/file_names.h"

namespace {

bool is_file(const QByteArray& folder, const dirent* entry) {
    if (entry->d_type == DT_REG) return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
    // Links and file systems without entry types: ask for what the entry leads to.
    struct stat info {};
    const QByteArray path = folder + '/' + entry->d_name;
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::optional<FolderListing> list_folder(const QString& folder) {
    const QByteArray encoded = platform::encode_file_name(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(encoded.constData()), ::closedir);
    if (!dir) return std::nullopt;

    std::vector<QString> names;
    std::vector<bool> file;
    while (const dirent* entry = ::readdir(dir.get())) {
        const char* n = entry->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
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
