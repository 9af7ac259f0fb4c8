#pragma once
// Memory for pixels. The stream builds a new strip (two pictures a canvas wide, often over ten
// megabytes) at every join; memory fresh from the system would cost a page fault for every
// 4 KiB on its first fill, several milliseconds per strip, so large buffers are filled in by the
// system in one call when they are made.
#include <cstddef>

namespace imaging {

// `bytes` of zeroed memory, nullptr when there is none; freed with release_pixels.
void* zeroed_pixels(std::size_t bytes);
void release_pixels(void* memory);

}  // namespace imaging
