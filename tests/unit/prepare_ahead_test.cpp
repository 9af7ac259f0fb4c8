// Preparing the next picture ahead changes only when the work is done: the display passes
// record the same fields and show the same pictures as when every pass opens its own picture.
#include "core/prepare_ahead.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QSlider>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "core/display_loop.h"
#include "core/startup.h"
#include "panel/controls.h"
#include "panel/slider.h"
#include "test_pictures.h"
#include "viewer_fixture.h"

namespace {

using imaging::Picture;

// What a display pass leaves: every size and place it computed, and the pictures it built.
struct PassRecord {
    int count1, xsize, ysize, canvas_width3, border, img2_border, pic_in_img2;
    double warusize, crop_height;
    int img0_width, img0_height;
    int zentaih, zentaiv;
    Picture img3, img2, img4;
};

void expect_same_fields(const PassRecord& plain, const PassRecord& ahead, int pass) {
    SCOPED_TRACE(testing::Message() << "pass " << pass << ", picture " << plain.count1);
    EXPECT_EQ(ahead.count1, plain.count1);
    EXPECT_EQ(ahead.xsize, plain.xsize);
    EXPECT_EQ(ahead.ysize, plain.ysize);
    EXPECT_EQ(ahead.canvas_width3, plain.canvas_width3);
    EXPECT_EQ(ahead.border, plain.border);
    EXPECT_EQ(ahead.img2_border, plain.img2_border);
    EXPECT_EQ(ahead.pic_in_img2, plain.pic_in_img2);
    EXPECT_EQ(ahead.warusize, plain.warusize);
    EXPECT_EQ(ahead.crop_height, plain.crop_height);
    EXPECT_EQ(ahead.img0_width, plain.img0_width);
    EXPECT_EQ(ahead.img0_height, plain.img0_height);
    EXPECT_EQ(ahead.img3.width(), plain.img3.width());
    EXPECT_EQ(ahead.img3.height(), plain.img3.height());
    EXPECT_EQ(ahead.img2.width(), plain.img2.width());
    EXPECT_EQ(ahead.img2.height(), plain.img2.height());
    EXPECT_EQ(ahead.zentaih, plain.zentaih);
    EXPECT_EQ(ahead.zentaiv, plain.zentaiv);
    EXPECT_EQ(ahead.img4.width(), plain.img4.width());
    EXPECT_EQ(ahead.img4.height(), plain.img4.height());
}

// The folder: files 1 to 4, each a gradient of its own tint.
struct FolderPicture {
    const char* name;
    int width, height;
    bool reduced;  // decoded at a reduced scale on the 208-pixel-wide canvas of the fixture
};
constexpr FolderPicture folder_pictures[] = {
    {"1.jpg", 1600, 1200, true},   // shrink-on-load by 4
    {"2.png", 1600, 1200, false},  // PNG always decodes in full
    {"3.webp", 1200, 1600, true},  // scale-on-load
    {"4.jpg", 300, 200, false},    // display size above half the stored one
};

// Pixels differ where a reduced decode was resized, by little; elsewhere not at all.
constexpr int reduced_decode_tolerance = 12;

struct PassCase {
    const char* what;
    int mode;               // size mode 1..4
    int renzokumode;        // 1 SEQ, 0 one picture at a time
    int rotated;            // picture turned a quarter clockwise (0: none)
    int cropped;            // picture cut to crop_box (0: none)
    int zentai_mode = 1;    // sub-window on
    bool new_crop = false;  // the first pass maps crop_box from a rectangle drawn on no thumbnail
};

struct CropBox {
    int left, top, right, bottom;
};
constexpr CropBox crop_box{100, 80, 700, 500};

class PrepareAheadPasses : public ViewerFixture {
protected:
    static constexpr int passes = 6;  // every picture, then round again

