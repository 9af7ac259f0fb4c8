/*
 * Judges a link by its owner and by who may write to the folder holding it, and separately asks
 * the kernel which path an opened name ends at.
 */
#include "platform/link_rule.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

namespace platform {

namespace {

QByteArray folder_of(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    // For "/name" the slash is at 0, and left(0) would give an empty path instead of the root.
    if (slash == 0) return QByteArrayLiteral("/");
    return path.left(slash);
}

}  // namespace

bool link_may_be_followed(const struct stat& link, const struct stat& folder, uid_t follower) {
    if (link.st_uid == follower) return true;
    const mode_t written_by_others = S_IWGRP | S_IWOTH;
    // A folder of mode 0755 passes; 0775 fails on the group's write bit.
    return folder.st_uid == follower && (folder.st_mode & written_by_others) == 0;
}

LinkCheck check_link(const QByteArray& path) {
    struct stat link {};
    if (::lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return LinkCheck::not_a_link;
    struct stat folder {};
    // stat() follows links, so a folder reached through one is judged by the directory it leads
    // to.
    if (::stat(folder_of(path).constData(), &folder) != 0) return LinkCheck::refused;
    return link_may_be_followed(link, folder, ::geteuid()) ? LinkCheck::may_follow
                                                           : LinkCheck::refused;
}

std::optional<QByteArray> followed_link_target(const QByteArray& path) {
    // O_PATH opens nothing for reading or writing: a FIFO or a device at the end doesn't wait.
    const int fd = ::open(path.constData(), O_PATH | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char target[PATH_MAX];
    const QByteArray own = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(own.constData(), target, sizeof target);
    ::close(fd);
    // readlink() cuts a long target without an error, so a completely filled buffer counts as too
    // long.
    if (length <= 0 || length == static_cast<ssize_t>(sizeof target) || target[0] != '/')
        return std::nullopt;
    return QByteArray(target, static_cast<qsizetype>(length));
}

}  // namespace platform
