/*
 * Opens a picture file once, records its identity and size, and hands out readers that share the
 * one descriptor. open() refuses an empty or oversized file before a PictureFile exists; source(),
 * stream() and device() then adapt the descriptor to libvips, stdio and Qt. Reads through all
 * three end in read_descriptor(), which passes its offset with each call, so the descriptor's own
 * file position is never used. A source or stream keeps its place in a Reader, a device in
 * QIODevice. Each holds a shared_ptr to the Descriptor, so it may outlive the PictureFile it came
 * from.
 */
#include "imaging/picture_file.h"

#include <unistd.h>

#include <cerrno>
#include <limits>

#include "imaging/failure.h"
#include "imaging/picture.h"
#include "platform/file_names.h"

namespace imaging {

// Owns the open file: the destructor closes fd, so share it by pointer and never copy it, or the
// same number would be closed twice.
struct PictureFile::Descriptor {
    int fd = -1;
    FileIdentity identity;
    ~Descriptor() { ::close(fd); }
};

namespace {

using Descriptor = PictureFile::Descriptor;

// Makes one successful pread at most: the count may be below `length`, 0 means the end of the
// file, and -1 an error with its reason in errno.
std::int64_t read_descriptor(const Descriptor& file, std::int64_t offset, void* buffer,
                             std::int64_t length) {
    for (;;) {
        const ssize_t got = ::pread(file.fd, buffer, static_cast<size_t>(length), offset);
        if (got < 0 && errno == EINTR) continue;
        return got;
    }
}

// A reader's own position in the file; what the image library's source and the stdio stream
// read through.
struct Reader {
    std::shared_ptr<const Descriptor> file;
    std::int64_t position = 0;

    std::int64_t read(void* buffer, std::int64_t length) {
        const std::int64_t got = read_descriptor(*file, position, buffer, length);
        // Advances by what arrived, not by what was asked for, so a short read continues at the
        // right byte; at the end or on an error the position stays.
        if (got > 0) position += got;
        return got;
    }
    // The new position, -1 when it would fall before the start.
    std::int64_t seek(std::int64_t offset, int whence) {
        std::int64_t base = 0;
        if (whence == SEEK_CUR) base = position;
        if (whence == SEEK_END) base = file->identity.size;
        // Compared before anything changes: from position 10, an offset of -10 gives 0, while -11
        // is refused and the position stays 10. A place past the end is accepted, and reads there
        // return 0 bytes.
        if (offset < -base) return -1;
        position = base + offset;
        return position;
    }
};

gint64 on_source_read(VipsSourceCustom*, void* buffer, gint64 length, gpointer reader) {
    return static_cast<Reader*>(reader)->read(buffer, length);
}

gint64 on_source_seek(VipsSourceCustom*, gint64 offset, int whence, gpointer reader) {
    return static_cast<Reader*>(reader)->seek(offset, whence);
}

void delete_reader(gpointer reader, GClosure*) { delete static_cast<Reader*>(reader); }

ssize_t on_stream_read(void* reader, char* buffer, size_t length) {
    const std::int64_t got = static_cast<Reader*>(reader)->read(
        buffer, static_cast<std::int64_t>(
                    std::min<size_t>(length, std::numeric_limits<std::int64_t>::max())));
    return static_cast<ssize_t>(got);
}

int on_stream_seek(void* reader, off64_t* offset, int whence) {
    const std::int64_t at = static_cast<Reader*>(reader)->seek(*offset, whence);
    if (at < 0) return -1;
    *offset = at;
    return 0;
}

int on_stream_close(void* reader) {
    delete static_cast<Reader*>(reader);
    return 0;
}

// Qt's view of a reader: QIODevice keeps the position, each read is a pread at it.
class DescriptorDevice : public QIODevice {
public:
    explicit DescriptorDevice(std::shared_ptr<const Descriptor> file) : file_(std::move(file)) {
        QIODevice::open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return file_->identity.size; }

protected:
    qint64 readData(char* data, qint64 length) override {
        return read_descriptor(*file_, pos(), data, length);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<const Descriptor> file_;
};

}  // namespace

PictureFile::PictureFile(std::shared_ptr<const Descriptor> descriptor)
    : descriptor_(std::move(descriptor)) {}

std::optional<PictureFile> PictureFile::open(const QString& path, QString* why) {
    struct stat info {};
    const int fd = platform::open_regular_file(path, &info);
    if (fd < 0) {
        fail(why, QStringLiteral("can't read the file"));
        return std::nullopt;
    }
    auto descriptor = std::make_shared<Descriptor>();
    // Owned from here on, so the early returns below close the file through ~Descriptor.
    descriptor->fd = fd;
    descriptor->identity = file_identity_of(info);
    const std::int64_t size = descriptor->identity.size;
    if (size == 0) {
        fail(why, QStringLiteral("empty file"));
        return std::nullopt;
    }
    // Before a byte is read: a file this large holds no picture within the pixel limit, and
    // reading it would take the disk for many seconds.
    if (size > max_picture_file_bytes) {
        fail(why, QStringLiteral("file of %1 bytes is over the limit of %2 bytes")
                      .arg(size)
                      .arg(max_picture_file_bytes));
        return std::nullopt;
    }
    return PictureFile(std::move(descriptor));
}

const FileIdentity& PictureFile::identity() const { return descriptor_->identity; }

std::int64_t PictureFile::read_at(std::int64_t offset, void* buffer, std::int64_t length) const {
    return read_descriptor(*descriptor_, offset, buffer, length);
}

bool PictureFile::starts_with(const QByteArray& magic) const {
    QByteArray start(magic.size(), Qt::Uninitialized);
    // The count is compared first: a 3-byte file asked for an 8-byte magic gives 3, and the
    // unfilled rest of the buffer is never looked at.
    return read_at(0, start.data(), start.size()) == start.size() && start == magic;
}

vips::VSource PictureFile::source() const {
    VipsSourceCustom* custom = vips_source_custom_new();
    auto* reader = new Reader{descriptor_};
    // The reader goes with the source: deleted when the read handler is, at the source's end.
    g_signal_connect_data(custom, "read", G_CALLBACK(on_source_read), reader, delete_reader,
                          GConnectFlags{});
    // Connected without a delete handler, since both handlers share one reader and it must be
    // deleted once.
    g_signal_connect(custom, "seek", G_CALLBACK(on_source_seek), reader);
    // STEAL hands over the reference that vips_source_custom_new() made instead of adding one,
    // which would keep the source and its reader alive for ever.
    return vips::VSource(VIPS_SOURCE(custom), vips::STEAL);
}

PictureFile::Stream PictureFile::stream() const {
    auto* reader = new Reader{descriptor_};
    const cookie_io_functions_t io{on_stream_read, nullptr, on_stream_seek, on_stream_close};
    std::FILE* stream = fopencookie(reader, "rb", io);
    // Without a stream, on_stream_close() never runs, so the reader is deleted here; otherwise
    // fclose() leads to its deletion.
    if (stream == nullptr) delete reader;
    return Stream(stream);
}

std::unique_ptr<QIODevice> PictureFile::device() const {
    return std::make_unique<DescriptorDevice>(descriptor_);
}

}  // namespace imaging
