#include "fileops/save_flow.h"

#include <QTransform>

#include "core/constants.h"
#include "core/texts.h"
#include "fileops/name_rule.h"
#include "fileops/preview.h"
#include "fileops/save_boxes.h"
#include "fileops_fixture.h"
#include "folder_limits.h"

namespace {

class SaveFlow : public FileOpsFixture {
protected:
    // The read folder "pics": three pictures; the save folder "out", empty; picture 2 shown.
    void start() {
        for (int i = 1; i <= 3; ++i)
            save_picture(QString("pics/%1.png").arg(i), gradient(40, 30, 60 * i));
        QDir().mkpath(path("out"));
        start_on("pics", 2);
        v->write_folder_path = path("out");
    }
};

const QString shown_failure =
    "Warning failed to save image !  \n Unknown reason. Please check.\n     Click to continue";

// The reference is made by the toolkit, not by the image layer under test.
QImage turned_and_cut(const QString& file, int quarter_turns, const QRect& box) {
    QImage image(file);
    return image.transformed(QTransform().rotate(90 * quarter_turns))
        .copy(box)
        .convertToFormat(QImage::Format_RGB888);
}

TEST_F(SaveFlow, TurnedAndCroppedPictureIsWrittenTurnedAndCutToTheBox) {
    start();
    v->rotatecount = 1;
    v->rotatecount1 = 2;
    v->area_count1 = 2;
    v->rx0 = 3, v->ry0 = 5, v->rx1 = 23, v->ry1 = 37;  // in the turned picture, 30 x 40
    // A file of the new name that the image library opened before, and that is gone since.
    save_picture("out/2.png", imaging::Picture::black(10, 10));
    EXPECT_EQ(open("out/2.png").width(), 10);
    ASSERT_TRUE(QFile::remove(path("out/2.png")));
    clicks = {save_question_tag, message_tag};
    write_image(*v);

    const QImage expected = turned_and_cut(path("pics/2.png"), 1, QRect(3, 5, 20, 32));
    const std::optional<QImage> written = open("out/2.png").to_qimage();
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, expected);
    EXPECT_EQ(names("out"), QStringList{"2.png"});

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "Do you want to save image ? \n Click here to continue");
    EXPECT_EQ(seen[0].other_tags, QStringList{cancel_question_tag});
    EXPECT_EQ(seen[0].quitnow, 1);
    EXPECT_EQ(seen[0].incr, 0);
    EXPECT_EQ(QRectF(seen[0].geometry).center(),
              QPointF(v->canvas_width / 2.0, v->canvas_height / 2.0));
    // The result box, over the preview of what was written: 20 x 32 is 150 x 240 at 150 wide,
    // so 200 high and int(200 / 32 x 20) = 125 wide.
    EXPECT_EQ(seen[1].text, " Image saved !  Click here to continue.");
    EXPECT_EQ(seen[1].quitnow, 0);
    EXPECT_EQ(seen[1].other_tags, QStringList{saved_preview_tag});
    EXPECT_EQ(seen[1].preview, QSize(125, 200));
    EXPECT_EQ(seen[1].labels,
              (QStringList{" folder name", result_text(path("out")), " file name", "2 "}));

    // Another folder: the view keeps its turn and crop, the list stays, the speed comes back.
    EXPECT_EQ(v->rotatecount, 1);
    EXPECT_EQ(v->area_count1, 2);
    EXPECT_EQ(v->count, 3);
    EXPECT_EQ(v->setprevfolder, 0);
    EXPECT_EQ(v->incr, -2);
    EXPECT_TRUE(v->canvas->find_withtag(message_tag).empty());
    EXPECT_TRUE(v->canvas->find_withtag(saved_preview_tag).empty());
}

