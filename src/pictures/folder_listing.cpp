#include "pictures/folder_listing.h"

#include <QFile>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <utility>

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

}  // namespace

std::optional<FolderListing> list_folder(const QString& folder) {
    const QByteArray encoded = QFile::encodeName(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(encoded.constData()), ::closedir);
    if (!dir) return std::nullopt;

    struct Entry {
        QString name;
        std::string key;  // natural_key(name)
        bool file;
    };
    std::vector<Entry> found;
    while (const dirent* entry = ::readdir(dir.get())) {
        const char* n = entry->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
        QString name = QFile::decodeName(n);
        std::string key = natural_key(name);
        found.push_back({std::move(name), std::move(key), is_file(encoded, entry)});
    }
    // The platform's listing has no stable order; people expect 2 before 10.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        const int order = a.key.compare(b.key);
        return order != 0 ? order < 0 : a.name < b.name;
    });

    FolderListing listing;
    listing.entries.reserve(static_cast<qsizetype>(found.size()));
    for (const Entry& e : found) {
        listing.entries.push_back(e.name);
        if (e.file) listing.files.push_back(e.name);
    }
    return listing;
}

bool can_list_folder(const QString& folder) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr) return false;
    ::closedir(dir);
    return true;
}
