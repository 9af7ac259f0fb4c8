/*
 * Loads a file in one pass: open_regular_file supplies the descriptor, a loop fills a fixed
 * buffer, and the bytes are handed over if no read failed and the bound was kept.
 */
#include "platform/small_file.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/file_names.h"

namespace platform {

std::optional<QByteArray> read_small_file(const QString& path) {
    struct stat info {};
    const int fd = open_regular_file(path, &info, FollowLinks::by_the_link_rule);
    if (fd < 0) return std::nullopt;
    std::optional<QByteArray> content;
    // One byte more than the bound tells a file that is too long, whatever its size said.
    QByteArray bytes(small_file_max_bytes + 1, Qt::Uninitialized);
    qsizetype done = 0;
    bool failed = false;
    while (done < bytes.size()) {
        const ssize_t got =
            ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        // A signal cut the read short before any byte came: try again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failed = true;
        if (got <= 0) break;
        done += got;
    }
    // A file of 65536 bytes passes; a longer one fills all 65537 and is refused.
    if (!failed && done <= small_file_max_bytes) {
        bytes.truncate(done);
        content = std::move(bytes);
    }
    ::close(fd);
    return content;
}

}  // namespace platform