TEST_F(SaveFlow, IntoTheReadFolderTheListGainsTheFileAndTheViewGoesBackToTheSource) {
    // a1 a2 a3 b__07 c: the source at 4 is saved as b__00.png, which sorts before it.
    for (const char* name : {"a1", "a2", "a3", "b__07", "c"})
        save_picture(QString("pics/%1.png").arg(name), gradient(8, 6));
    start_on("pics", 4, -3);
    v->rotatecount = 2, v->rotatecount1 = 4;
    v->area_count1 = 4, v->rx0 = 0, v->ry0 = 0, v->rx1 = 4, v->ry1 = 4;
    clicks = {save_question_tag, message_tag};
    write_image(*v);

    // The source itself is in the folder: its stem is taken.
    EXPECT_EQ(open("pics/b__00.png").width(), 4);
    EXPECT_EQ(v->count, 6);
    EXPECT_EQ(v->count1, 5);
    EXPECT_EQ(v->name[5], "b__07.png");
    EXPECT_EQ(v->count1disable, 1);
    EXPECT_EQ(v->outofimagescroll, 1);
    EXPECT_EQ(v->renzokuinit, 1);
    EXPECT_EQ(v->area_count1, 0);
    EXPECT_EQ(v->rotatecount, 0);
    EXPECT_EQ(v->incr, -3);

    // Shuffled: the source is found again in the new order.
    v->randomorder = 1;
    v->ops.shuffle();
    v->count1 = static_cast<int>(v->randomname.indexOf("c.png"));
    v->outofimagescroll = 0;
    clicks = {save_question_tag, message_tag};
    write_image(*v);
    EXPECT_EQ(v->count, 7);
    EXPECT_EQ(v->randomname[v->count1], "c.png");
    EXPECT_TRUE(QFile::exists(path("pics/c__00.png")));
}

TEST_F(SaveFlow, CancelWritesNothingAndAQuitDuringTheQuestionEndsAtOnce) {
    start();
    clicks = {cancel_question_tag};
    write_image(*v);
    EXPECT_EQ(names("out"), QStringList{});
    EXPECT_EQ(v->incr, -2);
    EXPECT_EQ(v->quitnow, 0);
    EXPECT_TRUE(v->canvas->find_withtag(save_question_tag).empty());

    on_box = [this](const SeenBox&) {
        v->ops.getout();
        return false;
    };
    clicks = {save_question_tag};
    EXPECT_THROW(write_image(*v), ProgramEnded);
    EXPECT_EQ(names("out"), QStringList{});
}

TEST_F(SaveFlow, SpeedChangedDuringTheFlowIsUndone) {
    start();
    on_box = [this](const SeenBox&) {
        v->incr = -1;
        return false;
    };
    clicks = {save_question_tag, message_tag};
    write_image(*v);
    EXPECT_EQ(v->incr, -2);
}

TEST_F(SaveFlow, ALinkToNowhereOrAFolderAtTheNextNameIsPassedOver) {
    start();
    save_picture("out/2.png", imaging::Picture::black(4, 4));
    ASSERT_TRUE(QFile::link(path("nowhere"), path("out/2__00.png")));
    ASSERT_TRUE(QDir().mkpath(path("out/2__01.png")));
    clicks = {save_question_tag, message_tag};
    write_image(*v);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].tag, message_tag) << "the result box";
    EXPECT_EQ(names("out"), (QStringList{"2.png", "2__00.png", "2__01.png", "2__02.png"}));
    EXPECT_EQ(open("out/2__02.png").width(), 40);
}