    void SetUp() override {
        ViewerFixture::SetUp();
        imaging::init_image_library();
        QDir().mkpath(path("pics"));
        int tint = 0;
        for (const FolderPicture& p : folder_pictures) {
            ASSERT_TRUE(
                gradient(p.width, p.height, tint += 60).save(path(QString("pics/") + p.name)));
        }
        write("vertical_folder.txt", path("pics").toUtf8());
    }

    // A new viewer started on the folder with the case's settings, preparing ahead or not.
    void start(const PassCase& c, bool ahead = true) {
        ViewerFixture::TearDown();
        ViewerFixture::SetUp();
        v->prepare_ahead.set_enabled(ahead);
        screen.size = {320, 240};  // a 208 x 180 picture canvas
        startup(*v);
        v->count1 = 0;
        v->mode = c.mode;
        v->renzokumode = c.renzokumode;
        if (c.rotated != 0) {
            v->rotatecount1 = c.rotated;
            v->rotatecount = 1;
        }
        if (c.cropped != 0) {
            v->area_count1 = c.cropped;
            v->rx0 = crop_box.left;
            v->ry0 = crop_box.top;
            v->rx1 = crop_box.right;
            v->ry1 = crop_box.bottom;
        }
        v->zentai_mode = c.zentai_mode;
        if (c.new_crop) {
            // Without a thumbnail on the canvas the rectangle is taken at a scale of 1.
            v->Risaizumode = 1;
            v->startX = crop_box.left;
            v->startY = crop_box.top;
            v->curX = crop_box.right;
            v->curY = crop_box.bottom;
        }
        // Each preparation finishes before the pass goes on, so that every pass after the
        // first finds its picture prepared: the start delay passes at once.
        v->probes.on_view_opened = [this] {
            clock.advance(PrepareAhead::start_delay_seconds);
            v->prepare_ahead.wait_idle();
        };
    }

