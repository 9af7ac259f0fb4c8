#pragma once
// Folders that refuse writes, for the tests of what a failed write leaves behind. Only root may
// mount a file system, and root writes through any permission bits: as root the folder becomes a
// small tmpfs of its own (which can be filled up and remounted read-only); otherwise it is a
// plain folder whose write permission is taken away, and a full disk can't be had.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QString>

class FolderLimits {
public:
    FolderLimits() = default;
    FolderLimits(const FolderLimits&) = delete;
    FolderLimits& operator=(const FolderLimits&) = delete;
    ~FolderLimits() {
        if (!folder_.isEmpty() && !mounted_) ::chmod(QFile::encodeName(folder_).constData(), 0755);
        if (mounted_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }

    static bool root() { return ::geteuid() == 0; }

    // Makes `folder`: as root on a tmpfs of `kilobytes`, else a plain folder.
    bool prepare(const QString& folder, int kilobytes) {
        folder_ = folder;
        if (!QDir().mkpath(folder)) return false;
        if (!root()) return true;
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0,
                           options.constData()) == 0;
        return mounted_;
    }

    // From now on nothing can be added to, changed in or removed from the folder.
    bool make_read_only() {
        const QByteArray f = QFile::encodeName(folder_);
        if (mounted_)
            return ::mount(nullptr, f.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        return ::chmod(f.constData(), 0555) == 0;
    }

    // Fills the tmpfs to the last byte (root only): a file named "filler" takes all its space.
    bool fill() {
        if (!mounted_) return false;
        QFile filler(folder_ + "/filler");
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size()) {
        }
        return true;
    }

private:
    QString folder_;
    bool mounted_ = false;
};
