#include "app/frame_log.h"

#include <cstdio>
#include <cstdlib>

#include "core/viewer.h"

namespace {
constexpr const char* frame_log_variable = "ZELVANE_FRAME_LOG";
constexpr double ms_per_second = 1000;
// About 25 bytes a line: a quarter of an hour of frames at 60 Hz before the first write.
constexpr std::size_t log_buffer_bytes = 2 * 1024 * 1024;
}  // namespace

void log_frames_if_asked(Viewer& v) {
    const char* path = std::getenv(frame_log_variable);
    if (!path || !*path) return;
    std::FILE* log = std::fopen(path, "w");
    if (!log) {
        std::fprintf(stderr, "%s: can't write %s\n", frame_log_variable, path);
        return;
    }
    // The program's end flushes every stream; the buffer lives as long as the process.
    static char* const buffer = new char[log_buffer_bytes];
    std::setvbuf(log, buffer, _IOFBF, log_buffer_bytes);
    v.probes.on_frame = [log](double slot, double now, FramePace) {
        std::fprintf(log, "%.6f %.3f\n", now, (now - slot) * ms_per_second);
    };
}