    std::vector<PassRecord> run(const PassCase& c, bool ahead) {
        start(c, ahead);
        std::vector<PassRecord> records;
        for (int i = 0; i < passes; ++i) {
            display_pass(*v);
            records.push_back({v->count1, v->xsize, v->ysize, v->canvas_width3, v->border,
                               v->img2_border, v->pic_in_img2, v->warusize, v->crop_height,
                               v->img0.width(), v->img0.height(), v->zentaih, v->zentaiv, v->img3,
                               v->img2.composed().value(), v->img4});
        }
        return records;
    }
};

TEST_F(PrepareAheadPasses, SameRecordsAndPicturesAsOpeningInThePass) {
    const PassCase cases[] = {
        {"SEQ, canvas width", 3, 1, 0, 0},
        {"SEQ, stored width", 1, 1, 0, 0},
        {"SEQ, halfway", 2, 1, 0, 0},
        {"SEQ, fitted", 4, 1, 0, 0},
        {"one at a time, canvas width", 3, 0, 0, 0},
        {"SEQ, reduced JPEG turned", 3, 1, 1, 0},
        {"SEQ, reduced WebP cut", 3, 1, 0, 3},
        {"one at a time, PNG turned, JPEG cut", 4, 0, 2, 1},
        {"SEQ, JPEG turned and cut", 3, 1, 1, 1},
        {"one at a time, WebP turned and cut, sub-window off", 1, 0, 3, 3, 0},
        {"SEQ, new crop on the first picture", 3, 1, 0, 1, 1, true},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PassRecord> plain = run(c, false);
        const std::vector<PassRecord> ahead = run(c, true);
        EXPECT_EQ(v->prepare_ahead.taken(), passes - 1);  // all but the first
        ASSERT_EQ(ahead.size(), plain.size());
        for (int i = 0; i < passes; ++i) {
            expect_same_fields(plain[i], ahead[i], i);
            const int index = plain[i].count1;
            const bool reduced =
                folder_pictures[index - 1].reduced && index != c.rotated && index != c.cropped;
            const int tolerance = reduced && i > 0 ? reduced_decode_tolerance : 0;
            EXPECT_LE(max_difference(plain[i].img3, ahead[i].img3), tolerance)
                << "pass " << i << ", picture " << index;
            EXPECT_LE(max_difference(plain[i].img2, ahead[i].img2), tolerance)
                << "pass " << i << ", picture " << index;
            EXPECT_LE(max_difference(plain[i].img4, ahead[i].img4), tolerance)
                << "pass " << i << ", picture " << index;
        }
    }
}

TEST_F(PrepareAheadPasses, FileRewrittenAfterItWasPreparedShowsItsNewContent) {
    start({"SEQ", 3, 1, 0, 0});
    display_pass(*v);  // shows 1, prepares 2
    ASSERT_EQ(v->count1, 1);
    const int taken_before = v->prepare_ahead.taken();
    ASSERT_TRUE(Picture::black(800, 1600).save(path("pics/2.png")));
    display_pass(*v);
    ASSERT_EQ(v->count1, 2);
    EXPECT_EQ(v->prepare_ahead.taken(), taken_before);  // the stale preparation was dropped
    EXPECT_EQ(v->img0.width(), 800);
    EXPECT_EQ(v->img0.height(), 1600);
    EXPECT_EQ(v->img3.red(v->img3.width() / 2, v->img3.height() / 2), 0);
    EXPECT_EQ(v->img3.green(v->img3.width() / 2, v->img3.height() / 2), 0);
}

// Up goes back over pictures just shown: they are handed over again as they were kept, so the
// picture Up brings is on the canvas at the next frame, and nothing of it is prepared anew.
TEST_F(PrepareAheadPasses, UpOntoPicturesJustShownPreparesNothingAndShowsWithinAFrame) {
    for (const int renzokumode : {1, 0}) {
        SCOPED_TRACE(renzokumode == 1 ? "SEQ" : "one at a time");
        start({"", 3, renzokumode, 0, 0});
        for (int i = 0; i < 3; ++i) display_pass(*v);  // shows 1, 2 and 3
        ASSERT_EQ(v->count1, 3);
        const auto prepare_ahead = v->probes.on_view_opened;
        std::mutex mutex;
        QStringList prepared;
        v->prepare_ahead.before_preparing = [&](const PrepareRequest& r) {
            std::lock_guard lock(mutex);
            prepared << r.path;
        };
        int pumps = -1;  // counted once picture 4 is in view
        double up_at = -1, shown_at = -1;
        QStringList prepared_for_up;
        // Up while picture 4 shows (it scrolls in SEQ mode, pauses otherwise), once the worker
        // has prepared what that view asks for.
        v->pump.before_pump = [&](long) {
            if (pumps >= 0 && ++pumps == 2) {
                back2(*v);
                up_at = clock.now();
            }
        };
        v->probes.on_view_opened = [&] {
            if (pumps < 0) pumps = 0;
            if (up_at >= 0 && shown_at < 0) {
                shown_at = clock.now();
                std::lock_guard lock(mutex);
                prepared_for_up = prepared;
            }
            prepare_ahead();
        };
        display_pass(*v);  // picture 4, ended by Up
        display_pass(*v);  // what Up brings
        ASSERT_GE(up_at, 0);
        ASSERT_GE(shown_at, 0);
        EXPECT_GE(v->count1, 2);
        EXPECT_LE(v->count1, 3);
        EXPECT_LE(shown_at - up_at, v->sleep_time);
        EXPECT_EQ(prepared_for_up.filter("/" + QString::number(v->count1) + ".").size(), 0)
            << prepared_for_up.join(' ').toStdString();
        v->prepare_ahead.before_preparing = nullptr;
        v->pump.before_pump = nullptr;
    }
}

// A read-folder change waits for the first picture of the new listing: its preparation starts
// as soon as the listing is known, before the pass that opens it.
TEST_F(PrepareAheadPasses, AReadFolderChangeStartsItsFirstPictureWithTheListing) {
    QDir().mkpath(path("other"));
    for (const FolderPicture& p : folder_pictures)
        ASSERT_TRUE(QFile::copy(path(QString("pics/") + p.name), path(QString("other/") + p.name)));
    start({"", 3, 1, 0, 0});
    display_pass(*v);
    display_pass(*v);
    std::mutex mutex;
    QStringList prepared;
    v->prepare_ahead.before_preparing = [&](const PrepareRequest& r) {
        std::lock_guard lock(mutex);
        prepared << QDir(work.path()).relativeFilePath(r.path);
    };
    const auto prepared_now = [&] {
        std::lock_guard lock(mutex);
        return prepared;
    };
    choosers.answer(path("other"));
    v->ops.directory3();
    // Real time for the helper, which starts on it at once.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!prepared_now().contains("other/1.jpg") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(prepared_now(), QStringList{"other/1.jpg"});
    display_pass(*v);
    EXPECT_EQ(v->count1, 1);
    EXPECT_EQ(v->filepath, path("other"));
    EXPECT_EQ(prepared_now().count("other/1.jpg"), 1) << prepared_now().join(' ').toStdString();
    v->prepare_ahead.before_preparing = nullptr;
}

// Enough real time for a worker that went by the real clock to have started.
constexpr std::chrono::milliseconds real_time_past_the_delay{300};

// The left button let go over the slider, as at the end of a drag.
void release_on(QWidget* widget) {
    const QPointF point = widget->rect().center();
    QMouseEvent release(QEvent::MouseButtonRelease, point, widget->mapToGlobal(point),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// While the slider is dragged, the picture its release would show is prepared once the value has
// rested, so that the release finds it prepared; a drag that moves on every frame starts nothing.
// What the release shows is the same however the value came there.
TEST_F(PrepareAheadPasses, ASliderDragThatRestsHasTheReleasesPicturePreparedOnce) {
    struct Case {
        const char* what;
        std::vector<int> values;  // one a frame, from picture 1 in view
        int held_frames;          // frames on the last value before the release
        bool prepared_before_release;
    };
    const Case cases[] = {
        {"set and released at once", {4}, 0, false},
        {"dragged, released on the frame after", {2, 3, 4}, 1, false},
        {"dragged, held, released", {2, 3, 4}, slider_rest_frames + 1, true},
    };
    std::optional<PassRecord> shown_first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One at a time: picture 1 stays in view for its pause, with no join during the drag.
        start({"", 3, 0, 0, 0});
        std::mutex mutex;
        QStringList prepared;  // since the drag began
        QStringList prepared_at_release;
        bool dragging = false;
        v->prepare_ahead.before_preparing = [&](const PrepareRequest& r) {
            std::lock_guard lock(mutex);
            if (dragging) prepared << QFileInfo(r.path).fileName();
        };
        const auto prepared_now = [&] {
            std::lock_guard lock(mutex);
            return prepared;
        };
        int pumps = -1;  // counted once picture 1 is in view
        const int release_at = static_cast<int>(c.values.size()) - 1 + c.held_frames;
        v->pump.before_pump = [&](long) {
            if (pumps < 0) return;
            const int at = pumps++;
            auto* slider = qobject_cast<QSlider*>(v->buttons);
            ASSERT_NE(slider, nullptr);
            if (at == 0) dragging = true;
            if (at < static_cast<int>(c.values.size())) slider->setValue(c.values[at]);
            if (at != release_at) return;
            if (c.prepared_before_release) {
                // Real time for the worker, which starts once the clock has passed the rest.
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (!prepared_now().contains("4.jpg") &&
                       std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                v->prepare_ahead.wait_idle();
            } else {
                std::this_thread::sleep_for(real_time_past_the_delay);
            }
            prepared_at_release = prepared_now();
            release_on(slider);
            pumps = -2;
        };
        const auto prepare_ahead = v->probes.on_view_opened;
        v->probes.on_view_opened = [&] {
            prepare_ahead();
            if (pumps == -1) pumps = 0;
        };
        display_pass(*v);  // picture 1, ended by the release
        ASSERT_EQ(pumps, -2);
        display_pass(*v);  // what the release brings
        EXPECT_EQ(v->count1, 4);
        EXPECT_EQ(prepared_at_release.count("4.jpg"), c.prepared_before_release ? 1 : 0)
            << prepared_at_release.join(' ').toStdString();
        EXPECT_EQ(prepared_now().count("4.jpg"), 1) << prepared_now().join(' ').toStdString();
        EXPECT_FALSE(prepared_now().contains("2.png") || prepared_now().contains("3.webp"))
            << prepared_now().join(' ').toStdString();
        const PassRecord shown{v->count1,        v->xsize,         v->ysize,
                               v->canvas_width3, v->border,        v->img2_border,
                               v->pic_in_img2,   v->warusize,      v->crop_height,
                               v->img0.width(),  v->img0.height(), v->zentaih,
                               v->zentaiv,       v->img3,          v->img2.composed().value(),
                               v->img4};
        if (!shown_first) shown_first = shown;
        expect_same_fields(*shown_first, shown, 1);
        EXPECT_EQ(max_difference(shown_first->img2, shown.img2), 0);
        EXPECT_EQ(max_difference(shown_first->img3, shown.img3), 0);
        v->prepare_ahead.before_preparing = nullptr;
        v->pump.before_pump = nullptr;
    }
}

// The worker alone: what it is asked for and what it hands over.
class PrepareAheadWorker : public testing::Test {
protected:
    void SetUp() override {
        imaging::init_image_library();
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("a.jpg");
        ASSERT_TRUE(gradient(1600, 1200, 30).save(file));
    }
    // The clock passes the start delay, and the worker finishes what it was asked for.
    void let_worker_finish() {
        clock.advance(PrepareAhead::start_delay_seconds);
        worker.wait_idle();
    }
    QTemporaryDir dir;
    QString file;
    platform::VirtualClock clock;
    PrepareAhead worker{clock};
};

TEST_F(PrepareAheadWorker, HandsOverOnlyForTheVeryRequest) {
    const PrepareRequest asked{file, 208, 180, 3};
    const PrepareRequest others[] = {
        {file, 300, 180, 3},                                // another canvas
        {file, 208, 180, 4},                                // another size mode
        {file, 208, 180, 3, 1},                             // turned in the pass
        {file, 208, 180, 3, 0, ::CropBox{0, 0, 100, 100}},  // cut in the pass
    };
    for (const PrepareRequest& other : others) {
        worker.request(asked);
        let_worker_finish();
        EXPECT_FALSE(worker.take(other).has_value());
        EXPECT_FALSE(worker.take(asked).has_value());  // dropped with the mismatch
    }
    worker.request(asked);
    let_worker_finish();
    const std::optional<Picture> taken = worker.take(asked);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->width(), 1600);
    EXPECT_EQ(taken->height(), 1200);
    // Kept once handed over, for that very request alone, and whatever else is asked for it.
    EXPECT_TRUE(worker.take(asked).has_value());
    EXPECT_FALSE(worker.take(others[0]).has_value());
    EXPECT_TRUE(worker.take(asked).has_value());
}

TEST_F(PrepareAheadWorker, KeepsTheLastPicturesHandedOverAndPreparesThemNoMore) {
    std::vector<PrepareRequest> requests;
    for (std::size_t i = 0; i <= PrepareAhead::max_kept; ++i) {
        const QString name = dir.filePath(QString("k%1.jpg").arg(i));
        ASSERT_TRUE(gradient(400, 300, 40 * static_cast<int>(i)).save(name));
        requests.push_back({name, 208, 180, 3});
    }
    std::atomic<int> preparations{0};
    worker.before_preparing = [&](const PrepareRequest&) { preparations += 1; };
    for (const PrepareRequest& r : requests) {
        worker.request(r);
        let_worker_finish();
        ASSERT_TRUE(worker.take(r).has_value());
    }
    const int prepared = preparations;
    // The oldest has gone; the others are asked for ahead and now and come at once.
    for (std::size_t i = 1; i < requests.size(); ++i) {
        worker.request(requests[i]);
        worker.prepare_now(requests[i]);
        let_worker_finish();
        EXPECT_TRUE(worker.take(requests[i]).has_value()) << i;
    }
    EXPECT_EQ(preparations, prepared);
    worker.prepare_now(requests[0]);
    let_worker_finish();
    EXPECT_EQ(preparations, prepared + 1);
    EXPECT_TRUE(worker.take(requests[0]).has_value());

    // A file rewritten since is not handed over as it was.
    ASSERT_TRUE(gradient(200, 100, 200).save(requests.back().path));
    bool stale = false;
    EXPECT_FALSE(worker.take(requests.back(), &stale).has_value());
    EXPECT_TRUE(stale);
}

TEST_F(PrepareAheadWorker, KeepsPicturesAskedForInOrderUntilTakenOrNoLongerAsked) {
    const QString second = dir.filePath("b.jpg");
    const QString third = dir.filePath("c.jpg");
    ASSERT_TRUE(gradient(1200, 1600, 90).save(second));
    ASSERT_TRUE(gradient(800, 600, 150).save(third));
    const PrepareRequest a{file, 208, 180, 3};
    const PrepareRequest b{second, 208, 180, 3};
    const PrepareRequest c{third, 208, 180, 3};

    // Both of an ordered request wait for their passes.
    worker.request(std::vector{a, b});
    let_worker_finish();
    const int taken_before = worker.taken();
    const std::optional<Picture> first = worker.take(a);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->width(), 1600);
    worker.request(b);  // the pass that took a asks for its neighbour: ready already
    let_worker_finish();
    const std::optional<Picture> next = worker.take(b);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->width(), 1200);
    EXPECT_EQ(worker.taken() - taken_before, 2);

