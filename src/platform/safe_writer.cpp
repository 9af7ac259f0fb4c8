#include "platform/safe_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/file_names.h"

namespace platform {

namespace {

constexpr int temporary_name_attempts = 16;
constexpr mode_t new_file_mode = 0666;  // the process's umask takes off what it forbids
constexpr mode_t permission_bits = 07777;
constexpr char temporary_prefix[] = ".saving-";
constexpr char temporary_suffix[] = ".tmp";
constexpr qsizetype temporary_hex_digits_max = 16;  // a 64-bit random number

bool fail(QString* why, const QString& what, int error) {
    if (why) *why = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
    return false;
}

QByteArray temporary_name(const QByteArray& folder) {
    return folder + '/' + temporary_prefix +
           QByteArray::number(QRandomGenerator::global()->generate64(), 16) + temporary_suffix;
}

// The file being written. Its descriptor holds a lock on it for as long as it is open, so that a
// temporary file of a live write is told from one that a killed write left (the lock goes with
// the process). `name` is empty while the file has none.
struct Temporary {
    int fd = -1;
    QByteArray name;
};

// A temporary file of the folder that nobody else has opened. Where the file system has them, an
// unnamed one (O_TMPFILE), which no kill at any moment leaves behind; otherwise one created new
// (O_EXCL), hidden, and named without the target's name so that a long target name can't make it
// too long. false with errno when the folder takes no new file.
bool create_temporary(const QByteArray& folder, bool unnamed, Temporary* t) {
    t->name.clear();
    t->fd =
        unnamed ? ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, new_file_mode) : -1;
    for (int attempt = 0; t->fd < 0 && attempt < temporary_name_attempts; ++attempt) {
        t->name = temporary_name(folder);
        t->fd = ::open(t->name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, new_file_mode);
        if (t->fd < 0 && errno != EEXIST) break;
    }
    if (t->fd < 0) {
        t->name.clear();
        return false;
    }
    // A file system without locks leaves its temporary files to be never listed, not cleared.
    (void)::flock(t->fd, LOCK_EX | LOCK_NB);
    return true;
}

// Gives the unnamed file `fd` the name `to`; fails with EEXIST when the name is taken, and with
// another error when the file can't be named here at all.
bool link_unnamed(int fd, const QByteArray& to) {
    const QByteArray own = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, own.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST) return false;
    // Without /proc: the same straight from the descriptor, which older kernels allow only to
    // privileged processes.
    return ::linkat(fd, "", AT_FDCWD, to.constData(), AT_EMPTY_PATH) == 0;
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
    // Without blocking: a FIFO has no reader, and no device is written to. Nor through a link
    // that appeared since the target was chosen.
    const int fd = ::open(target.constData(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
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

namespace {

enum class Named { yes, no, cannot_name_unnamed };

// Gives the written temporary file the target's name, by `mode`.
Named give_name(Temporary* t, const QByteArray& folder, const QByteArray& target, Replace mode) {
    if (t->name.isEmpty()) {
        // Unnamed: a new file is linked in under its name, which fails when the name is taken.
        if (mode == Replace::never) {
            if (link_unnamed(t->fd, target)) return Named::yes;
            return errno == EEXIST ? Named::no : Named::cannot_name_unnamed;
        }
        // A replacement takes a temporary name first: no call links a file over another. Only
        // a kill between this and the rename can leave the name behind.
        for (int attempt = 0; attempt < temporary_name_attempts; ++attempt) {
            const QByteArray name = temporary_name(folder);
            if (link_unnamed(t->fd, name)) {
                t->name = name;
                break;
            }
            if (errno != EEXIST) return Named::cannot_name_unnamed;
        }
        if (t->name.isEmpty()) return Named::no;
    }
    if (mode != Replace::never)
        return ::rename(t->name.constData(), target.constData()) == 0 ? Named::yes : Named::no;
    if (take_name_without_replacing(t->name, target, NoReplaceStep::rename)) return Named::yes;
    // File systems without the flag refuse it as unknown; a hard link doesn't replace either.
    if ((errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) &&
        take_name_without_replacing(t->name, target, NoReplaceStep::link))
        return Named::yes;
    return Named::no;
}

// The bytes, and the old file's permission bits when it is replaced, on the disk.
bool fill(int fd, const QByteArray& bytes, const struct stat* old) {
    if (!write_all(fd, bytes) || (old && ::fchmod(fd, old->st_mode & permission_bits) != 0) ||
        ::fsync(fd) != 0)
        return false;
    // Some file systems report a failed write only when a descriptor is closed: a copy is, and
    // the descriptor itself keeps the lock until the file has its name.
    const int copy = ::dup(fd);
    return copy >= 0 && ::close(copy) == 0;
}

}  // namespace

bool write_file_safely(const QString& path, const QByteArray& bytes, Replace mode, QString* why) {
    const QByteArray target = encode_file_name(path);
    const QByteArray folder = encode_file_name(QFileInfo(path).path());

    struct stat old {};
    const bool replacing = mode != Replace::never && ::stat(target.constData(), &old) == 0;
    if (mode == Replace::never && ::access(target.constData(), F_OK) == 0)
        return fail(why, QStringLiteral("the file exists"), EEXIST);
    if (replacing && !S_ISREG(old.st_mode))
        return fail(why, QStringLiteral("not a regular file"), EINVAL);

    Temporary t;
    const auto give_up = [&](const QString& what) {
        const int error = errno;
        if (!t.name.isEmpty()) ::unlink(t.name.constData());
        ::close(t.fd);
        return fail(why, what, error);
    };
    // A file system that makes unnamed files but can't name them here is written as one without.
    for (const bool unnamed : {true, false}) {
        if (!create_temporary(folder, unnamed, &t)) {
            if (replacing && mode == Replace::in_one_step_or_in_place &&
                (errno == EACCES || errno == EPERM))
                return write_in_place(target, bytes, why);
            return fail(why, QStringLiteral("can't create a file in the folder"), errno);
        }
        if (!fill(t.fd, bytes, replacing ? &old : nullptr))
            return give_up(QStringLiteral("can't write the file"));
        const Named named = give_name(&t, folder, target, mode);
        if (named == Named::no)
            return give_up(mode == Replace::never ? QStringLiteral("can't give the file its name")
                                                  : QStringLiteral("can't replace the file"));
        if (named == Named::yes) break;
        ::close(t.fd);
    }
    ::close(t.fd);  // its bytes were on the disk before it took the name
    sync_folder(folder);
    // A write that gave its file a temporary name clears those that killed writes left there.
    if (!t.name.isEmpty()) clear_stale_temporaries(folder);
    return true;
}

bool is_temporary_name(QByteArrayView name) {
    const QByteArrayView prefix(temporary_prefix), suffix(temporary_suffix);
    if (!name.startsWith(prefix) || !name.endsWith(suffix)) return false;
    const QByteArrayView digits =
        name.sliced(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.isEmpty() || digits.size() > temporary_hex_digits_max) return false;
    for (const char c : digits)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

void clear_stale_temporaries(const QByteArray& folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.constData()), ::closedir);
    if (!dir) return;
    const int at = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!is_temporary_name(entry->d_name)) continue;
        const int fd = ::openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // Only our own regular files, and only those whose write is over: a live one holds its
        // lock (a write of another viewer, or one a moment before it takes its name).
        struct stat info {};
        struct stat now {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(at, entry->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            now.st_ino == info.st_ino && now.st_dev == info.st_dev)
            ::unlinkat(at, entry->d_name, 0);
        ::close(fd);
    }
}

}  // namespace platform
