// The viewer on a folder of hostile files (tests/fixtures/make-corpus) mixed with good pictures:
// the good ones come in order, the rest is skipped, nothing crashes or stops it from answering
// Escape, and its memory stays bounded; a folder of hostile files alone leads to the folder box.
#include "journey.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <unistd.h>

#include <iostream>
#include <vector>

namespace {

using namespace e2e;

constexpr int kCanvasHeight = 810;  // on the 1920 x 1080 screen of tests/e2e/run
constexpr int kProbeX = 700;        // right of the panel, left of the sub-window
constexpr int kPictureWidth = 1248;
// Taller than the canvas, so that a picture alone can fill more than half of the view: in SEQ mode
// the next picture follows right below, and the one that fills the view is the one shown.
constexpr int kPictureHeight = 1000;
constexpr double kPictureShareMin = 0.5;  // of the probe column: one picture at a time can have it
constexpr int kMakeCorpusTimeoutMs = 60000;
constexpr int kFirstPictureTimeoutMs = 8000;  // the splash lasts 1.5 s
constexpr int kStepTimeoutMs = 20000;         // from Down to the next picture on a busy machine
constexpr int kMaxSteps = 30;                 // more than a round of the pictures in the folder
constexpr int kExitTimeoutMs = 5000;
constexpr int kBoxTimeoutMs = 15000;  // every file of the corpus tried first
constexpr long kResidentLimitKb = 250 * 1024;
// From the splash to the stream on the screen, over the first, solid picture at one pixel a frame.
constexpr int kStreamStartTimeoutMs = 20000;

struct Good {
    const char* name;  // placed among the corpus's names: before "any", after "bomb", after "go"
    Rgb colour;
};
constexpr Good kGood[] = {
    {"0 good yellow.png", {255, 255, 0}},
    {"c good blue.png", {0, 0, 255}},
    {"h good green.png", {0, 255, 0}},
};
constexpr int kOther = -1;  // something else than a good picture fills the probe column
constexpr int kNothing = -2;

// The good picture (its index) that fills the probe column, kOther for another picture.
int shown(const QImage& shot) {
    std::vector<int> rows(std::size(kGood), 0);
    int lit = 0;
    for (int y = 0; y < kCanvasHeight && y < shot.height(); ++y) {
        const QRgb pixel = shot.pixel(kProbeX, y);
        if (!colour_near(pixel, {0, 0, 0}, kColourTolerance)) ++lit;
        for (std::size_t i = 0; i < std::size(kGood); ++i)
            if (colour_near(pixel, kGood[i].colour, kColourTolerance)) ++rows[i];
    }
    const int enough = static_cast<int>(kPictureShareMin * kCanvasHeight);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i] > enough) return static_cast<int>(i);
    return lit > 0 ? kOther : kNothing;
}

// The probe column as it shows, to tell one picture from the next.
QByteArray column(const QImage& shot) {
    QByteArray pixels;
    for (int y = 0; y < kCanvasHeight && y < shot.height(); ++y)
        pixels.append(QByteArray::number(shot.pixel(kProbeX, y)));
    return pixels;
}

