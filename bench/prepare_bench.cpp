// The time to prepare one picture for the view: open it, make its display-size picture (size
// mode size_canvas_width: the picture canvas width, keeping its aspect), its fitted picture
// (the whole picture inside the canvas) and its thumbnail for the sub-window. Two benchmarks per
// file of $PHOTO_FOLDER: "plain/" opens in full and resizes from the full pixels, "ahead/" is
// what the worker that prepares the next picture does (a reduced decode where the sizes allow
// it).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QSize>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/prepare_ahead.h"
#include "core/sizing.h"
#include "core/start_geometry.h"
#include "imaging/picture.h"
#include "pictures/folder_listing.h"

namespace {

const QSize bench_screen(1920, 1080);  // pixels: the canvas the viewer starts with on it

struct CanvasSize {
    int width;
    int height;
};

constexpr int display_size_mode = size_canvas_width;  // as the viewer starts

enum class Way { plain, ahead };

void prepare(benchmark::State& state, const QString& path, CanvasSize canvas, Way way) {
    const PrepareRequest request{path, canvas.width, canvas.height, display_size_mode};
    for (auto _ : state) {
        std::optional<imaging::Picture> picture =
            way == Way::plain ? imaging::Picture::open(path) : prepare_picture(request);
        if (!picture) {
            state.SkipWithError("can't be opened");
            return;
        }
        const PictureSizes s = picture_sizes(picture->width(), picture->height(), canvas.width,
                                             canvas.height, display_size_mode);
        std::optional<imaging::Picture> display = picture->resized(s.xsize, s.ysize);
        std::optional<imaging::Picture> fitted = picture->resized(s.fitted_width, s.fitted_height);
        const QSize t =
            thumbnail_size(picture->width(), picture->height(), canvas.width, canvas.height);
        std::optional<imaging::Picture> thumbnail = picture->resized(t.width(), t.height());
        if (!display || !fitted || !thumbnail) {
            state.SkipWithError("can't be resized");
            return;
        }
        benchmark::DoNotOptimize(display);
        benchmark::DoNotOptimize(fitted);
        benchmark::DoNotOptimize(thumbnail);
        state.counters["megapixels"] =
            picture->width() * static_cast<double>(picture->height()) / 1e6;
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
    const CanvasSize canvas{g.layout.canvas_width, g.height};
    for (const QString& file : listing->files) {
        for (const auto& [name, way] :
             {std::pair{"plain/", Way::plain}, std::pair{"ahead/", Way::ahead}}) {
            benchmark::RegisterBenchmark((name + file).toUtf8().constData(), prepare,
                                         dir + "/" + file, canvas, way)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
