#include "fileops/safe_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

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

bool write_all(int fd, const QByteArray& bytes) {
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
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
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).path());

    struct stat old {};
    const bool replacing = mode == Replace::in_one_step && ::stat(target.constData(), &old) == 0;
    if (mode == Replace::never && ::access(target.constData(), F_OK) == 0)
        return fail(why, QStringLiteral("the file exists"), EEXIST);

    QByteArray temporary;
    const int fd = create_temporary(folder, &temporary);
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

    if (mode == Replace::in_one_step) {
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
