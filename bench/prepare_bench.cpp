// The time to prepare one picture for the view: open it, size it to the picture canvas width
// keeping its aspect, and fit it inside the canvas. One benchmark per file of $PHOTO_FOLDER.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QSize>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/start_geometry.h"
#include "imaging/picture.h"
#include "pictures/folder_listing.h"

namespace {

const QSize bench_screen(1920, 1080);  // pixels: the canvas the viewer starts with on it

struct CanvasSize {
    int width;
    int height;
};

int scaled(int length, double scale) { return std::max(1, static_cast<int>(std::lround(length * scale))); }

void prepare(benchmark::State& state, const QString& path, CanvasSize canvas) {
    for (auto _ : state) {
        std::optional<imaging::Picture> picture = imaging::Picture::open(path);
        if (!picture) {
            state.SkipWithError("can't be opened");
            return;
        }
        const double width_scale = static_cast<double>(canvas.width) / picture->width();
        imaging::Picture at_width = picture->resized(canvas.width, scaled(picture->height(), width_scale));
        const double fit_scale = std::min(width_scale, static_cast<double>(canvas.height) / picture->height());
        imaging::Picture fitted =
            picture->resized(scaled(picture->width(), fit_scale), scaled(picture->height(), fit_scale));
        benchmark::DoNotOptimize(at_width);
        benchmark::DoNotOptimize(fitted);
        state.counters["megapixels"] = picture->width() * static_cast<double>(picture->height()) / 1e6;
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* folder = std::getenv("PHOTO_FOLDER");
    if (!folder || !*folder) {
        std::fprintf(stderr, "prepare_bench: PHOTO_FOLDER is not set; nothing to measure\n");
        return 0;
    }
    const QString dir = QString::fromLocal8Bit(folder);
    const std::optional<FolderListing> listing = list_folder(dir);
    if (!listing) {
        std::fprintf(stderr, "prepare_bench: can't list %s\n", folder);
        return 1;
    }
    const StartGeometry g = start_geometry(bench_screen);
    const CanvasSize canvas{g.canvas_width, g.height};
    for (const QString& file : listing->files) {
        benchmark::RegisterBenchmark(file.toUtf8().constData(), prepare, dir + "/" + file, canvas)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
