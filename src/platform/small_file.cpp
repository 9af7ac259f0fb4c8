#include "platform/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/file_names.h"
#include "platform/link_rule.h"

namespace platform {

std::optional<QByteArray> read_small_file(const QString& path) {
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer; it is refused below.
    const QByteArray name = encode_file_name(path);
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(name.constData(), flags | O_NOFOLLOW);
    // A link is followed only where the protected-links rule allows it.
    if (fd < 0 && errno == ELOOP && check_link(name) == LinkCheck::may_follow)
        fd = ::open(name.constData(), flags);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<QByteArray> content;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // One byte more than the bound tells a file that is too long, whatever its size said.
        QByteArray bytes(small_file_max_bytes + 1, Qt::Uninitialized);
        qsizetype done = 0;
        bool failed = false;
        while (done < bytes.size()) {
            const ssize_t got =
                ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) failed = true;
            if (got <= 0) break;
            done += got;
        }
        if (!failed && done <= small_file_max_bytes) {
            bytes.truncate(done);
            content = std::move(bytes);
        }
    }
    ::close(fd);
    return content;
}

}  // namespace platform
