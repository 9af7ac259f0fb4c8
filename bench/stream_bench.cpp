// Runs the viewer on a folder for a fixed time with the real clock and prints how evenly the
// frames came and how long the joins between pictures took.
//
//   stream_bench FOLDER [--seconds S] [--seq 1|0] [--speed N] [--mode 1-4] [--width W --height H]
//                [--wait sleep|spin] [--spin-margin-ms M] [--ahead 1|0] [--panel 1|0] [--fast 1|0]
//                [--views-log FILE] [--start N] [--resizes N]
//                [--restarts 1 [--restarts-log FILE]] [--commands N]
//
// --wait spin paces the frames by a pure busy wait on the clock instead of the viewer's
// sleep-then-spin, to compare the two; --spin-margin-ms sets how much of a sleep-then-spin
// wait is spun; --ahead 0 turns off preparing the next picture ahead;
// --panel 0 hides the control panel that start-up shows over the stream; --fast 1 scrolls in
// the fast mode of the v key; --views-log writes a line per view (position, join gap, lateness
// of the join's frame, latest frame, resident memory) to FILE; --start N starts at picture N
// of the folder, as after a quit there. --resizes N drags the window's corner N times during
// the run (bursts of size changes) and prints how soon after the last change of each the
// picture and the panel come back.
// --restarts 1 measures instead how long Rotate and an accepted crop take to restart the
// stream, on every picture of the folder in turn (--seconds does not apply), and
// --restarts-log writes a line per picture (position, megapixels, rotate ms, crop ms) to FILE.
// --commands N measures instead how soon Down, Up, full screen on and off, the slider's
// release (after a drag, and set at once) and a read-folder change show their result, N times
// each (bench/command_probe.h;
// --seconds does not apply).
// --mode N shows the pictures in size mode N (1 natural, 2 halfway, 3 canvas width, 4 whole).
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/wiring.h"
#include "command_probe.h"
#include "core/display_loop.h"
#include "core/size_mode.h"
#include "core/start_geometry.h"
#include "core/startup.h"
#include "core/viewer.h"
#include "panel/controls.h"
#include "panel/panel_show.h"
#include "pictures/settings_files.h"
#include "platform/clock.h"
#include "resize_probe.h"
#include "restart_probe.h"
#include "stream_recorder.h"
#include "support/scripted_choosers.h"

namespace {

constexpr double default_seconds = 60;
constexpr int default_width = 1248;  // outer canvas, pixels: the start size on a 1920 x 1080 screen
constexpr int default_height = 810;
constexpr double bench_refresh_hz = 60;
constexpr double kilobytes_per_megabyte = 1024;

struct Options {
    QString folder;
    double seconds = default_seconds;
    int seq = 1;
    int speed = -1;
    int width = default_width;
    int height = default_height;
    bool spin_wait = false;
    double spin_margin_ms = platform::RealClock::default_spin_margin * 1000;
    bool ahead = true;
    bool panel = true;  // start-up shows it
    bool fast = false;
    std::string views_log;
    int start = 0;  // 0: the folder alone, as on a first start
    int resizes = 0;
    bool restarts = false;
    std::string restarts_log;
    int mode = 0;  // 0: the size mode start-up gives
    int commands = 0;
};

// The frame wait as a pure busy wait: the same schedule, a whole core spent on it.
class SpinningClock : public platform::RealClock {
public:
    void wait_until(double deadline) override {
        while (now() <= deadline) {
        }
    }
};

struct BenchEnded {
    int status;
};

[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "stream_bench: %s\nusage: stream_bench FOLDER [--seconds S] [--seq 1|0] "
                 "[--speed N] [--mode 1-4] [--width W --height H] [--wait sleep|spin] "
                 "[--spin-margin-ms M] [--ahead 1|0] "
                 "[--panel 1|0] [--fast 1|0] [--views-log FILE] [--start N] [--resizes N] "
                 "[--restarts 1 [--restarts-log FILE]] [--commands N]\n",
                 why);
    std::exit(2);
}

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        try {
            if (arg == "--seconds" && has_value) {
                o.seconds = std::stod(argv[++i]);
            } else if (arg == "--seq" && has_value) {
                o.seq = std::stoi(argv[++i]);
                if (o.seq != 0 && o.seq != 1) return std::nullopt;
            } else if (arg == "--speed" && has_value) {
                o.speed = std::stoi(argv[++i]);
            } else if (arg == "--width" && has_value) {
                o.width = std::stoi(argv[++i]);
            } else if (arg == "--wait" && has_value) {
                const std::string how = argv[++i];
                if (how != "spin" && how != "sleep") return std::nullopt;
                o.spin_wait = how == "spin";
            } else if (arg == "--spin-margin-ms" && has_value) {
                o.spin_margin_ms = std::stod(argv[++i]);
            } else if (arg == "--ahead" && has_value) {
                o.ahead = std::stoi(argv[++i]) != 0;
            } else if (arg == "--panel" && has_value) {
                o.panel = std::stoi(argv[++i]) != 0;
            } else if (arg == "--fast" && has_value) {
                o.fast = std::stoi(argv[++i]) != 0;
            } else if (arg == "--start" && has_value) {
                o.start = std::stoi(argv[++i]);
                if (o.start < 1) return std::nullopt;
            } else if (arg == "--resizes" && has_value) {
                o.resizes = std::stoi(argv[++i]);
            } else if (arg == "--restarts" && has_value) {
                o.restarts = std::stoi(argv[++i]) != 0;
            } else if (arg == "--commands" && has_value) {
                o.commands = std::stoi(argv[++i]);
            } else if (arg == "--restarts-log" && has_value) {
                o.restarts_log = argv[++i];
            } else if (arg == "--views-log" && has_value) {
                o.views_log = argv[++i];
            } else if (arg == "--mode" && has_value) {
                o.mode = std::stoi(argv[++i]);
                if (o.mode < size_natural || o.mode > size_whole) return std::nullopt;
            } else if (arg == "--height" && has_value) {
                o.height = std::stoi(argv[++i]);
            } else if (arg.rfind("--", 0) != 0 && o.folder.isEmpty()) {
                o.folder = QString::fromLocal8Bit(arg.c_str());
            } else {
                return std::nullopt;
            }
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (o.folder.isEmpty() || o.seconds <= 0 || o.width < 1 || o.height < 1) return std::nullopt;
    return o;
}