TEST_F(SaveFlow, EveryFailureShowsItsBoxAndChangesNothing) {
    start();
    std::optional<FolderLimits> limits;
    struct Case {
        const char* why;
        std::function<bool()> arrange;  // false: can't be arranged here (skipped)
        const char* box;                // tag of the box shown
    };
    const auto source_named = [this](const QString& name, const char* format) {
        save_picture("pics/" + name, gradient(40, 30), format);
        v->name[2] = name;
    };
    const Case cases[] = {
        {"source gone", [this] { return QFile::remove(path("pics/2.png")); }, warning_tag},
        {"source no longer a picture",
         [this] {
             write("pics/2.png", "text");
             return true;
         },
         warning_tag},
        {"save folder gone", [this] { return QDir(path("out")).removeRecursively(); }, warning_tag},
        {"extension names no format",
         [&] {
             source_named("2.data", "PNG");
             return true;
         },
         warning_tag},
        {"name without a period",
         [&] {
             source_named("two", "PNG");
             return true;
         },
         warning_tag},
        {"all hundred names taken",
         [this] {
             write("out/2.png", "x");
             for (int n = 0; n < number_suffixes; ++n)
                 write(QString("out/2__%1.jpg").arg(n, 2, 10, QChar('0')), "x");
             return true;
         },
         message_tag},
        {"read-only save folder",
         [&] { return limits->prepare(path("out"), 1024) && limits->make_read_only(); },
         warning_tag},
        {"full disk",
         [&] { return FolderLimits::root() && limits->prepare(path("out"), 64) && limits->fill(); },
         warning_tag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case from the same start; nothing of the previous one is left.
        limits.reset();
        limits.emplace();
        QDir(path("out")).removeRecursively();
        QDir().mkpath(path("out"));
        save_picture("pics/2.png", gradient(40, 30));
        v->name[2] = "2.png";
        if (!c.arrange()) {
            std::cout << "skipped (needs root): " << c.why << "\n";
            continue;
        }
        const QStringList before = names("out");
        v->rotatecount = 1, v->rotatecount1 = 2, v->area_count1 = 2;
        v->rx0 = 0, v->ry0 = 0, v->rx1 = 5, v->ry1 = 5;
        v->write_folder_path = path("out");
        v->incr = -2;
        seen.clear();
        clicks = {save_question_tag, c.box};
        write_image(*v);

        ASSERT_EQ(seen.size(), 2u);
        // The failure box is three lines high: its text's empty first and last lines don't show.
        EXPECT_EQ(seen[1].text, QString(c.box) == warning_tag
                                    ? shown_failure
                                    : text(TextId::name_generation_failed, 1));
        EXPECT_EQ(seen[1].quitnow, QString(c.box) == message_tag ? 1 : 0);
        EXPECT_EQ(names("out"), before) << "written or left behind";
        EXPECT_EQ(v->rotatecount, 1);
        EXPECT_EQ(v->area_count1, 2);
        EXPECT_EQ(v->count, 3);
        EXPECT_EQ(v->setprevfolder, 0) << "the list was read again";
        EXPECT_EQ(v->incr, -2);
        EXPECT_TRUE(v->canvas->find_withtag(c.box).empty());
    }
}

TEST_F(SaveFlow, ASaveStartedDuringTheQuestionRunsInsideItAndTheLastClickEndsBoth) {
    start();
    // The outer question is answered by a second save (as by the panel's button) instead of a
    // click; the inner question's click ends both questions' wait.
    on_box = [&](const SeenBox& box) {
        if (box.tag != save_question_tag || seen.size() != 1) return false;
        write_image(*v);
        return true;
    };
    clicks = {save_question_tag, save_question_tag, message_tag, message_tag};
    write_image(*v);
    EXPECT_TRUE(clicks.empty());
    // The inner flow saved first; its last click also ended the outer question's wait.
    EXPECT_EQ(names("out"), (QStringList{"2.png", "2__00.png"}));
    EXPECT_EQ(v->incr, -2);
    EXPECT_TRUE(v->canvas->find_withtag(message_tag).empty());
}

TEST(SaveResult, TextsAndPreviewSizes) {
    const struct {
        QString text, shown;
    } texts[] = {
        {"/abcdefghijklmnopqrstuvwxyz123",
         ".. ijklmnopqrstuvwxyz123 "},                               // 30: its last 21 and a blank
        {"/abcdefghijklmnopqrstuvw", "/abcdefghijklmnopqrstuvw "},   // 24: whole, a blank after
        {"/abcdefghijklmnopqrstuvwx", ".. defghijklmnopqrstuvwx "},  // 25: the blank makes it 26
        {"cat", "cat "},
    };
    for (const auto& t : texts) EXPECT_EQ(result_text(t.text), t.shown) << t.text.toStdString();

    const struct {
        int width, height;
        QSize preview;
    } sizes[] = {
        {1000, 500, {150, 75}}, {500, 1000, {100, 200}},
        {150, 200, {150, 200}}, {2000, 1, {150, 1}},  // 0.075 pixels high
        {1, 1000, {1, 200}},                          // 0.2 pixels wide
    };
    for (const auto& s : sizes)
        EXPECT_EQ(preview_size(s.width, s.height), s.preview) << s.width << " x " << s.height;
}

}  // namespace