// The viewer's peak resident memory so far, in KB; 0 when it can't be read.
long peak_resident_kb(qint64 pid) {
    const QByteArray status =
        read_bytes(QStringLiteral("/proc/%1/status").arg(pid)).value_or(QByteArray());
    for (const QByteArray& line : status.split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Removes the corpus at the end of the test: Qt can't remove a name that is no UTF-8.
class CorpusRemover {
public:
    explicit CorpusRemover(QString folder) : folder_(std::move(folder)) {}
    ~CorpusRemover() { run_tool(QStringLiteral("rm"), {QStringLiteral("-rf"), folder_}); }

private:
    QString folder_;
};

// The corpus in FOLDER of WORK, hostile files only; false when it could not be made.
bool make_corpus(const WorkDir& work, const QString& folder) {
    const auto made =
        run_tool(source_dir() + QStringLiteral("/tests/fixtures/make-corpus"),
                 {work.file(folder), QStringLiteral("--hostile-only")}, kMakeCorpusTimeoutMs);
    if (!made) return false;
    std::cout << "corpus: " << made->trimmed().toStdString() << " hostile files\n";
    // root reads it all the same, and it holds a whole picture.
    if (::geteuid() == 0) QFile::remove(work.file(folder + QStringLiteral("/unreadable.jpg")));
    return true;
}

TEST(CorpusJourney, GoodPicturesComeInOrderAmongHostileFilesAndEscapeActs) {
    WorkDir work;
    ASSERT_TRUE(work.valid());
    const CorpusRemover remover(work.file("pics"));
    ASSERT_TRUE(make_corpus(work, QStringLiteral("pics")));
    for (const Good& good : kGood)
        ASSERT_TRUE(save_solid_picture(work, QStringLiteral("pics/") + good.name, kPictureWidth,
                                       kPictureHeight, good.colour));
    ASSERT_TRUE(write_settings(work, {.read_folder = work.file("pics"), .position = 1}));

    Viewer viewer;
    const auto window = start_viewer(viewer, work);
    ASSERT_TRUE(window);
    int now = kNothing;
    QByteArray seen;
    ASSERT_TRUE(wait_for_shot(*window, kFirstPictureTimeoutMs, [&](const QImage& shot) {
        now = shown(shot);
        seen = column(shot);
        return now != kNothing;
    })) << "nothing shown";
    // Awaited before the stop key: the stream running, the probe column changed from one
    // screenshot to the next. What shows first may be the green splash box, and a key pressed
    // while it shows is not taken: the stream would run on through the Down presses below.
    ASSERT_TRUE(wait_for_shot(*window, kStreamStartTimeoutMs, [&](const QImage& shot) {
        const QByteArray now_column = column(shot);
        const bool runs = now_column != seen;
        seen = now_column;
        return runs;
    })) << "the stream doesn't start";

    // The stream stands first: while it runs, the picture under the middle of the view (the one
    // that Down steps from) can change between a screenshot and the key, and a short hostile
    // picture would let Down pass over the good one that follows it. Awaited: the probe column
    // the same in two screenshots in a row.
    ASSERT_TRUE(press_key(*window, QStringLiteral("c")));
    QByteArray last;
    ASSERT_TRUE(wait_for_shot(*window, kStepTimeoutMs, [&](const QImage& shot) {
        const QByteArray now_column = column(shot);
        const bool stands = now_column == last;
        last = now_column;
        now = shown(shot);
        seen = now_column;
        return stands && now != kNothing;
    })) << "the stream doesn't stand";

    // Down steps from picture to picture; the good ones must come in their order, each once a
    // round, until the first of them comes again.
    std::vector<int> order;
    for (int step = 0; step < kMaxSteps && order.size() < std::size(kGood) + 1; ++step) {
        if (now >= 0 && (order.empty() || now != order.back())) order.push_back(now);
        ASSERT_TRUE(press_key(*window, QStringLiteral("Down")));
        // Awaited: the next picture standing in view, the probe column changed and the same in
        // two screenshots in a row. A press before that would land while the viewer still
        // prepares this step's picture and step twice; so the wait is long, and only two pictures
        // in a row that look the same (two black ones) use it up.
        const QByteArray before = seen;
        QByteArray last;
        wait_for_shot(*window, kStepTimeoutMs, [&](const QImage& shot) {
            const QByteArray now_column = column(shot);
            const bool stands = now_column == last && now_column != before;
            last = now_column;
            now = shown(shot);
            seen = now_column;
            return stands;
        });
        ASSERT_TRUE(viewer.running()) << viewer.output().toStdString();
    }
    ASSERT_FALSE(order.empty()) << "no good picture shown";
    std::vector<int> first_round;
    for (std::size_t i = 0; i <= std::size(kGood); ++i)
        first_round.push_back((order.front() + static_cast<int>(i)) % std::ssize(kGood));
    EXPECT_EQ(order, first_round);

    const long peak_kb = peak_resident_kb(viewer.pid());
    std::cout << "peak resident memory: " << peak_kb / 1024 << " MB\n";
    EXPECT_GT(peak_kb, 0);
    EXPECT_LT(peak_kb, kResidentLimitKb);

    QElapsedTimer escape;
    escape.start();
    ASSERT_TRUE(press_key(*window, QStringLiteral("Escape")));
    ASSERT_EQ(viewer.wait_for_exit(kExitTimeoutMs), std::optional<int>(0))
        << viewer.output().toStdString();
    std::cout << "Escape to exit: " << escape.elapsed() << " ms\n";
}

TEST(CorpusJourney, FolderOfHostileFilesAloneLeadsToTheFolderBox) {
    WorkDir work;
    ASSERT_TRUE(work.valid());
    const CorpusRemover remover(work.file("hostile"));
    ASSERT_TRUE(make_corpus(work, QStringLiteral("hostile")));
    // The fuzzers' JPEG XL files that the decoder takes as whole are pictures all the same.
    for (const QString& name : QDir(work.file("hostile")).entryList({"any*"}, QDir::Files))
        ASSERT_TRUE(QFile::remove(work.file(QStringLiteral("hostile/") + name)));
    ASSERT_TRUE(write_settings(work, {.read_folder = work.file("hostile")}));

    Viewer viewer;
    const auto window = start_viewer(viewer, work);
    ASSERT_TRUE(window);
    EXPECT_TRUE(wait_for_shot(*window, kBoxTimeoutMs, warning_box_shows))
        << "no red warning box; " << viewer.output().toStdString();
    ASSERT_TRUE(viewer.running()) << viewer.output().toStdString();
    viewer.kill();
}

}  // namespace