// The smallest screen whose start size is exactly `outer` pixels, by start-up's own rule; every
// whole size is reached because the start size grows by less than a pixel a pixel.
QSize screen_for(QSize outer) {
    const auto start_size = [](QSize screen) {
        const StartGeometry g = start_geometry(screen);
        return QSize(g.width, g.height);
    };
    QSize screen = outer;
    while (start_size(screen).width() < outer.width()) screen.rwidth() += 1;
    while (start_size(screen).height() < outer.height()) screen.rheight() += 1;
    return screen;
}

ProcessControl bench_process_control(const Options& o) {
    const QSize screen = screen_for(QSize(o.width, o.height));
    ProcessControl p;
    p.end_program = [](int status) { throw BenchEnded{status}; };
    p.fatal_message = [](const QString& title, const QString& text) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    };
    p.silence_stdout = [] {};  // the figures go to standard output
    p.screen_size = [screen] { return screen; };
    p.refresh_rate = [] { return bench_refresh_hz; };
    return p;
}

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double current_rss_mb() {
    long pages_total = 0, pages_resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages_total, &pages_resident) != 2) pages_resident = 0;
        std::fclose(f);
    }
    return pages_resident * (sysconf(_SC_PAGESIZE) / kilobytes_per_megabyte) /
           kilobytes_per_megabyte;
}

double peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / kilobytes_per_megabyte;
}

