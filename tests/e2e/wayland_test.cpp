// Under a Wayland compositor (weston's headless backend, on a private runtime folder) the viewer
// runs natively: started on a folder it streams, committing its frames at the output's refresh
// rate, names itself by its menu entry's name, and at SIGTERM saves the position and ends with
// status 0. What it says to the compositor shows in the toolkit's protocol log (WAYLAND_DEBUG);
// its frame schedule in its own frame log (ZELVANE_FRAME_LOG).
#include "journey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace e2e;

constexpr const char* kSocket = "zelvane-e2e";
constexpr int kOutputWidth = 1920;  // the output's size, as the X server's of tests/e2e/run
constexpr int kOutputHeight = 1080;
constexpr double kOutputRefreshHz = 60;   // weston's headless output refreshes at 60 Hz
constexpr int kCompositorWaitMs = 10000;  // for weston's socket to appear
constexpr int kCompositorStopMs = 5000;
constexpr int kCommitsAwaited = 120;     // frames committed: two seconds of stream at 60 Hz
constexpr int kStreamTimeoutMs = 60000;  // for them, from the start of the process
constexpr int kExitTimeoutMs = 10000;
constexpr double kPeriodTolerance = 0.01;  // of the frame period
constexpr int kPictureWidth = 1248;
constexpr int kPictureHeight = 4000;  // tall: the first picture stays under the view

// A headless weston on a runtime folder of its own (made owner-only, as Wayland wants it), ended
// with the test.
class Compositor {
public:
    bool start() {
        if (!runtime_.isValid()) return false;
        QFile::setPermissions(runtime_.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime_.path());
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.setStandardOutputFile(runtime_.filePath("weston.log"));
        process_.setStandardInputFile(QProcess::nullDevice());
        process_.start(
            QStringLiteral("weston"),
            {"--backend=headless-backend.so", QStringLiteral("--socket=") + kSocket,
             QStringLiteral("--width=%1").arg(kOutputWidth),
             QStringLiteral("--height=%1").arg(kOutputHeight), "--no-config", "--idle-time=0"});
        if (!process_.waitForStarted(kCompositorWaitMs)) return false;
        return wait_until(
            [this] {
                return process_.state() == QProcess::Running &&
                       QFileInfo(runtime_.filePath(kSocket)).exists();
            },
            kCompositorWaitMs);
    }
    ~Compositor() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(kCompositorStopMs)) {
            process_.kill();
            process_.waitForFinished(kCompositorStopMs);
        }
    }
    QString runtime_dir() const { return runtime_.path(); }
    QString log() const {
        return QString::fromLocal8Bit(read_bytes(runtime_.filePath("weston.log")).value_or(""));
    }

private:
    QTemporaryDir runtime_;
    QProcess process_;
};

int count_of(const QString& text, const QRegularExpression& pattern) {
    int count = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext(); it.next()) ++count;
    return count;
}

// The spacing of the frame log's slots (each line: the time, and how late that was past its
// slot, in ms), in ms: the median, so that a frame that waited for another process, or a slot
// moved on after a stall, doesn't count.
std::optional<double> median_slot_spacing_ms(const QByteArray& log) {
    std::vector<double> slots;
    for (const QByteArray& line : log.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 2) continue;
        slots.push_back(fields[0].toDouble() * 1000 - fields[1].toDouble());
    }
    if (slots.size() < 3) return std::nullopt;
    std::vector<double> spacing;
    for (std::size_t i = 1; i < slots.size(); ++i) spacing.push_back(slots[i] - slots[i - 1]);
    std::nth_element(spacing.begin(), spacing.begin() + spacing.size() / 2, spacing.end());
    return spacing[spacing.size() / 2];
}

TEST(WaylandJourney, StreamsAtTheOutputsRateAndSigtermSavesThePosition) {
    ASSERT_FALSE(QStandardPaths::findExecutable("weston").isEmpty())
        << "weston is missing (tools/install-deps --test)";
    Compositor weston;
    ASSERT_TRUE(weston.start()) << "weston did not start:\n" << weston.log().toStdString();

    WorkDir work;
    ASSERT_TRUE(work.valid());
    ASSERT_TRUE(QDir().mkpath(work.file("pics")) && QDir().mkpath(work.file("cwd")));
    for (const char* name : {"pics/1.png", "pics/2.png"})
        ASSERT_TRUE(save_solid_picture(work, name, kPictureWidth, kPictureHeight, {255, 0, 0}));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");  // no way back to X11
    environment.insert("QT_QPA_PLATFORM", "wayland");
    environment.insert("XDG_RUNTIME_DIR", weston.runtime_dir());
    environment.insert("WAYLAND_DISPLAY", kSocket);
    environment.insert("WAYLAND_DEBUG", "client");
    environment.insert("ZELVANE_FRAME_LOG", work.file("frames.log"));
    environment.insert("XDG_CONFIG_HOME", work.file("config"));
    environment.insert("HOME", work.file("home"));
    Viewer viewer;
    viewer.set_environment(environment);
    ASSERT_TRUE(viewer.start(work.file("cwd"), {work.file("pics")}));

    // A surface commit is the compositor handed a frame.
    const QRegularExpression commit(QStringLiteral("-> wl_surface@\\d+\\.commit\\(\\)"));
    const bool streamed = wait_until(
        [&] { return !viewer.running() || count_of(viewer.output(), commit) >= kCommitsAwaited; },
        kStreamTimeoutMs, kShotPollMs);
    const QString output = viewer.output();
    ASSERT_TRUE(streamed && viewer.running())
        << "fewer than " << kCommitsAwaited << " frames committed; viewer output (tail):\n"
        << output.right(4000).toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("xdg_toplevel@")) &&
                output.contains(QStringLiteral(".set_app_id(\"zelvane\")")))
        << "the window is not named as the menu entry zelvane.desktop";

    ASSERT_TRUE(viewer.send_signal(SIGTERM));
    EXPECT_EQ(viewer.wait_for_exit(kExitTimeoutMs), std::optional<int>(0))
        << "viewer output (tail):\n"
        << viewer.output().right(4000).toStdString();
    EXPECT_EQ(read_bytes(work.file("config/zelvane/vertical_folder.txt"))
                  .value_or("<missing>")
                  .toStdString(),
              (work.file("pics") + "\n1").toStdString());

    const auto spacing = median_slot_spacing_ms(read_bytes(work.file("frames.log")).value_or(""));
    ASSERT_TRUE(spacing) << "no frames logged";
    const double period_ms = 1000 / kOutputRefreshHz;
    EXPECT_NEAR(*spacing, period_ms, period_ms * kPeriodTolerance)
        << "the frames are not paced to the output's " << kOutputRefreshHz << " Hz";
    EXPECT_EQ(QDir(work.file("cwd"))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                  .join(", ")
                  .toStdString(),
              "")
        << "files left in the working directory";
}

}  // namespace
