// Starting libvips with an allow-list of loaders. Loaders for documents, vector drawings,
// scientific formats and the catch-all toolkit loader must never see a user's file, so every
// loader is blocked and only the raster picture loaders are opened again.
#include "imaging/image_library.h"

#include <malloc.h>

#include "imaging/library_messages.h"
#include "imaging/picture.h"

#include <QImageReader>
#include <QtGlobal>
#include <array>
#include <atomic>
#include <mutex>
#include <string_view>

namespace imaging {

namespace {

constexpr const char* all_loaders_class = "VipsForeignLoad";

// Base classes: unblocking one opens its file, buffer and source variants.
constexpr std::array allowed_loader_families{
    "VipsForeignLoadJpeg", "VipsForeignLoadPng",  "VipsForeignLoadSpng", "VipsForeignLoadNsgif",
    "VipsForeignLoadWebp", "VipsForeignLoadTiff", "VipsForeignLoadHeif",
    "VipsForeignLoadJxl",  // marked untrusted by libvips 8.14, wanted all the same
};

// What vips_foreign_find_load_source() names for a file (it also names blocked loaders). Every
// allowed loader reads sources in libvips 8.14, so a file is read through the one descriptor it
// was opened with (picture_file.h).
constexpr std::array allowed_source_loaders{
    "VipsForeignLoadJpegSource",  "VipsForeignLoadPngSource",  "VipsForeignLoadSpngSource",
    "VipsForeignLoadNsgifSource", "VipsForeignLoadWebpSource", "VipsForeignLoadTiffSource",
    "VipsForeignLoadHeifSource",  "VipsForeignLoadJxlSource",
};

// BMP goes through QImageReader, which refuses images over its allocation limit (256 MB by
// default); the largest allowed picture as 32-bit pixels must fit.
constexpr int qt_allocation_limit_mb =
    static_cast<int>(max_picture_pixels * 4 / (1024 * 1024)) + 64;

bool ready = false;

// The library logs in its own domain; fatal errors still end the program after the handler.
constexpr const char* library_log_domain = "VIPS";
constexpr auto library_log_levels = static_cast<GLogLevelFlags>(
    G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG);
std::atomic<bool> library_messages_shown{false};

// Runs on whichever thread the library logs from.
void library_log(const gchar* domain, GLogLevelFlags level, const gchar* text, gpointer) {
    if (library_messages_shown.load(std::memory_order_relaxed))
        g_log_default_handler(domain, level, text, nullptr);
}

// Pixel buffers from this size up are mapped on their own and unmapped when freed. A fixed
// threshold keeps the allocator from raising it after each freed picture, which would put the
// next pictures into heap arenas (one per thread that allocates) that seldom shrink again.
constexpr int own_mapping_from_bytes = 1 << 20;
constexpr int heap_arenas_max = 2;

void start_library() {
    mallopt(M_MMAP_THRESHOLD, own_mapping_from_bytes);
    // Each of the library's worker threads would get a heap arena of its own, and every arena
    // keeps what was freed in it: over a long run memory grew by tens of megabytes that way.
    mallopt(M_ARENA_MAX, heap_arenas_max);
    // Before the start: starting may warn already (a plugin that doesn't load).
    g_log_set_handler(library_log_domain, library_log_levels, library_log, nullptr);
    if (VIPS_INIT("imaging")) {
        qWarning("imaging: libvips failed to start: %s", take_library_error().c_str());
        return;
    }
    // The operation cache keys loads by file name and memory images by address: a file
    // replaced on disk, or new pixels in reused memory, would come back as the old pixels.
    vips_cache_set_max(0);
    // The library's run-time vector code stays on: without it a preparation takes a fifth to a
    // third longer. The system's vector library (liborc 0.4.33) edits its list of code memory
    // without a lock when code is compiled and when it is freed, and the worker and the display
    // thread resizing together once corrupted the heap that way; every resize builds and drops
    // its pipeline under one lock (ResizePipeline), the only place where we make the library
    // compile or free such code.
    vips_block_untrusted_set(TRUE);
    vips_operation_block_set(all_loaders_class, TRUE);
    for (const char* family : allowed_loader_families) {
        if (g_type_from_name(family) != 0) {
            vips_operation_block_set(family, FALSE);
        }
    }
    if (QImageReader::allocationLimit() < qt_allocation_limit_mb) {
        QImageReader::setAllocationLimit(qt_allocation_limit_mb);
    }
    ready = true;
}

}  // namespace

void show_library_messages(bool shown) {
    library_messages_shown.store(shown, std::memory_order_relaxed);
}

void init_image_library() {
    static std::once_flag started;
    std::call_once(started, start_library);
}

bool image_library_ready() {
    init_image_library();
    return ready;
}

std::string allowed_loader_for(const vips::VSource& source) {
    const char* found = vips_foreign_find_load_source(source.get_source());
    if (found == nullptr) {
        vips_error_clear();
        return {};
    }
    for (const char* allowed : allowed_source_loaders) {
        if (std::string_view(found) == allowed) {
            const char* nickname = vips_nickname_find(g_type_from_name(found));
            return nickname ? nickname : std::string{};
        }
    }
    return {};
}

std::string take_library_error() {
    std::string text = vips_error_buffer();
    vips_error_clear();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

}  // namespace imaging
