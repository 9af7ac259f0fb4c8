#include "platform/safe_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_names.h"

namespace platform {

namespace {

constexpr int temporary_name_attempts = 16;
constexpr mode_t new_file_mode = 0666;  // the process's umask takes off what it forbids
constexpr mode_t permission_bits = 07777;

bool fail(QString* why, const QString& what, int error) {
    if (why) *why = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
    return false;
}

// A temporary file of the folder that nobody else has opened: created new (O_EXCL), hidden, and
// named without the target's name so that a long target name can't make it too long.
int create_temporary(const QByteArray& folder, QByteArray* name) {
    for (int attempt = 0; attempt < temporary_name_attempts; ++attempt) {
        *name = folder + "/.saving-" +
                QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".tmp";
        const int fd =
            ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, new_file_mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Every byte, from the start of the file.
bool write_all(int fd, const QByteArray& bytes) {
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    off_t offset = 0;
    while (left > 0) {
        const ssize_t written = ::pwrite(fd, at, static_cast<size_t>(left), offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        at += written;
        left -= written;
        offset += written;
    }
    return true;
}

// The whole file, which is no longer than `size` bytes; false when it can't be read.
bool read_all(int fd, off_t size, QByteArray* bytes) {
    bytes->resize(static_cast<qsizetype>(size));
    off_t done = 0;
    while (done < size) {
        const ssize_t got =
            ::pread(fd, bytes->data() + done, static_cast<size_t>(size - done), done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;  // it got shorter meanwhile
        done += got;
    }
    bytes->resize(static_cast<qsizetype>(done));
    return true;
}

// `bytes` as the whole content of the open regular file, or its old content when that fails.
bool rewrite_keeping_old(int fd, const QByteArray& old, const QByteArray& bytes) {
    // More bytes than before need blocks that a full disk may not have: they are taken before the
    // first old byte is overwritten. A file system that can't reserve is written all the same;
    // the old bytes are put back should it run out.
    if (bytes.size() > old.size()) {
        const int error = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
            (void)::ftruncate(fd, static_cast<off_t>(old.size()));
            errno = error;
            return false;
        }
    }
    if (write_all(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
        ::fsync(fd) == 0)
        return true;
    const int error = errno;
    // The old bytes fit where they were: their blocks are still the file's.
    if (write_all(fd, old)) (void)::ftruncate(fd, static_cast<off_t>(old.size()));
    (void)::fsync(fd);
    errno = error;
    return false;
}

// The target rewritten where it is, for a folder that takes no new file.
bool write_in_place(const QByteArray& target, const QByteArray& bytes, QString* why) {
    // Without blocking: a FIFO has no reader, and no device is written to.
    const int fd = ::open(target.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(why, QStringLiteral("can't open the file"), errno);
    struct stat info {};
    QByteArray old;
    bool written = false;
    int error = 0;
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error = EINVAL;
    } else if (info.st_size > in_place_max_bytes || bytes.size() > in_place_max_bytes) {
        error = EFBIG;
    } else {
        written = read_all(fd, info.st_size, &old) && rewrite_keeping_old(fd, old, bytes);
        if (!written) error = errno;
    }
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    return written || fail(why, QStringLiteral("can't write the file in place"), error);
}

// The rename into the folder is on the disk too, once this returns; a file system that can't
// sync a folder has nothing more to write for it.
void sync_folder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool take_name_without_replacing(const QByteArray& from, const QByteArray& to, NoReplaceStep step) {
    if (step == NoReplaceStep::rename)
        return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                           RENAME_NOREPLACE) == 0;
    if (::link(from.constData(), to.constData()) != 0) return false;
    // The file has its name; a temporary name that won't go is only a second name for it.
    ::unlink(from.constData());
    return true;
}

bool write_file_safely(const QString& path, const QByteArray& bytes, Replace mode, QString* why) {
    const QByteArray target = encode_file_name(path);
    const QByteArray folder = encode_file_name(QFileInfo(path).path());

    struct stat old {};
    const bool replacing = mode != Replace::never && ::stat(target.constData(), &old) == 0;
    if (mode == Replace::never && ::access(target.constData(), F_OK) == 0)
        return fail(why, QStringLiteral("the file exists"), EEXIST);
    if (replacing && !S_ISREG(old.st_mode))
        return fail(why, QStringLiteral("not a regular file"), EINVAL);

    QByteArray temporary;
    const int fd = create_temporary(folder, &temporary);
    if (fd < 0 && replacing && mode == Replace::in_one_step_or_in_place &&
        (errno == EACCES || errno == EPERM))
        return write_in_place(target, bytes, why);
    if (fd < 0) return fail(why, QStringLiteral("can't create a file in the folder"), errno);
    const auto give_up = [&](const QString& what) {
        const int error = errno;
        ::unlink(temporary.constData());
        return fail(why, what, error);
    };
    if (!write_all(fd, bytes) || (replacing && ::fchmod(fd, old.st_mode & permission_bits) != 0) ||
        ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return give_up(QStringLiteral("can't write the file"));
    }
    // Some file systems report a failed write only here.
    if (::close(fd) != 0) return give_up(QStringLiteral("can't write the file"));

    if (mode != Replace::never) {
        if (::rename(temporary.constData(), target.constData()) != 0)
            return give_up(QStringLiteral("can't replace the file"));
    } else if (!take_name_without_replacing(temporary, target, NoReplaceStep::rename)) {
        // File systems without the flag refuse it as unknown; a hard link doesn't replace either.
        if ((errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) ||
            !take_name_without_replacing(temporary, target, NoReplaceStep::link))
            return give_up(QStringLiteral("can't give the file its name"));
    }
    sync_folder(folder);
    return true;
}

}  // namespace platform
