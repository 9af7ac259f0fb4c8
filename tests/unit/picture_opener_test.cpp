#include "pictures/picture_opener.h"

#include <sys/inotify.h>
#include <unistd.h>
#include <cstdio>

#include <QMap>
#include <functional>

#include "core/picture_positions.h"
#include "core/prepare_ahead.h"
#include "imaging/picture.h"
#include "pictures/picture_list.h"
#include "platform/file_names.h"
#include "viewer_fixture.h"

namespace {

constexpr int not_a_picture = 0;  // a width in a folder layout: a text file instead of a picture
constexpr int picture_height = 2;
constexpr int earlier_width = 99;  // the picture "opened before" a call

// How often each file of a folder was opened, as the kernel saw it. Opening one file may take
// several opens inside the image library, but always the same number for the same content.
class OpenCounter {
public:
    explicit OpenCounter(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN), 0);
    }
    ~OpenCounter() { ::close(fd_); }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    QMap<QString, int> counts() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0) counts_[QString::fromUtf8(event->name)] += 1;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return counts_;
    }

private:
    int fd_;
    QMap<QString, int> counts_;
};

}  // namespace

class PictureOpener : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        v->cwd = work.path();
        v->verticalfolder = path("vertical_folder.txt");
        v->ops.go_exception = [this] {
            ++recoveries;
            if (recovery) recovery();
        };
    }
    // Files 1.x, 2.x, ... of a folder: a solid picture of the given width, or a text file.
    void make_pictures(const QString& folder, const std::vector<int>& widths) const {
        QDir().mkpath(path(folder));
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const QString file = folder + QString("/%1").arg(i + 1);
            if (widths[i] == not_a_picture) {
                write(file + ".txt", "plain text");
            } else {
                ASSERT_TRUE(
                    imaging::Picture::black(widths[i], picture_height).save(path(file + ".png")));
            }
        }
    }
    // A new listing of the folder, as start-up and the read-folder chooser make it.
    void list(const QString& folder) {
        v->filepath = path(folder);
        v->setprevfolder = 1;
        readfile(*v);
    }

    int recoveries = 0;
    std::function<void()> recovery;  // what the recovery does besides being counted
};

struct SkipCase {
    const char* what;
    std::vector<int> widths;
    void (*opener)(Viewer&);
    int incr;
    int start;
    int expect_count1;
    int expect_width;
};

TEST_F(PictureOpener, SkipsFailuresInTheDirectionOfTravel) {
    const std::vector<int> mixed{11, not_a_picture, 13};
    const SkipCase cases[] = {
        {"forward over the text file", mixed, gonextimage, -1, 2, 3, 13},
        {"backward over the text file", mixed, gopreviousimage, -1, 2, 1, 11},
        {"a picture opens where it is", mixed, gonextimage, -1, 3, 3, 13},
        {"travel up goes forward", mixed, gonextpicture, -1, 2, 3, 13},
        {"standing still goes forward", mixed, gonextpicture, 0, 2, 3, 13},
        {"travel down goes backward", mixed, gonextpicture, 2, 2, 1, 11},
        {"backward from 1 wraps to count", {not_a_picture, 12, 13}, gopreviousimage, -1, 1, 3, 13},
        {"forward from count wraps to 1", {11, 12, not_a_picture}, gonextimage, -1, 3, 1, 11},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = QString("case%1").arg(&c - cases);
        make_pictures(folder, c.widths);
        list(folder);
        v->incr = c.incr;
        v->count1 = c.start;
        c.opener(*v);
        EXPECT_EQ(v->count1, c.expect_count1);
        EXPECT_EQ(v->img0.width(), c.expect_width);
        EXPECT_EQ(v->setprevfolder, 0);
        EXPECT_EQ(v->prevfolder, path(folder));
    }
    EXPECT_EQ(recoveries, 0);
}

