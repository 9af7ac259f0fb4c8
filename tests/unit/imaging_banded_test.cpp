// Pictures too large to hold whole are made in bands: the rows they give are the rows of the
// whole picture, and what needs all pixels fails with a reason instead of allocating them.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <optional>
#include <thread>

#include "core/sizing.h"
#include "imaging/banded_picture.h"
#include "imaging/picture.h"
#include "imaging/thread_priority.h"
#include "test_pictures.h"

using imaging::BandAccess;
using imaging::Picture;

namespace {

// Every pixel its own noise, so that a row or column taken from the wrong place shows.
Picture noise(int width, int height, quint32 seed) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, random.generate() | 0xff000000u);
    return Picture::from_qimage(image);
}

// Compares `banded` with `whole` in runs of `rows` rows from `first`, every row once.
void expect_same_rows(const Picture& banded, const Picture& whole, int first, int rows) {
    for (int top = first; top < whole.height(); top += rows) {
        const int bottom = std::min(whole.height(), top + rows);
        const std::optional<Picture> got = banded.rows(top, bottom);
        const std::optional<Picture> want = whole.cut(0, top, whole.width(), bottom);
        ASSERT_TRUE(got && want);
        ASSERT_EQ(max_difference(*got, *want), 0) << "rows " << top << " to " << bottom;
    }
}

// A tall picture (as a 40 x 20000 one, smaller) shown in every size mode on a canvas of 624 x
// 405: each band is the band of the plain resize, at its place, in runs that cross the
// chunks the bands are made in and in runs aligned to the painter's bands.
TEST(ImagingBanded, BandsOfATallPictureAreThoseOfThePlainResizeInEverySizeMode) {
    imaging::init_image_library();
    const Picture source = noise(40, 400, 1);
    for (int mode : {size_natural, size_halfway, size_canvas_width, size_whole}) {
        SCOPED_TRACE(mode);
        const PictureSizes s = picture_sizes(40, 400, 624, 405, mode);
        const std::optional<Picture> whole = source.resized(s.xsize, s.ysize);
        const std::optional<Picture> banded = BandAccess::resize(source, s.xsize, s.ysize, nullptr);
        ASSERT_TRUE(whole && banded);
        EXPECT_TRUE(banded->banded());
        EXPECT_FALSE(banded->has_pixels());
        ASSERT_EQ(banded->width(), whole->width());
        ASSERT_EQ(banded->height(), whole->height());
        expect_same_rows(*banded, *whole, 0, 64);
        expect_same_rows(*banded, *whole, 37, 301);
        // A cut held whole, across chunks and partly outside: the plain cut, black outside.
        const std::optional<Picture> cut = banded->cut(-3, 200, s.xsize + 5, 700);
        const std::optional<Picture> plain_cut = whole->cut(-3, 200, s.xsize + 5, 700);
        ASSERT_TRUE(cut && plain_cut);
        EXPECT_FALSE(cut->banded());
        EXPECT_EQ(max_difference(*cut, *plain_cut), 0);
        // Pasted into a picture held whole, by bands.
        Picture into = Picture::black(s.xsize + 20, 900);
        Picture plain_into = Picture::black(s.xsize + 20, 900);
        ASSERT_TRUE(into.paste(*banded, 7, -260));
        ASSERT_TRUE(plain_into.paste(*whole, 7, -260));
        EXPECT_EQ(max_difference(into, plain_into), 0);
    }
}

