// Listing a large folder: the directory read and natural ordering alone (list_folder), the
// picture list the viewer makes of it (readfile), and the readfile of start-up, which takes up
// the listing made while the splash showed. The folder is made once, in a temporary directory,
// of $LIST_FILES empty files (default 100,000) named like a camera's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "core/viewer.h"
#include "pictures/folder_listing.h"
#include "pictures/picture_list.h"
#include "pictures/settings_files.h"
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
        // As a folder of photos is: changed long before it is viewed (a folder changed a moment
        // ago is listed anew after the splash).
        const timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
        return ::utimensat(AT_FDCWD, QFile::encodeName(dir.path()).constData(), times, 0) == 0;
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
    v.verticalfolder = settings.filePath(QString::fromUtf8(folder_file_name));
    v.filepath = folder;
    for (auto _ : state) {
        v.setprevfolder = 1;
        readfile(v);
        state.counters["files"] = v.count;
    }
}

// Only readfile is timed: what the window waits for after the splash.
void readfile_after_start_listing(benchmark::State& state) {
    const QString folder = big_folder().path();
    QTemporaryDir settings;
    {
        QFile file(settings.filePath(QString::fromUtf8(folder_file_name)));
        if (!file.open(QIODevice::WriteOnly))
            std::fprintf(stderr, "list_bench: no settings file\n");
        file.write(folder.toUtf8());
    }
    platform::RealClock clock;
    platform::ScriptedChoosers choosers;
    Viewer v(clock, choosers, ProcessControl{});
    v.cwd = settings.path();
    v.verticalfolder = settings.filePath(QString::fromUtf8(folder_file_name));
    for (auto _ : state) {
        state.PauseTiming();
        v.setprevfolder = 1;
        list_start_folder_ahead(v);
        v.filepath = folder;  // as start-up reads it from the settings file
        // At start-up the list is empty: freeing the last round's names is no part of it.
        v.name = QStringList{};
        v.files = QStringList{};
        state.ResumeTiming();
        readfile(v);
        state.counters["files"] = v.count;
    }
}

}  // namespace

BENCHMARK(list_folder_only)->Unit(benchmark::kMillisecond);
BENCHMARK(readfile_list)->Unit(benchmark::kMillisecond);
BENCHMARK(readfile_after_start_listing)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