TEST_F(PictureOpener, SentinelIsNeverOpenedEvenWhenAFileHasItsName) {
    QDir().mkpath(path("pics"));
    write("pics/a.txt", "plain text");
    ASSERT_TRUE(imaging::Picture::black(17, picture_height).save(path("pics/nonsense.png")));
    ASSERT_TRUE(QFile::rename(path("pics/nonsense.png"), path("pics/nonsense")));
    list("pics");
    ASSERT_EQ(v->name, (QStringList{"nonsense", "a.txt", "nonsense"}));
    ASSERT_EQ(v->count1, 0);

    gonextimage(*v);
    EXPECT_EQ(v->count1, 2);
    EXPECT_EQ(v->img0.width(), 17);
}

TEST_F(PictureOpener, FollowsThePresentOrderAndFullPaths) {
    make_pictures("pics", {11, 12, 13});
    ASSERT_TRUE(imaging::Picture::black(21, picture_height).save(path("elsewhere.png")));
    list("pics");

    v->randomorder = 1;
    v->randomname = QStringList{"nonsense", "3.png", "2.png", "1.png"};
    v->count1 = 1;
    gonextimage(*v);
    EXPECT_EQ(v->img0.width(), 13);

    v->randomorder = 0;
    v->name.insert(2, path("elsewhere.png"));  // as "Select Image" adds it
    v->count += 1;
    v->count1 = 2;
    gonextimage(*v);
    EXPECT_EQ(v->count1, 2);
    EXPECT_EQ(v->img0.width(), 21);
}

// Names from an old archive, in Latin-1: no UTF-8. They are listed in natural order, shown
// readable, and open, also through the BMP reader and in the worker that prepares ahead.
TEST_F(PictureOpener, NamesThatAreNoUtf8AreListedShownAndOpened) {
    ASSERT_TRUE(QDir().mkpath(path("old")));
    ASSERT_TRUE(imaging::Picture::black(7, picture_height).save(path("old/a.png")));
    QImage bmp(9, picture_height, QImage::Format_RGB32);
    bmp.fill(Qt::black);
    ASSERT_TRUE(bmp.save(path("old/b.bmp")));
    const QByteArray folder = QFile::encodeName(path("old"));
    ASSERT_EQ(std::rename(folder + "/a.png", folder + "/caf\xe9 9.png"), 0);
    ASSERT_EQ(std::rename(folder + "/b.bmp", folder + "/caf\xe9 10.bmp"), 0);

    list("old");
    ASSERT_EQ(v->count, 2);
    EXPECT_EQ(platform::shown_file_name(entry_at(*v, 1)), QString::fromUtf8("café 9.png"));
    EXPECT_EQ(platform::shown_file_name(entry_at(*v, 2)), QString::fromUtf8("café 10.bmp"));
    for (const auto& [position, width] : {std::pair{1, 7}, std::pair{2, 9}}) {
        v->count1 = position;
        gonextimage(*v);
        EXPECT_EQ(v->count1, position);
        EXPECT_EQ(v->img0.width(), width);
    }
    const PrepareRequest request{entry_path(*v, 1), 100, 100, 3};
    v->prepare_ahead.request(request);
    clock.advance(PrepareAhead::start_delay_seconds);
    v->prepare_ahead.wait_idle();
    const std::optional<imaging::Picture> prepared = v->prepare_ahead.take(request);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->width(), 7);
}

TEST_F(PictureOpener, FileRemovedAfterListingIsSkipped) {
    make_pictures("pics", {11, 12, 13});
    list("pics");
    ASSERT_TRUE(QFile::remove(path("pics/2.png")));
    v->count1 = 2;
    gonextimage(*v);
    EXPECT_EQ(v->count1, 3);
    EXPECT_EQ(v->img0.width(), 13);
    EXPECT_EQ(v->count, 3);
    EXPECT_EQ(v->name[2], "2.png");
}

struct RecoveryCase {
    const char* what;
    int start;
    int expect_count1_at_recovery;
    std::vector<int> expect_open_multiples;  // opens of 1.txt, 2.txt, 3.txt in units of one try
};