    // A newer request drops what it no longer asks for (on another canvas: a and b as taken
    // above are kept).
    const PrepareRequest wide_a{file, 300, 180, 3}, wide_b{second, 300, 180, 3};
    worker.request(std::vector{wide_a, wide_b});
    let_worker_finish();
    worker.request(c);
    let_worker_finish();
    EXPECT_FALSE(worker.take(wide_a).has_value());
    EXPECT_FALSE(worker.take(wide_b).has_value());
    EXPECT_TRUE(worker.take(c).has_value());
}

TEST_F(PrepareAheadWorker, StartsOnlyOnceItsClockHasPassedTheStartDelay) {
    const PrepareRequest asked{file, 208, 180, 3};
    worker.request(asked);
    clock.advance(PrepareAhead::start_delay_seconds * 0.9);
    // Real time far past the delay: not started, so the pass opens the picture itself.
    std::this_thread::sleep_for(real_time_past_the_delay);
    EXPECT_FALSE(worker.take(asked).has_value());

    worker.request(asked);
    let_worker_finish();
    EXPECT_TRUE(worker.take(asked).has_value());
}

// What a pass waits for is prepared at the display thread's priority: nothing scrolls then, and
// on a machine busy on every core a worker below everyone else would hold the pass for seconds.
// What is prepared ahead runs below the display thread.
TEST_F(PrepareAheadWorker, WhatAPassWaitsForRunsAtTheDisplayThreadsPriority) {
    const auto niceness = [] {
        return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    };
    const int display = niceness();
    std::atomic<int> seen{display - 1};
    worker.before_preparing = [&](const PrepareRequest&) { seen = niceness(); };
    const PrepareRequest asked{file, 208, 180, 3};
    worker.prepare_now(asked);
    worker.wait_idle();
    EXPECT_EQ(seen, display);
    ASSERT_TRUE(worker.take(asked).has_value());
    worker.request(PrepareRequest{file, 300, 180, 3});
    let_worker_finish();
    EXPECT_GT(seen, display);
}

