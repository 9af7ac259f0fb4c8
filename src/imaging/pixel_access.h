#pragma once
// Inside the image layer only: building pictures from raw pixel buffers.
#include "imaging/file_identity.h"
#include "imaging/picture.h"

namespace imaging {

class PixelAccess {
public:
    using Buffer = Picture::Buffer;

    // Zeroed (black) rows for width x height; throws std::bad_alloc when memory runs out.
    static Buffer allocate(int width, int height);
    // Takes memory that the image library allocated (freed with g_free).
    static Buffer adopt_library_memory(void* data);
    // No rows: for a picture whose full pixels are still in `source`.
    static Buffer allocate_unset();
    // A picture of the stored size that holds only `prepared`; its full pixels are decoded from
    // `source` when needed, and only while the file still has `identity`, which it had when
    // `prepared` was made. `source_turns` and `source_box`: the full pixels are the file's
    // turned and then cut so.
    static Picture undecoded(int width, int height, const QString& source,
                             const FileIdentity& identity, std::vector<Picture> prepared,
                             int source_turns = 0, std::optional<QRect> source_box = std::nullopt);
    // What turned(turns) (no box) or cut(box) of a picture opened for a view gives.
    struct View {
        int turns = 0;
        std::optional<QRect> box;
        Picture picture;
    };
    // Only while `of` is made, before any copy of it exists: copies share its views.
    static void add_view(Picture& of, View view);
    static Picture make(int width, int height, Buffer data) {
        return Picture(width, height, std::move(data));
    }
    static std::size_t byte_count(int width, int height) {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    }
};

}  // namespace imaging
