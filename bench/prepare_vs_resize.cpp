// The preparation of a picture for the view (what the worker that prepares the next picture does:
// the display-size picture in size mode size_canvas_width, the fitted picture and the thumbnail)
// against the image library's own streamed resize of the same file to the same width, run as its
// command line (`vips thumbnail`). Prints per file the median wall time and the mean CPU time of
// each, and the ratio of the wall times (below 1: the preparation is the faster).
//
//   prepare_vs_resize [--repeats N] FILE...
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/prepare_ahead.h"
#include "core/size_mode.h"
#include "core/sizing.h"
#include "imaging/picture.h"

extern char** environ;

namespace {

// The picture canvas of the stream benchmark: the start size on a 1920 x 1080 screen.
constexpr int canvas_width = 1248, canvas_height = 810;
constexpr int default_repeats = 5;
constexpr const char* library_command = "vips";
// Tall enough never to limit the thumbnail: its width alone decides its size.
constexpr const char* unlimited_height = "10000000";  // the library's largest
constexpr double ms_per_second = 1000;

struct Timing {
    double wall_ms;
    double cpu_s;
};

double seconds(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

double own_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double now_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::optional<Timing> time_preparation(const QString& file, const PrepareRequest& request) {
    const double wall = now_seconds();
    const double cpu = own_cpu_seconds();
    if (!prepare_picture(request)) {
        std::fprintf(stderr, "prepare_vs_resize: can't prepare %s\n", qPrintable(file));
        return std::nullopt;
    }
    return Timing{(now_seconds() - wall) * ms_per_second, own_cpu_seconds() - cpu};
}

std::optional<Timing> time_library_resize(const std::string& file, int width,
                                          const std::string& out) {
    const std::string width_text = std::to_string(width);
    std::vector<std::string> args{library_command, "thumbnail",     file, out, width_text,
                                  "--height",      unlimited_height};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const double wall = now_seconds();
    pid_t child = 0;
    if (posix_spawnp(&child, library_command, nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "prepare_vs_resize: can't run %s\n", library_command);
        return std::nullopt;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "prepare_vs_resize: %s thumbnail failed on %s\n", library_command,
                     file.c_str());
        return std::nullopt;
    }
    return Timing{(now_seconds() - wall) * ms_per_second,
                  seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// The median wall time and the mean CPU time.
Timing summary(std::vector<Timing> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const Timing& a, const Timing& b) { return a.wall_ms < b.wall_ms; });
    double cpu = 0;
    for (const Timing& t : runs) cpu += t.cpu_s;
    return {runs[runs.size() / 2].wall_ms, cpu / static_cast<double>(runs.size())};
}

}  // namespace

int main(int argc, char** argv) {
    int repeats = default_repeats;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--repeats" && i + 1 < argc)
            repeats = std::max(1, std::atoi(argv[++i]));
        else
            files.push_back(arg);
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: prepare_vs_resize [--repeats N] FILE...\n");
        return 2;
    }
    imaging::init_image_library();
    QTemporaryDir scratch;
    if (!scratch.isValid()) return 1;
    const std::string out = (scratch.path() + "/thumbnail.v").toStdString();
    std::printf("%-28s %6s %6s %10s %9s %10s %9s %7s\n", "file", "MP", "width", "prepare_ms",
                "prep_cpu", "library_ms", "lib_cpu", "ratio");
    for (const std::string& name : files) {
        const QString file = QString::fromLocal8Bit(name.c_str());
        const PrepareRequest request{file, canvas_width, canvas_height, size_canvas_width};
        const std::optional<imaging::Picture> probe = prepare_picture(request);  // warms the cache
        if (!probe) {
            std::fprintf(stderr, "prepare_vs_resize: can't prepare %s\n", name.c_str());
            continue;
        }
        const PictureSizes s = picture_sizes(probe->width(), probe->height(), canvas_width,
                                             canvas_height, size_canvas_width);
        std::vector<Timing> ours, library;
        for (int r = 0; r < repeats; ++r) {
            const std::optional<Timing> a = time_preparation(file, request);
            const std::optional<Timing> b = time_library_resize(name, s.xsize, out);
            if (!a || !b) return 1;
            ours.push_back(*a);
            library.push_back(*b);
        }
        const Timing o = summary(ours), l = summary(library);
        const std::string base = name.substr(name.find_last_of('/') + 1);
        std::printf("%-28s %6.1f %6d %10.0f %9.2f %10.0f %9.2f %7.2f\n", base.c_str(),
                    probe->width() * static_cast<double>(probe->height()) / 1e6, s.xsize, o.wall_ms,
                    o.cpu_s, l.wall_ms, l.cpu_s, o.wall_ms / l.wall_ms);
        std::fflush(stdout);
    }
    return 0;
}
