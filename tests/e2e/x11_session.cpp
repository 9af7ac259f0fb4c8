/*
 * Runs a program under test on an X display and drives it from outside. Window queries, input and
 * screenshots each go through run_tool, which starts a short-lived program and turns a failed
 * start, a timeout, a crash or a non-zero status into an empty result. A test starts a Viewer,
 * gets a window id from wait_for_window and hands that id, kept as xdotool printed it, to the
 * input and screenshot helpers. Awaited states are polled through wait_until, and colour_near
 * decides what counts as a match in the pixel helpers.
 */
#include "x11_session.h"

#include <signal.h>
#include <sys/types.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstdlib>

namespace e2e {

namespace {

constexpr int kStartTimeoutMs = 5000;  // for the viewer process to be running
constexpr int kInputTimeoutMs = 5000;  // for one xdotool input command (activation included)
constexpr int kShotTimeoutMs = 10000;  // for one screenshot of the whole screen
constexpr int kKillWaitMs = 3000;

// A variable that is set but empty counts as unset, so the fallback is used for it too.
QString from_env(const char* name, const QString& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? QString::fromLocal8Bit(value) : fallback;
}

// xdotool matches names with POSIX extended expressions, so the title is quoted and anchored.
QString exact_name_pattern(const QString& title) {
    static const QString specials = QStringLiteral("\\.[]()*+?{}|^$");
    QString pattern = QStringLiteral("^");
    // The title "a.b (1)" becomes "^a\.b \(1\)$", which can't match a longer title that merely
    // contains it.
    for (const QChar c : title) {
        if (specials.contains(c)) pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('$');
}

// Recurses into folders and stops at the first failure, leaving what was copied so far. An
// existing target folder is merged into, but an existing target file makes QFile::copy fail.
bool copy_tree(const QString& source, const QString& target) {
    const QFileInfo info(source);
    if (info.isFile()) return QFile::copy(source, target);
    if (!info.isDir() || !QDir().mkpath(target)) return false;
    const QDir dir(source);
    // Without Hidden, dot files would be left out silently. An entry that is neither file nor
    // folder, such as a socket, is listed through System and makes the copy fail.
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (!copy_tree(entry.filePath(), target + QLatin1Char('/') + entry.fileName()))
            return false;
    }
    return true;
}

}  // namespace

QString viewer_binary() { return from_env("ZELVANE_BIN", QStringLiteral(ZELVANE_DEFAULT_BIN)); }

QString source_dir() { return from_env("ZELVANE_SOURCE", QStringLiteral(ZELVANE_DEFAULT_SOURCE)); }

void pause_ms(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

// With a timeout of 120 and a poll of 50, a quick predicate is asked at about 0, 50, 100 and 120
// ms. A timeout of 0 asks exactly once. A slow predicate isn't interrupted, so the call can
// outlast the timeout.
bool wait_until(const std::function<bool()>& predicate, int timeout_ms, int poll_ms) {
    QElapsedTimer clock;
    clock.start();
    while (true) {
        // Taken before the look, so that the last look starts after the time is up.
        const bool last = clock.elapsed() >= timeout_ms;
        if (predicate()) return true;
        if (last) return false;
        // The lower bound matters: the time may run out while the predicate works, and a negative
        // rest would turn into a huge unsigned sleep in pause_ms.
        pause_ms(static_cast<int>(std::clamp<qint64>(timeout_ms - clock.elapsed(), 0, poll_ms)));
    }
}

WorkDir::WorkDir() : dir_(QDir::tempPath() + QStringLiteral("/zelvane-e2e-XXXXXX")) {}

bool WorkDir::copy_in(const QString& source, const QString& name) const {
    return copy_tree(source, file(name));
}

// Replaces an existing file. A folder named in NAME must exist already, since opening a file
// doesn't create it.
bool WorkDir::write_file(const QString& name, const QByteArray& bytes) const {
    QFile out(file(name));
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

// Runs before the members are destroyed, so the process is ended while its log folder is still
// there.
Viewer::~Viewer() { kill(); }

bool Viewer::start(const QString& working_dir, const QStringList& arguments) {
    // The output goes to a file, not a pipe: nobody drains a pipe while a test sleeps, and a
    // full pipe would stall the viewer.
    process_.setWorkingDirectory(working_dir);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // The file is truncated on each start, so output() shows the latest run only.
    process_.setStandardOutputFile(log_dir_.filePath(QStringLiteral("output.log")));
    process_.setStandardInputFile(QProcess::nullDevice());
    process_.start(program_.isEmpty() ? viewer_binary() : program_, arguments);
    // Success means that the process runs, not that it has a window yet; wait_for_window covers
    // that.
    return process_.waitForStarted(kStartTimeoutMs);
}

std::optional<int> Viewer::wait_for_exit(int timeout_ms) {
    // waitForFinished returns false for a process that has already ended, so without the running()
    // check an early exit would look like a timeout.
    if (running() && !process_.waitForFinished(timeout_ms)) return std::nullopt;
    if (process_.exitStatus() != QProcess::NormalExit) return std::nullopt;
    return process_.exitCode();
}

void Viewer::kill() {
    if (!running()) return;
    process_.kill();
    // QProcess::kill only sends the signal; this wait collects the ended process, so that
    // running() turns false.
    process_.waitForFinished(kKillWaitMs);
}

bool Viewer::send_signal(int number) {
    const qint64 pid = process_.processId();
    // The pid check keeps 0 away from ::kill, where it would mean the test's whole process group.
    // The leading colons pick the system call over the member kill().
    return running() && pid > 0 && ::kill(static_cast<pid_t>(pid), number) == 0;
}

QString Viewer::output() const {
    return QString::fromLocal8Bit(
        read_bytes(log_dir_.filePath(QStringLiteral("output.log"))).value_or(QByteArray()));
}

std::optional<QByteArray> run_tool(const QString& program, const QStringList& arguments,
                                   int timeout_ms) {
    QProcess tool;
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start(program, arguments);
    // This wait includes the start, so a program that can't be started ends up here too. One that
    // is still running is killed and collected before its QProcess goes out of scope.
    if (!tool.waitForFinished(timeout_ms)) {
        tool.kill();
        tool.waitForFinished(kKillWaitMs);
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return std::nullopt;
    return tool.readAllStandardOutput();
}

namespace {

// The first visible window whose title is exactly TITLE, now.
std::optional<QString> find_window(const QString& title) {
    const QStringList search{QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--name"), exact_name_pattern(title)};
    const auto found = run_tool(QStringLiteral("xdotool"), search);
    // A failed search and a search without a match are treated alike; wait_for_window simply asks
    // again.
    if (!found) return std::nullopt;
    // The pattern ignores case, so the exact title is checked once more.
    for (const QByteArray& id : found->split('\n')) {
        const QString window = QString::fromLatin1(id.trimmed());
        // The output ends with a newline, so splitting leaves an empty last part.
        if (window.isEmpty()) continue;
        const auto name =
            run_tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
        // Drops only the newline that xdotool adds; trimming would also strip spaces that belong
        // to the title. A window that closed since the search has no name and is passed over.
        if (name && QString::fromUtf8(*name).chopped(name->endsWith('\n') ? 1 : 0) == title)
            return window;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> wait_for_window(const QString& title, int timeout_ms) {
    // Polled here rather than with "search --sync", which looks only twice a second: journeys
    // time the splash from the moment the window appears.
    std::optional<QString> window;
    // Each try overwrites the result, so after a timeout it is empty from the last look.
    wait_until([&] { return (window = find_window(title)).has_value(); }, timeout_ms);
    return window;
}

// A failure of xdotool itself also reads as a missing window, and a hidden window still counts as
// existing.
bool window_exists(const QString& window) {
    return run_tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window})
        .has_value();
}

std::optional<Geometry> window_geometry(const QString& window) {
    const auto shell = run_tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                            QStringLiteral("--shell"), window});
    if (!shell) return std::nullopt;
    Geometry geometry;
    int seen = 0;
    // The output has one KEY=value pair per line: "WIDTH=800" and "HEIGHT=600" give 800 x 600, and
    // other keys are ignored.
    for (const QByteArray& line : shell->split('\n')) {
        const int equals = line.indexOf('=');
        if (equals < 0) continue;
        const QByteArray key = line.left(equals);
        bool ok = false;
        const int value = line.mid(equals + 1).trimmed().toInt(&ok);
        if (!ok) continue;
        if (key == "WIDTH") geometry.width = value, ++seen;
        if (key == "HEIGHT") geometry.height = value, ++seen;
    }
    // Both values are required, so that a default 0 is never passed off as a measured size.
    if (seen != 2) return std::nullopt;
    return geometry;
}

std::optional<Geometry> wait_for_size(const QString& window, int width, int height,
                                      int timeout_ms) {
    std::optional<Geometry> geometry;
    wait_until(
        [&] {
            geometry = window_geometry(window);
            return geometry && geometry->width == width && geometry->height == height;
        },
        timeout_ms);
    // After a timeout this is the last size seen, not an empty result, so the caller must still
    // compare it with the wanted one.
    return geometry;
}

bool activate(const QString& window) {
    return run_tool(QStringLiteral("xdotool"),
                    {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window},
                    kInputTimeoutMs)
        .has_value();
}

bool press_key(const QString& window, const QString& key) {
    // The commands run in order in one xdotool process, so the key is sent only after the window
    // is active. The key command names no window because it then goes to the focused one as XTEST
    // input.
    return run_tool(QStringLiteral("xdotool"),
                    {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                     QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key},
                    kInputTimeoutMs)
        .has_value();
}

// The delay of 20 ms per character counts against kInputTimeoutMs: 250 characters would use up the
// 5000 ms, so texts must stay well below that.
bool type_text(const QString& window, const QString& text) {
    return run_tool(QStringLiteral("xdotool"),
                    {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                     QStringLiteral("type"), QStringLiteral("--clearmodifiers"),
                     QStringLiteral("--delay"), QStringLiteral("20"), text},
                    kInputTimeoutMs)
        .has_value();
}

// Doesn't activate or raise the window, so a window lying over the point gets the click instead.
bool click(const QString& window, int x, int y, int button) {
    return run_tool(QStringLiteral("xdotool"),
                    {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                     QStringLiteral("--sync"), QString::number(x), QString::number(y),
                     QStringLiteral("click"), QString::number(button)},
                    kInputTimeoutMs)
        .has_value();
}

bool drag(const QString& window, int x0, int y0, int x1, int y1) {
    const auto move_to = [&](int x, int y) {
        return QStringList{
            QStringLiteral("mousemove"), QStringLiteral("--window"), window,
            QStringLiteral("--sync"),    QString::number(x),         QString::number(y)};
    };
    QStringList arguments = move_to(x0, y0);
    arguments << QStringLiteral("mousedown") << QStringLiteral("1");
    // From (10, 20) to (110, 60) the middle is (60, 40), giving two moves with the button down.
    // The ends must be at least 2 pixels apart on one axis: from (10, 20) to (11, 20) the middle
    // rounds to the start.
    arguments << move_to((x0 + x1) / 2, (y0 + y1) / 2) << move_to(x1, y1);
    arguments << QStringLiteral("mouseup") << QStringLiteral("1");
    return run_tool(QStringLiteral("xdotool"), arguments, kInputTimeoutMs).has_value();
}

// True means only that the keys were sent; whether the viewer ended is learned from wait_for_exit.
bool request_close(const QString& window) { return press_key(window, QStringLiteral("alt+F4")); }

bool move_pointer(const QString& window, int x, int y) {
    return run_tool(QStringLiteral("xdotool"),
                    {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                     QStringLiteral("--sync"), QString::number(x), QString::number(y)},
                    kInputTimeoutMs)
        .has_value();
}

// Returns without waiting for the new size, so follow it with wait_for_size before relying on it.
bool resize_window(const QString& window, int width, int height) {
    return run_tool(QStringLiteral("xdotool"),
                    {QStringLiteral("windowsize"), window, QString::number(width),
                     QString::number(height)},
                    kInputTimeoutMs)
        .has_value();
}

namespace {

// WINDOW is an id or "root" for the whole screen. The PNG comes through stdout, so no temporary
// file is needed.
std::optional<QImage> screenshot(const QString& window) {
    const auto png = run_tool(
        QStringLiteral("import"),
        {QStringLiteral("-silent"), QStringLiteral("-window"), window, QStringLiteral("png:-")},
        kShotTimeoutMs);
    if (!png) return std::nullopt;
    QImage image = QImage::fromData(*png, "PNG");
    if (image.isNull()) return std::nullopt;
    // One fixed format for later pixel reads, whatever kind of PNG arrives.
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

std::optional<QImage> screenshot_root() { return screenshot(QStringLiteral("root")); }

std::optional<QImage> screenshot_window(const QString& window) { return screenshot(window); }

// The tolerance applies to each channel by itself and includes its limits: 100 with tolerance 8
// accepts 92 to 108. Alpha is ignored.
bool colour_near(QRgb pixel, Rgb expected, int tolerance) {
    return std::abs(qRed(pixel) - expected.r) <= tolerance &&
           std::abs(qGreen(pixel) - expected.g) <= tolerance &&
           std::abs(qBlue(pixel) - expected.b) <= tolerance;
}

double share_near(const QImage& image, int cx, int cy, int half_width, int half_height,
                  Rgb expected, int tolerance) {
    int total = 0;
    int near = 0;
    for (int y = cy - half_height; y <= cy + half_height; ++y) {
        for (int x = cx - half_width; x <= cx + half_width; ++x) {
            // Pixels outside the image count neither as near nor in the total: around (0, 0) with
            // both half sizes 1, only 4 of the 9 are judged.
            if (!image.valid(x, y)) continue;
            ++total;
            if (colour_near(image.pixel(x, y), expected, tolerance)) ++near;
        }
    }
    return total == 0 ? 0.0 : static_cast<double>(near) / total;
}

// An empty file gives an empty array; only a file that can't be opened gives nothing.
std::optional<QByteArray> read_bytes(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
    return in.readAll();
}

PixelBox colour_box(const QImage& shot, Rgb colour, const PixelBox& within, int tolerance) {
    // Starts inside out, so that the first match sets all four edges and no match leaves empty()
    // true. For columns 0 to 9, left starts at 10 and right at -1; a match at 3 makes both 3.
    // WITHIN must lie inside SHOT, because pixels are read without a bounds check.
    PixelBox box{within.right + 1, within.bottom + 1, within.left - 1, within.top - 1};
    for (int y = within.top; y <= within.bottom; ++y)
        for (int x = within.left; x <= within.right; ++x) {
            if (!colour_near(shot.pixel(x, y), colour, tolerance)) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                   std::max(box.bottom, y)};
        }
    return box;
}

}  // namespace e2e