TEST_F(PictureOpener, WholeListFailingRecoversAfterEveryEntryWasTried) {
    const RecoveryCase cases[] = {
        {"from a position: the first entry tried is tried twice", 2, 3, {1, 2, 1}},
        {"from the sentinel: every entry once", 0, 1, {1, 1, 1}},
    };
    for (const RecoveryCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString bad = QString("bad%1").arg(&c - cases);
        const QString good = QString("good%1").arg(&c - cases);
        make_pictures(bad, {not_a_picture, not_a_picture, not_a_picture});
        make_pictures(good, {11, 12});
        list(bad);
        v->prevfolder = "earlier";
        recoveries = 0;
        OpenCounter opens(path(bad));
        int count1_at_recovery = -1;
        QMap<QString, int> opens_at_recovery;
        recovery = [&] {
            count1_at_recovery = v->count1;
            opens_at_recovery = opens.counts();
            list(good);
        };

        v->count1 = c.start;
        gonextimage(*v);

        EXPECT_EQ(recoveries, 1);
        EXPECT_EQ(count1_at_recovery, c.expect_count1_at_recovery);
        const int one_try = opens_at_recovery.value("1.txt");
        ASSERT_GE(one_try, 1);
        for (std::size_t i = 0; i < c.expect_open_multiples.size(); ++i)
            EXPECT_EQ(opens_at_recovery.value(QString("%1.txt").arg(i + 1)),
                      c.expect_open_multiples[i] * one_try)
                << "file " << i + 1;
        EXPECT_EQ(opens.counts(), opens_at_recovery);  // nothing of the old list after it
        EXPECT_EQ(v->count1, 1);
        EXPECT_EQ(v->img0.width(), 11);
        EXPECT_EQ(v->prevfolder, path(good));
        EXPECT_EQ(v->setprevfolder, 0);
    }
}

TEST_F(PictureOpener, BackwardAfterRecoveryReturnsWithoutOpening) {
    make_pictures("bad", {not_a_picture, not_a_picture});
    make_pictures("good", {11, 12});
    list("bad");
    v->img0 = imaging::Picture::black(earlier_width, 1);
    v->prevfolder = "earlier";
    recovery = [this] { list("good"); };
    v->count1 = 2;
    gopreviousimage(*v);

    EXPECT_EQ(recoveries, 1);
    EXPECT_EQ(v->count1, 0);
    EXPECT_EQ(v->count, 2);
    EXPECT_EQ(v->img0.width(), earlier_width);
    EXPECT_EQ(v->setprevfolder, 1);  // the new folder is confirmed by its first opening only
    EXPECT_EQ(v->prevfolder, "earlier");
}

TEST_F(PictureOpener, RecoveryRepeatsWhileTheNewListFailsToo) {
    make_pictures("bad", {not_a_picture, not_a_picture});
    make_pictures("good", {11});
    list("bad");
    // The first answer falls back to the same failing folder, the second one is usable.
    recovery = [this] { list(recoveries == 1 ? "bad" : "good"); };
    v->count1 = 1;
    gonextimage(*v);
    EXPECT_EQ(recoveries, 2);
    EXPECT_EQ(v->count1, 1);
    EXPECT_EQ(v->img0.width(), 11);
}

TEST_F(PictureOpener, RecoveryThatBringsNothingNewEndsTheCall) {
    struct Case {
        const char* what;
        void (*opener)(Viewer&);
        std::function<void()> recovery;
    };
    const std::function<void()> leaves_the_list = [] {};
    const std::function<void()> empties_the_list = [this] {
        v->name = QStringList{"nonsense"};
        v->count = 0;
        v->count1 = 0;
    };
    const Case cases[] = {
        {"forward, list left as it was", gonextimage, leaves_the_list},
        {"backward, list left as it was", gopreviousimage, leaves_the_list},
        {"forward, list emptied", gonextimage, empties_the_list},
        {"backward, list emptied", gopreviousimage, empties_the_list},
    };
    make_pictures("bad", {not_a_picture, not_a_picture, not_a_picture});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list("bad");
        v->img0 = imaging::Picture::black(earlier_width, 1);
        recoveries = 0;
        recovery = c.recovery;
        v->count1 = 2;
        c.opener(*v);
        EXPECT_EQ(recoveries, 1);
        EXPECT_EQ(v->img0.width(), earlier_width);
        EXPECT_EQ(v->setprevfolder, 1);
    }
}
