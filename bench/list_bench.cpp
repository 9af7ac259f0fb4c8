// Listing a large folder: the directory read and natural ordering alone (list_folder) and the
// picture list the viewer makes of it (readfile). The folder is made once, in a temporary
// directory, of $LIST_FILES empty files (default 100,000) named like a camera's.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "core/viewer.h"
#include "pictures/folder_listing.h"
#include "pictures/picture_list.h"
#include "platform/clock.h"
#include "support/scripted_choosers.h"

namespace {

constexpr int default_file_count = 100000;

int file_count() {
    const char* asked = std::getenv("LIST_FILES");
    return asked && *asked ? std::atoi(asked) : default_file_count;
}

// Names whose numbers need natural order: "IMG 9.jpg" before "IMG 10.jpg".
const QTemporaryDir& big_folder() {
    static QTemporaryDir dir;
    static const bool made = [] {
        const int n = file_count();
        for (int i = 1; i <= n; ++i) {
            QFile f(dir.filePath(QString("IMG %1.jpg").arg(i)));
            if (!f.open(QIODevice::WriteOnly)) return false;
        }
        return true;
    }();
    if (!made) std::fprintf(stderr, "list_bench: can't make the folder\n");
    return dir;
}

void list_folder_only(benchmark::State& state) {
    const QString folder = big_folder().path();
    for (auto _ : state) {
        std::optional<FolderListing> listing = list_folder(folder);
        benchmark::DoNotOptimize(listing);
        state.counters["files"] = listing ? listing->files.size() : 0;
    }
}

void readfile_list(benchmark::State& state) {
    const QString folder = big_folder().path();
    QTemporaryDir settings;
    platform::RealClock clock;
    platform::ScriptedChoosers choosers;
    Viewer v(clock, choosers, ProcessControl{});
    v.cwd = settings.path();
    v.filepath = folder;
    for (auto _ : state) {
        v.setprevfolder = 1;
        readfile(v);
        state.counters["files"] = v.count;
    }
}

}  // namespace

BENCHMARK(list_folder_only)->Unit(benchmark::kMillisecond);
BENCHMARK(readfile_list)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
