/*
 * Boils down what the system says of a path or an open file to a few values that can be compared
 * later.
 */
#include "imaging/file_identity.h"

#include <sys/stat.h>

#include "platform/file_names.h"

namespace imaging {

namespace {

constexpr std::int64_t nanoseconds_per_second = 1'000'000'000;

}  // namespace

std::optional<FileIdentity> file_identity(const QString& path) {
    struct stat info {};
    // stat() follows symbolic links, so a link gets the identity of its target.
    if (::stat(platform::encode_file_name(path).constData(), &info) != 0) return std::nullopt;
    return file_identity_of(info);
}

FileIdentity file_identity_of(const struct stat& info) {
    FileIdentity id;
    id.size = info.st_size;
    // 2 s and 5 ns become 2'000'000'005.
    id.modified_ns = static_cast<std::int64_t>(info.st_mtim.tv_sec) * nanoseconds_per_second +
                     info.st_mtim.tv_nsec;
    id.inode = info.st_ino;
    id.device = info.st_dev;
    return id;
}

}  // namespace imaging