// The 40 x 20000 picture at the canvas width of 1248: 624,000 rows, 2.3 GB held whole.
TEST(ImagingBanded, AVeryTallResizeIsBandedAndWhatNeedsAllItsPixelsFails) {
    imaging::init_image_library();
    const Picture source = noise(40, 20000, 2);
    const std::optional<Picture> shown = source.resized(1248, 624000);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->banded());
    EXPECT_EQ(shown->width(), 1248);
    EXPECT_EQ(shown->height(), 624000);

    // The thumbnail and the fitted picture come from the source.
    const std::optional<Picture> thumbnail = shown->resized(13, 6500);
    const std::optional<Picture> direct = source.resized(13, 6500);
    ASSERT_TRUE(thumbnail && direct);
    EXPECT_EQ(max_difference(*thumbnail, *direct), 0);

    // A band deep in the picture, made without the rows above it.
    const std::optional<Picture> band = shown->rows(312000, 312064);
    ASSERT_TRUE(band);
    EXPECT_EQ(band->width(), 1248);
    EXPECT_EQ(band->height(), 64);

    QString why;
    EXPECT_FALSE(shown->to_qimage(&why));
    EXPECT_TRUE(why.contains("too large")) << why.toStdString();
    why.clear();
    EXPECT_FALSE(shown->turned(1, &why));
    EXPECT_TRUE(why.contains("too large")) << why.toStdString();
    QTemporaryDir dir;
    why.clear();
    EXPECT_FALSE(shown->save(dir.filePath("shown.png"), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("shown.png")));
    Picture copy = *shown;
    why.clear();
    EXPECT_FALSE(copy.paste(Picture::black(2, 2), 0, 0, &why));
    EXPECT_TRUE(why.contains("too large")) << why.toStdString();
    // Cut too large to hold whole: banded again, the same rows.
    const std::optional<Picture> lower = shown->cut(0, 300000, 1248, 624000);
    ASSERT_TRUE(lower);
    EXPECT_TRUE(lower->banded());
    const std::optional<Picture> lower_band = lower->rows(12000, 12064);
    ASSERT_TRUE(lower_band);
    EXPECT_EQ(max_difference(*lower_band, *band), 0);
}

// A strip too large to hold whole: black, with a picture held whole and a banded one placed
// on it; its rows, and those of cuts of it, are those of pasting the two into black rows.
TEST(ImagingBanded, PlacementTooLargeToHoldGivesThePastedRows) {
    imaging::init_image_library();
    const Picture source = noise(40, 400, 3);
    const std::optional<Picture> tall = BandAccess::resize(source, 624, 6240, nullptr);
    const std::optional<Picture> tall_whole = source.resized(624, 6240);
    const Picture small = noise(100, 50, 4);
    ASSERT_TRUE(tall && tall_whole);
    constexpr int width = 1248, height = 60000;  // 225 MB
    const std::optional<Picture> strip =
        Picture::placed(width, height, {{small, -10, 3000}, {*tall, 300, 100}});
    ASSERT_TRUE(strip);
    EXPECT_TRUE(strip->banded());
    const auto pasted_rows = [&](int top, int bottom, int dy) {
        Picture rows = Picture::black(width, bottom - top);
        EXPECT_TRUE(rows.paste(small, -10, 3000 - top + dy));
        EXPECT_TRUE(rows.paste(*tall_whole, 300, 100 - top + dy));
        return rows;
    };
    struct Case {
        int top, bottom;
    };
    for (const Case c : {Case{0, 64}, Case{2990, 3100}, Case{6300, 6400}, Case{59900, 60000}}) {
        SCOPED_TRACE(c.top);
        const std::optional<Picture> got = strip->rows(c.top, c.bottom);
        ASSERT_TRUE(got);
        EXPECT_EQ(max_difference(*got, pasted_rows(c.top, c.bottom, 0)), 0);
    }
    // A large cut of the strip, placed again (as the next strip keeps a band of the old one).
    const std::optional<Picture> kept = strip->cut(0, 50, width, 40050);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->banded());
    const std::optional<Picture> next =
        Picture::placed(width, 50000, {{*kept, 0, 10000}, {small, 0, 0}});
    ASSERT_TRUE(next);
    const std::optional<Picture> got = next->rows(12940, 13060);
    ASSERT_TRUE(got);
    EXPECT_EQ(max_difference(*got, pasted_rows(12940, 13060, 10000 - 50)), 0);
}

}  // namespace

