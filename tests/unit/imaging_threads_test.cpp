// Resizes on several threads at once, as the worker preparing the next picture, the display
// thread and the rows of a banded picture made ahead do, with the image library's run-time
// vector code on: each resize compiles that code and frees it when its pipeline is dropped.
#include "imaging/banded_picture.h"
#include "imaging/image_library.h"
#include "imaging/picture.h"

#include "test_pictures.h"

#include <gtest/gtest.h>
#include <vips/vector.h>

#include <QSize>
#include <QTemporaryDir>
#include <array>
#include <thread>
#include <vector>

namespace {

using imaging::BandAccess;
using imaging::Picture;

constexpr int thread_count = 6;
constexpr int rounds = 25;

// Shrinks each way (the vector code resizes rows down), a different set on each thread.
std::vector<QSize> sizes_of_thread(int thread) {
    std::vector<QSize> sizes;
    sizes.reserve(6);
    for (int i = 0; i < 6; ++i) sizes.emplace_back(3 + 3 * i + thread, 2 + 5 * i + thread);
    return sizes;
}

struct ThreadWork {
    Picture source;
    QString file;
    std::vector<QSize> sizes;
    std::vector<Picture> expected;  // the resize to each size, made on one thread
    int faults = 0;
};

// Whole resizes, banded resizes read by rows, and files opened straight to their sizes, each
// compared with the same resize made before the threads started.
void resize_many_times(ThreadWork& work) {
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < work.sizes.size(); ++i) {
            const QSize size = work.sizes[i];
            const Picture& want = work.expected[i];
            const std::optional<Picture> whole = work.source.resized(size.width(), size.height());
            if (!whole || max_difference(*whole, want) != 0) ++work.faults;
            const std::optional<Picture> banded =
                BandAccess::resize(work.source, size.width(), size.height(), nullptr);
            const std::optional<Picture> rows =
                banded ? banded->rows(0, size.height()) : std::nullopt;
            if (!rows || max_difference(*rows, want) != 0) ++work.faults;
        }
        const std::vector<QSize> largest{work.sizes.back()};
        const std::optional<Picture> opened = Picture::open_for_sizes(
            work.file, [&largest](int, int) -> const std::vector<QSize>& { return largest; });
        const std::optional<Picture> prepared =
            opened ? opened->resized(largest[0].width(), largest[0].height()) : std::nullopt;
        if (!prepared || max_difference(*prepared, work.expected.back()) != 0) ++work.faults;
    }
}

TEST(ImagingThreads, ResizesOnSeveralThreadsAtOnceGiveThePixelsOfOneThread) {
    ASSERT_TRUE(imaging::image_library_ready());
    EXPECT_TRUE(vips_vector_isenabled());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::array<ThreadWork, thread_count> works;
    for (int t = 0; t < thread_count; ++t) {
        ThreadWork& work = works[t];
        work.source = gradient(24 + 3 * t, 40 + 3 * t, 30 * t);
        work.file = folder.filePath(QStringLiteral("source%1.png").arg(t));
        ASSERT_TRUE(work.source.save(work.file));
        work.sizes = sizes_of_thread(t);
        for (const QSize& size : work.sizes) {
            const std::optional<Picture> resized = work.source.resized(size.width(), size.height());
            ASSERT_TRUE(resized);
            work.expected.push_back(*resized);
        }
    }
    std::vector<std::thread> threads;
    threads.reserve(works.size());
    for (ThreadWork& work : works) threads.emplace_back([&work] { resize_many_times(work); });
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < thread_count; ++t) EXPECT_EQ(works[t].faults, 0) << "thread " << t;
}

// Copies of one picture used on several threads at once, each as it likes: a picture opened
// without its full pixels decodes them for whichever copy needs them first, and a copy that
// prepares a resize keeps it to itself. A write to what the copies share breaks the pixels here
// at times, and is a race for ThreadSanitizer (make test-tsan) every time.
TEST(ImagingThreads, CopiesOfOnePictureOnSeveralThreadsEachGoTheirOwnWay) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Picture source = gradient(60, 50, 0);
    const QString file = folder.filePath(QStringLiteral("source.png"));
    ASSERT_TRUE(source.save(file));
    const std::vector<QSize> opened_at{{30, 25}};
    const std::optional<QImage> whole = source.to_qimage();
    const std::optional<Picture> small = source.resized(30, 25);
    ASSERT_TRUE(whole && small);
    for (int round = 0; round < rounds; ++round) {
        const std::optional<Picture> opened = Picture::open_for_sizes(
            file, [&opened_at](int, int) -> const std::vector<QSize>& { return opened_at; });
        ASSERT_TRUE(opened);
        ASSERT_FALSE(opened->has_pixels());
        std::array<int, thread_count> faults{};
        std::vector<std::thread> threads;
        threads.reserve(thread_count);
        for (int t = 0; t < thread_count; ++t) {
            threads.emplace_back([&, t] {
                Picture copy = *opened;
                const std::optional<QImage> image = copy.to_qimage();  // decodes the pixels
                if (!image || *image != *whole) ++faults[t];
                const int width = 10 + t, height = 9 + t;
                const std::optional<Picture> want = source.resized(width, height);
                if (!copy.prepare_resized(width, height)) ++faults[t];
                const std::optional<Picture> got = copy.resized(width, height);
                if (!want || !got || max_difference(*got, *want) != 0) ++faults[t];
                const std::optional<Picture> at_open = copy.resized(30, 25);
                if (!at_open || max_difference(*at_open, *small) != 0) ++faults[t];
            });
        }
        for (std::thread& thread : threads) thread.join();
        for (int t = 0; t < thread_count; ++t) EXPECT_EQ(faults[t], 0) << "thread " << t;
        EXPECT_TRUE(opened->has_pixels());  // decoded once, for every copy
    }
}

}  // namespace
