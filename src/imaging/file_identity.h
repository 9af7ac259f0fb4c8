#pragma once
// What tells one version of a file from another. A picture that is read from its file again
// later (the full pixels of a picture opened for a few sizes, a picture prepared ahead) is the
// same picture only while its file keeps this identity.
#include <sys/stat.h>

#include <QString>
#include <cstdint>
#include <optional>

namespace imaging {

struct FileIdentity {
    std::int64_t size = 0;         // bytes
    std::int64_t modified_ns = 0;  // modification time, nanoseconds since the epoch
    std::uint64_t inode = 0;
    std::uint64_t device = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Nothing when the file can't be looked at (gone, no permission).
std::optional<FileIdentity> file_identity(const QString& path);
// The identity of what stat() or fstat() said of a file.
FileIdentity file_identity_of(const struct stat& info);

}  // namespace imaging
