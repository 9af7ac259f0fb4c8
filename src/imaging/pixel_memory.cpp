#include "imaging/pixel_memory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace imaging {

namespace {

constexpr std::size_t populate_from_bytes = std::size_t{4} << 20;
// Each buffer starts with its size; the pixels follow, aligned for any use.
constexpr std::size_t header_bytes = 64;

std::size_t size_of(const unsigned char* block) {
    std::size_t bytes = 0;
    std::memcpy(&bytes, block, sizeof bytes);
    return bytes;
}

unsigned char* new_block(std::size_t bytes) {
    const std::size_t total = header_bytes + bytes;
    if (bytes < populate_from_bytes) return static_cast<unsigned char*>(std::calloc(total, 1));
    // The system fills in every page in one call, instead of one fault per page on first use.
    void* block = mmap(nullptr, total, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return block == MAP_FAILED ? nullptr : static_cast<unsigned char*>(block);
}

}  // namespace

void* zeroed_pixels(std::size_t bytes) {
    unsigned char* block = new_block(bytes);
    if (block == nullptr) return nullptr;
    std::memcpy(block, &bytes, sizeof bytes);
    return block + header_bytes;
}

void release_pixels(void* memory) {
    if (memory == nullptr) return;
    unsigned char* block = static_cast<unsigned char*>(memory) - header_bytes;
    const std::size_t bytes = size_of(block);
    if (bytes < populate_from_bytes) {
        std::free(block);
    } else {
        munmap(block, header_bytes + bytes);
    }
}

}  // namespace imaging