// Rows prepared before a paint are read without making or waiting for any, and stay made while
// rows elsewhere are read, more of them than a banded resize keeps otherwise (a view of a wide
// canvas may take more rows than that budget).
TEST(ImagingBanded, PreparedRowsAreReadWithoutMakingAndStayWhileOthersAreRead) {
    imaging::init_image_library();
    const Picture source = noise(40, 400, 3);
    // 768 KB in each chunk of 256 rows: the reads below pass the 16 MB a resize keeps.
    const std::optional<Picture> banded = BandAccess::resize(source, 1000, 12000, nullptr);
    ASSERT_TRUE(banded);
    const int top = 10000, bottom = 11000;  // far from both ends, which are made ahead
    EXPECT_FALSE(banded->rows_ready(top, bottom));
    banded->prepare_rows(top, bottom);
    EXPECT_TRUE(banded->rows_ready(top, bottom));
    ASSERT_TRUE(banded->rows(top, bottom));
    EXPECT_EQ(BandAccess::rows_made_when_read(*banded), 0);

    for (int first = 0; first < 8000; first += 256) ASSERT_TRUE(banded->rows(first, first + 256));
    EXPECT_GT(BandAccess::rows_made_when_read(*banded), 0);  // what it counts
    const long made = BandAccess::rows_made_when_read(*banded);
    EXPECT_TRUE(banded->rows_ready(top, bottom));
    ASSERT_TRUE(banded->rows(top, bottom));
    EXPECT_EQ(BandAccess::rows_made_when_read(*banded), made);

    // A placement prepares the rows of its pieces that it shows.
    const std::optional<Picture> placed = Picture::placed(1000, 30000, {{*banded, 0, 5000}});
    ASSERT_TRUE(placed && placed->banded());
    // Rows 8500 to 8800 of the resize: none read yet, nor next to what was read.
    EXPECT_FALSE(placed->rows_ready(5000 + 8500, 5000 + 8800));
    placed->prepare_rows(5000 + 8500, 5000 + 8800);
    EXPECT_TRUE(banded->rows_ready(8500, 8800));
    EXPECT_TRUE(placed->rows_ready(5000 + 8500, 5000 + 8800));
}

namespace {

// The niceness of the thread named `name`, read from the process's task list; nothing while
// there is none.
std::optional<int> niceness_of_thread(const QString& name) {
    for (const QString& task :
         QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm("/proc/self/task/" + task + "/comm");
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name.toUtf8()) continue;
        QFile stat("/proc/self/task/" + task + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // The fields after the command's closing parenthesis, from the state (field 3) on;
        // the niceness is field 19.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        constexpr int niceness_field = 19 - 3;
        if (fields.size() > niceness_field) return fields[niceness_field].toInt();
    }
    return std::nullopt;
}

}  // namespace

// The rows made ahead run one step below the thread that made the picture, as the preparation
// ahead runs below the thread that starts it: not at a fixed niceness, which would put them
// level with (or above) a viewer started under nice.
TEST(ImagingBanded, RowsAheadRunOneStepBelowTheThreadThatMadeThePicture) {
    imaging::init_image_library();
    const Picture source = noise(40, 400, 3);
    std::optional<int> seen;
    int starter = 0;
    // On a thread of its own, niced a little as a viewer started under nice is.
    std::thread([&] {
        starter = std::min(imaging::own_niceness() + 3, imaging::lowest_niceness);
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), starter);
        starter = imaging::own_niceness();
        const std::optional<Picture> banded = BandAccess::resize(source, 624, 6240, nullptr);
        ASSERT_TRUE(banded && banded->banded());
        // The thread ahead lowers itself first thing; until then it has the starter's.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while ((!seen || *seen == starter) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            seen = niceness_of_thread(QStringLiteral("bands ahead"));
        }
    }).join();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, std::min(starter + imaging::ahead_niceness_steps, imaging::lowest_niceness));
}