// How many preparations run at once: each waits (a while, real time) for another to start.
struct Overlap {
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
    int most = 0;
    void prepare() {
        std::unique_lock lock(mutex);
        running += 1;
        most = std::max(most, running);
        changed.notify_all();
        changed.wait_for(lock, real_time_past_the_delay, [&] { return running > 1; });
        running -= 1;
    }
};

TEST_F(PrepareAheadWorker, StartPicturesStartAtOnceAndSideBySideUnlessLarge) {
    const QString second = dir.filePath("b.jpg");
    ASSERT_TRUE(gradient(1200, 1600, 90).save(second));
    // A header that claims 8000 x 7000 (56 megapixels): the pair is over the budget for side by
    // side, and the file fails to open at once.
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && small.save(&buffer, "PNG"));
    const auto claiming = [&](const char* name, int width, int height, bool interlaced) {
        QByteArray claim = png_claiming(png, width, height);
        constexpr int ihdr_interlace_offset = 28;
        constexpr int ihdr_type_offset = 12;
        constexpr int ihdr_crc_offset = 29;
        claim[ihdr_interlace_offset] = interlaced ? 1 : 0;
        qToBigEndian(png_crc32(claim.constData() + ihdr_type_offset, 17),
                     claim.data() + ihdr_crc_offset);
        QString path = dir.filePath(name);
        QFile claimed(path);
        EXPECT_TRUE(claimed.open(QIODevice::WriteOnly));
        claimed.write(claim);
        return path;
    };
    const QString large = claiming("large.png", 8000, 7000, false);
    // With the first, 15 megapixels: side by side on the start canvas of a 1920 x 1080 screen;
    // on that of a 3840 x 2160 screen, whose pictures take four times the memory, only while
    // the decode streams (not interlaced) and is never held whole.
    const QString thirteen = claiming("thirteen.png", 3600, 3600, false);
    const QString thirteen_interlaced = claiming("thirteen-interlaced.png", 3600, 3600, true);
    const QSize small_canvas(1248, 810);
    const QSize large_canvas(2496, 1620);

    struct Case {
        QString first, second;
        QSize canvas;
        int most_at_once;
        bool prepared;
    };
    const Case cases[] = {{file, second, small_canvas, 2, true},
                          {file, large, small_canvas, 1, false},
                          {file, thirteen_interlaced, small_canvas, 2, false},
                          {file, thirteen_interlaced, large_canvas, 1, false},
                          {file, thirteen, large_canvas, 2, false},
                          {file, second, large_canvas, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second.toStdString() + " on " + std::to_string(c.canvas.width()));
        // A worker of its own: what an earlier case handed over is kept and not prepared again.
        PrepareAhead start_worker{clock};
        Overlap overlap;
        start_worker.before_preparing = [&](const PrepareRequest&) { overlap.prepare(); };
        const PrepareRequest a{c.first, c.canvas.width(), c.canvas.height(), 3};
        const PrepareRequest b{c.second, c.canvas.width(), c.canvas.height(), 3};
        start_worker.request_at_start({a, b});
        // The clock stands still: nothing waits for the start delay.
        start_worker.wait_idle();
        EXPECT_EQ(overlap.most, c.most_at_once);
        EXPECT_TRUE(start_worker.take(a).has_value());
        EXPECT_EQ(start_worker.take(b).has_value(), c.prepared);
    }
}

TEST_F(PrepareAheadWorker, UnreadableFileIsNotPrepared) {
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    const QByteArray bytes = damaged.readAll();
    damaged.close();
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(bytes.left(bytes.size() / 2));
    damaged.close();
    const PrepareRequest asked{file, 208, 180, 3};
    worker.request(asked);
    let_worker_finish();
    EXPECT_FALSE(worker.take(asked).has_value());
    EXPECT_FALSE(prepare_picture(asked).has_value());  // and the pass skips it as before
}

}  // namespace
