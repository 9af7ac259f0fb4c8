#pragma once
// Inside the image layer only (includes libvips): a picture file opened once, and the readers
// that every part of an open reads it through.
//
// The name is looked up once. A file swapped for a FIFO while the stream runs, or a name on a
// network mount that no longer answers, would hold whatever opens it by name again (the image
// library's loader probe, a source it reopens after minimising it, a second check of the file)
// for ever; so nothing opens the name again, and every reader below reads this one descriptor
// at a position of its own (pread), so that readers on several threads never move each other.
#include <vips/vips8>

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "imaging/file_identity.h"

namespace imaging {

class PictureFile {
public:
    // The regular file at `path`, opened without waiting; nothing, with the reason in `why` when
    // given, when it is missing, no regular file, unreadable, empty or over
    // max_picture_file_bytes (checked before a byte is read).
    static std::optional<PictureFile> open(const QString& path, QString* why);

    // The version of the file that was opened.
    const FileIdentity& identity() const;
    // Up to `length` bytes from `offset`; the count read, -1 on a read error.
    std::int64_t read_at(std::int64_t offset, void* buffer, std::int64_t length) const;
    // Whether the file starts with `magic`.
    bool starts_with(const QByteArray& magic) const;

    // Each of these reads from the file's start at a position of its own and keeps the file
    // open while it lives (the descriptor is closed when the last of them and this are gone).
    // A source for the image library's *_source loaders.
    vips::VSource source() const;
    // A stdio stream, closed when it goes; empty when none can be made.
    struct StreamCloser {
        void operator()(std::FILE* stream) const { std::fclose(stream); }
    };
    using Stream = std::unique_ptr<std::FILE, StreamCloser>;
    Stream stream() const;
    // A read-only device for Qt's readers, open already.
    std::unique_ptr<QIODevice> device() const;

    struct Descriptor;

private:
    explicit PictureFile(std::shared_ptr<const Descriptor> descriptor);
    std::shared_ptr<const Descriptor> descriptor_;
};

}  // namespace imaging
