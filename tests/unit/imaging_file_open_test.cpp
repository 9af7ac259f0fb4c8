// Opening a picture file never waits: a FIFO in a picture's place (an open for reading waits for
// a writer for ever) fails at once, and so does a picture swapped for a FIFO while it is being
// opened, because nothing opens its name a second time.
#include "imaging/picture.h"

#include "test_pictures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <thread>

namespace {

using imaging::Picture;

// Far longer than any of these opens takes; an open still running then waits on the FIFO.
constexpr std::chrono::seconds longest_open{10};

class OpenThatWouldWait : public testing::Test {
protected:
    void SetUp() override {
        imaging::init_image_library();
        ASSERT_TRUE(dir_.isValid());
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString make_fifo(const QString& name) const {
        EXPECT_EQ(::mkfifo(QFile::encodeName(path(name)).constData(), 0644), 0);
        return path(name);
    }
    // Runs `open` on a thread of its own; false when it is still running after longest_open,
    // and then a writer on `fifo` lets it go, so that the test ends.
    static bool returns_without_waiting(const std::function<void()>& open, const QString& fifo) {
        std::future<void> done = std::async(std::launch::async, open);
        if (done.wait_for(longest_open) == std::future_status::ready) return true;
        const QByteArray name = QFile::encodeName(fifo);
        while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) ::close(writer);
        }
        return false;
    }

private:
    QTemporaryDir dir_;
};

TEST_F(OpenThatWouldWait, FifoNamedLikeAPictureFailsAtOnce) {
    const QString fifo = make_fifo("waits.png");
    QString why;
    std::optional<Picture> opened;
    std::optional<QSize> size;
    ASSERT_TRUE(returns_without_waiting(
        [&] {
            opened = Picture::open(fifo, &why);
            size = Picture::stored_size(fifo);
        },
        fifo));
    EXPECT_FALSE(opened.has_value());
    EXPECT_EQ(why, "can't read the file");
    EXPECT_FALSE(size.has_value());
}

// What the callback that names the sizes (it runs once the header has been read) needs to swap
// the picture for a FIFO in the middle of the open.
struct Swap {
    QByteArray fifo, picture;
};

std::vector<QSize> swap_then_ask_small(int width, int height, const Swap& swap) {
    EXPECT_EQ(std::rename(swap.fifo.constData(), swap.picture.constData()), 0);
    // A quarter of the stored size: JPEG and WebP decode at a reduced scale, a second load.
    return {QSize(width / 4, height / 4)};
}

TEST_F(OpenThatWouldWait, PictureSwappedForAFifoWhileItOpensIsNotOpenedAgain) {
    for (const char* name : {"swapped.jpg", "swapped.webp"}) {
        SCOPED_TRACE(name);
        const QString picture = path(name);
        ASSERT_TRUE(gradient(1600, 1200, 70).save(picture));
        const Swap swap{QFile::encodeName(make_fifo("fifo")), QFile::encodeName(picture)};
        QString why;
        std::optional<Picture> opened;
        ASSERT_TRUE(returns_without_waiting(
            [&] {
                opened = Picture::open_for_sizes(
                    picture, [&swap](int w, int h) { return swap_then_ask_small(w, h, swap); },
                    &why);
            },
            picture));
        // What was read is the picture, but the name holds another file now.
        EXPECT_FALSE(opened.has_value());
        EXPECT_EQ(why, "the file changed while it was read");
        QFile::remove(picture);
    }
}

}  // namespace