void print(const StreamFigures& f, double cpu_per_wall) {
    std::printf("frames: %d\n", f.frames);
    std::printf("late_frames: %d\n", f.late_frames);
    std::printf("max_gap_ms: %.1f\n", f.max_gap_ms);
    std::printf("p99_gap_ms: %.1f\n", f.p99_gap_ms);
    std::printf("p99_late_ms: %.2f\n", f.p99_late_ms);
    std::printf("max_late_ms: %.2f\n", f.max_late_ms);
    std::printf("joins: %d\n", f.joins);
    std::printf("mean_join_ms: %.1f\n", f.mean_join_ms);
    std::printf("max_join_ms: %.1f\n", f.max_join_ms);
    std::printf("late_joins: %d\n", f.late_joins);
    std::printf("max_join_gap_over_period: %.2f\n", f.max_join_gap_over_period);
    std::printf("joins_over_period_2ms: %d\n", f.joins_over_period_2ms);
    std::printf("start_ms: %.1f\n", f.start_ms);
    std::printf("rss_first_joins_mb: %.0f\n", f.rss_first_joins_mb);
    std::printf("rss_last_joins_mb: %.0f\n", f.rss_last_joins_mb);
    std::printf("folder_passes: %d\n", f.folder_passes);
    std::printf("rss_first_pass_mb: %.0f\n", f.rss_first_pass_mb);
    std::printf("rss_last_pass_mb: %.0f\n", f.rss_last_pass_mb);
    std::printf("cpu_per_wall: %.3f\n", cpu_per_wall);
    std::printf("peak_rss_mb: %.0f\n", peak_rss_mb());
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) usage("bad arguments");
    const Options& o = *options;
    const QString folder = QFileInfo(o.folder).absoluteFilePath();
    if (!QFileInfo(folder).isDir()) usage("FOLDER is not a folder");

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qt_argc = 1;
    QApplication app(qt_argc, argv);

    // Start-up reads its settings from the working directory: a fresh one names the folder.
    QTemporaryDir work;
    if (!work.isValid() || !QDir::setCurrent(work.path()) ||
        !overwrite(work.path() + "/" + folder_file_name,
                   o.start > 0 ? folder + '\n' + QString::number(o.start) : folder))
        usage("can't make a working directory");

    platform::RealClock sleeping_clock(o.spin_margin_ms / 1000);
    SpinningClock spinning_clock;
    platform::RealClock& clock = o.spin_wait ? spinning_clock : sleeping_clock;
    platform::ScriptedChoosers choosers;
    Viewer v(clock, choosers, bench_process_control(o));
    v.prepare_ahead.set_enabled(o.ahead);
    // Set before the worker is first asked for anything: it reads the hook on its own threads.
    std::atomic<int> preparations{0};
    v.prepare_ahead.before_preparing = [&](const PrepareRequest&) { preparations += 1; };
    wire_operations(v);
    // The first thing start-up does once the splash is gone.
    double splash_end = 0;
    v.ops.read_language_file = [&, read = v.ops.read_language_file] {
        splash_end = clock.now();
        read();
    };
    // Before start-up, which prepares the first pictures at the sizes of the mode.
    if (o.mode != 0) v.mode = o.mode;
    startup(v);
    v.renzokumode = o.seq;
    v.incr = o.speed;
    if (!o.panel) callback1(v);  // as the q key: the panel goes, the sub-window stays
    if (o.fast) fastscroll2(v);

    StreamRecorder recorder(v.sleep_time);
    recorder.splash_ended(splash_end);
    const double start_wall = clock.now();
    const double start_cpu = cpu_seconds();
    const double end_wall = start_wall + o.seconds;
    // The loop's next pass ends the program; the running scroll returns at once.
    std::optional<RestartProbe> restarts;
    if (o.restarts) restarts.emplace(v, v.count);
    std::optional<CommandProbe> commands;
    if (o.commands > 0) commands.emplace(v, o.commands, choosers, folder, preparations);
    const auto stop_when_time_is_up = [&](double now) {
        if (restarts || commands || now < end_wall) return;
        v.getoutofprogram = 1;
        v.outofimagescroll = 1;
    };
    std::optional<ResizeProbe> resizes;
    if (o.resizes > 0) {
        resizes.emplace(v, o.resizes);
        v.pump.before_pump = [&](long) { resizes->pumped(clock.now()); };
    }
    // The figures are the scroll's: a join is the time between two scrolls' frames, whatever
    // frames of pauses and waits came between them.
    v.probes.on_frame = [&](double slot, double now, FramePace pace) {
        if (pace != FramePace::scroll) return;
        recorder.frame(slot, now);
        if (resizes) resizes->frame(now);
        if (restarts) restarts->frame(now);
        if (commands) commands->frame(now);
        stop_when_time_is_up(now);
    };
    v.probes.on_view_opened = [&] {
        recorder.view_opened(current_rss_mb(), v.count1);
        if (restarts) restarts->view_opened();
        if (commands) commands->view_opened();
        stop_when_time_is_up(clock.now());
    };

    int status = 0;
    try {
        display_loop(v);
    } catch (const BenchEnded& ended) {
        status = ended.status;
    }
    const double wall = clock.now() - start_wall;
    std::fprintf(
        stderr,
        "%s, %.1f s, seq %d, speed %d, mode %d, outer %dx%d, picture canvas %dx%d, wait %s "
        "(spin margin %.2f ms), ahead %d, panel %d, fast %d, exit %d\n",
        qPrintable(folder), wall, o.seq, o.speed, v.mode, o.width, o.height, v.canvas_width,
        v.canvas_height, o.spin_wait ? "spin" : "sleep", o.spin_margin_ms, o.ahead ? 1 : 0,
        o.panel ? 1 : 0, o.fast ? 1 : 0, status);
    print(recorder.figures(), wall > 0 ? (cpu_seconds() - start_cpu) / wall : 0);
    if (resizes) resizes->print(stdout);
    if (commands) commands->print(stdout);
    if (restarts) {
        restarts->print(stdout);
        if (!o.restarts_log.empty()) {
            if (FILE* log = std::fopen(o.restarts_log.c_str(), "w")) {
                restarts->write_pictures(log);
                std::fclose(log);
            } else {
                std::fprintf(stderr, "stream_bench: can't write %s\n", o.restarts_log.c_str());
            }
        }
    }
    if (!o.views_log.empty()) {
        if (FILE* log = std::fopen(o.views_log.c_str(), "w")) {
            recorder.write_views(log);
            std::fclose(log);
        } else {
            std::fprintf(stderr, "stream_bench: can't write %s\n", o.views_log.c_str());
        }
    }
    return 0;
}
