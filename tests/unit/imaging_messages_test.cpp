// The image library's warnings on damaged pictures stay off standard error unless asked for.
#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include "imaging/library_messages.h"
#include "imaging/picture.h"

namespace {

// What the process writes to standard error while `run` runs.
QByteArray standard_error_of(const std::function<void()>& run) {
    QTemporaryDir dir;
    const QByteArray file = dir.filePath("stderr").toLocal8Bit();
    // A second descriptor for the real standard error, because the dup2 below closes descriptor 2
    // before pointing it at the file. Without this copy nothing could put it back.
    const int kept = dup(STDERR_FILENO);
    const int into = open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Swapping the descriptor itself catches what C libraries write as well, which replacing the
    // buffer of std::cerr would miss.
    dup2(into, STDERR_FILENO);
    close(into);
    run();
    // Text still held in the C stream has to reach the file before descriptor 2 is restored, or it
    // would land in the real standard error and be missing from the result.
    fflush(stderr);
    dup2(kept, STDERR_FILENO);
    close(kept);
    QFile written(QString::fromLocal8Bit(file));
    // A file that can't be read gives a text that is not empty, so a failed capture can't pass for
    // silence.
    return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray("<unread>");
}

}  // namespace

TEST(ImageLibraryMessages, DamagedPicturesWarnOnlyWhenAsked) {
    QTemporaryDir dir;
    QImage noisy(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, x * y % 256));
    const QString whole = dir.filePath("whole.jpg");
    ASSERT_TRUE(noisy.save(whole, "JPEG"));
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString cut = dir.filePath("cut.jpg");
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file.readAll().left(file.size() / 2));
    out.close();
    const auto open_cut = [&] { (void)imaging::Picture::open(cut); };

    imaging::show_library_messages(true);
    const QByteArray shown = standard_error_of(open_cut);
    imaging::show_library_messages(false);
    const QByteArray quiet = standard_error_of(open_cut);

    EXPECT_TRUE(shown.contains("VIPS")) << "the damaged picture gave no warning to keep quiet";
    EXPECT_EQ(quiet.toStdString(), "");
}
