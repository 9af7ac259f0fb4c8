#include "pictures/picture_list.h"

#include <random>

#include "core/picture_positions.h"
#include "pictures/folder_listing.h"
#include "pictures/natural_order.h"
#include "steering_fixture.h"
#include "viewer_fixture.h"

class PictureList : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        v->cwd = work.path();
        v->verticalfolder = path("vertical_folder.txt");
        v->ops.go_exception = [this] { ++go_exception_calls; };
    }
    void list(const QString& folder) {
        v->filepath = path(folder);
        v->setprevfolder = 1;
        readfile(*v);
    }
    int go_exception_calls = 0;
};

TEST(NaturalOrder, DigitRunsAsNumbersCaseInsensitive) {
    QStringList names{"img10.png", "Img2.png", "img1.png", "b.txt", "A.jpg", "img02.png"};
    std::sort(names.begin(), names.end(), natural_less);
    EXPECT_EQ(names,
              (QStringList{"A.jpg", "b.txt", "img1.png", "Img2.png", "img02.png", "img10.png"}));
    EXPECT_TRUE(natural_less("x9", "x10"));
    EXPECT_FALSE(natural_less("x10", "x9"));
    EXPECT_TRUE(natural_less("a", "a1"));
}

namespace {
// The order spelt out character by character: folded characters compared one by one, a digit
// run against a digit run by value, the shorter name first, equal names by their characters.
bool reference_natural_less(const QString& a, const QString& b) {
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const QString fa = a.toCaseFolded(), fb = b.toCaseFolded();
    qsizetype i = 0, j = 0;
    while (i < fa.size() && j < fb.size()) {
        if (digit(fa[i]) && digit(fb[j])) {
            qsizetype ei = i, ej = j;
            while (ei < fa.size() && digit(fa[ei])) ++ei;
            while (ej < fb.size() && digit(fb[ej])) ++ej;
            QString na = fa.mid(i, ei - i), nb = fb.mid(j, ej - j);
            while (na.size() > 1 && na[0] == u'0') na.remove(0, 1);
            while (nb.size() > 1 && nb[0] == u'0') nb.remove(0, 1);
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ei;
            j = ej;
            continue;
        }
        if (fa[i] != fb[j]) return fa[i] < fb[j];
        ++i;
        ++j;
    }
    if ((i < fa.size()) != (j < fb.size())) return i >= fa.size();
    return a < b;
}
}  // namespace

TEST(NaturalOrder, SortKeysGiveTheOrderOfComparingCharacterByCharacter) {
    // Names built of characters on both sides of the digits, leading zeros, capitals and a
    // folded non-ASCII letter, every pair compared.
    const QString alphabet = QStringLiteral("aB019-:.\u00e4\u00c4");
    std::mt19937 random(7);
    QStringList names{"", "0", "00", "x", "x0", "x00", "x007y", "x7z", "a" + QString(30, u'9')};
    for (int n = 0; n < 250; ++n) {
        QString name;
        const int length = static_cast<int>(random() % 7);
        for (int k = 0; k < length; ++k)
            name += alphabet[static_cast<qsizetype>(random() % alphabet.size())];
        names << name;
    }
    for (const QString& a : names)
        for (const QString& b : names)
            ASSERT_EQ(natural_less(a, b), reference_natural_less(a, b))
                << qPrintable(a + " | " + b);
}

TEST_F(PictureList, ListingOfManyNamesIsInNaturalOrder) {
    // Long shared beginnings, names that differ only far behind them, names that end inside
    // the shared part of the others, numbers with leading zeros and names of equal keys.
    std::mt19937 random(11);
    const QStringList beginnings{"holiday photo 2024 ", "Holiday Photo 2024 ",
                                 "holiday photo 2024 x", "holiday photo 20", "h"};
    QStringList names;
    for (int n = 0; n < 300; ++n) {
        QString name = beginnings[static_cast<qsizetype>(random() % beginnings.size())];
        const int length = static_cast<int>(random() % 12);
        for (int k = 0; k < length; ++k)
            name += QStringLiteral("0019a.Z")[static_cast<qsizetype>(random() % 7)];
        if (!names.contains(name)) names << name;
    }
    for (const QString& name : names) write("many/" + name, "x");
    const std::optional<FolderListing> listing = list_folder(path("many"));
    ASSERT_TRUE(listing);
    QStringList expected = names;
    std::sort(expected.begin(), expected.end(), natural_less);
    EXPECT_EQ(listing->files, expected);
    EXPECT_EQ(listing->entries, expected);
}

TEST_F(PictureList, EveryFileBecomesAnEntryInNaturalOrder) {
    write("pics/10.jpg", "x");
    write("pics/2.png", "x");
    write("pics/1.webp", "x");
    write("pics/notes.txt", "not a picture");
    write("pics/nonsense", "x");
    write("pics/.hidden", "x");
    write("pics/.saving-3fa9.tmp", "x");  // a save's temporary file, under way or left by a kill
    QDir().mkpath(path("pics/sub"));
    list("pics");
    EXPECT_EQ(v->count, 6);
    EXPECT_EQ(v->name, (QStringList{"nonsense", ".hidden", "1.webp", "2.png", "10.jpg", "nonsense",
                                    "notes.txt"}));
    EXPECT_TRUE(v->files.contains("sub"));
    EXPECT_FALSE(v->files.contains(".saving-3fa9.tmp"));
    EXPECT_EQ(v->count1, 0);
    EXPECT_EQ(v->renzokuinit, 1);
    EXPECT_EQ(v->outofimagescroll, 1);
    EXPECT_EQ(read("vertical_folder.txt"), path("pics").toUtf8());
    EXPECT_EQ(go_exception_calls, 0);
    EXPECT_EQ(entry_path(*v, 3), path("pics/2.png"));
}

TEST_F(PictureList, FolderWithoutFilesAsksForAnother) {
    QDir().mkpath(path("only_dirs/a"));
    QDir().mkpath(path("only_dirs/b"));
    list("only_dirs");
    EXPECT_EQ(go_exception_calls, 1);
    EXPECT_EQ(v->count, 0);
    EXPECT_EQ(v->name, QStringList{"nonsense"});

    list("never_made");  // a folder that can't be listed counts as one without files
    EXPECT_EQ(go_exception_calls, 2);
}

TEST_F(PictureList, ListingEmptiesTheThumbnailCache) {
    make_folder("pics", 3);
    v->img4_matrix[2].index = 3;
    v->img4_matrix.resize(3);
    list("pics");
    ASSERT_EQ(v->img4_matrix.size(), 8u);
    for (const ThumbnailCacheRow& row : v->img4_matrix) EXPECT_EQ(row.index, 0);
}

TEST_F(PictureList, NoPendingReadChangesNothing) {
    make_folder("pics", 3);
    list("pics");
    write("vertical_folder.txt", "kept");
    write("pics/04.png", "x");
    v->count1 = 2;
    v->outofimagescroll = 0;
    v->setprevfolder = 0;
    readfile(*v);
    EXPECT_EQ(v->count, 3);
    EXPECT_EQ(v->count1, 2);
    EXPECT_EQ(v->outofimagescroll, 0);
    EXPECT_EQ(read("vertical_folder.txt"), QByteArray("kept"));
}

TEST_F(PictureList, ShuffleKeepsSentinelAndListingOrder) {
    make_folder("pics", 30);
    v->randomorder = 1;
    list("pics");
    const QStringList listed = v->name;
    const QStringList first = v->randomname;
    ASSERT_EQ(first.size(), 31);
    EXPECT_EQ(first[0], "nonsense");
    EXPECT_EQ(v->name, listed);
    QStringList sorted = first.mid(1);
    std::sort(sorted.begin(), sorted.end(), natural_less);
    EXPECT_EQ(sorted, listed.mid(1));
    list("pics");
    EXPECT_NE(v->randomname, first);  // 30! orders: equal only by a broken generator
    EXPECT_EQ(entry_at(*v, 1), v->randomname[1]);
}

TEST_F(PictureList, SelectImageTakesTheCurrentPosition) {
    make_folder("pics", 10);
    list("pics");
    v->renzokumode = 0;
    v->count1 = 5;
    v->area_count1 = 5;
    const QString chosen = path("elsewhere/chosen.jpg");
    choosers.answer(chosen);
    select_image(*v);

    ASSERT_EQ(choosers.requests().size(), 1u);
    EXPECT_EQ(choosers.requests()[0].title, "Select Image");
    EXPECT_EQ(choosers.requests()[0].start_dir_or_text, path("pics"));
    EXPECT_EQ(v->count, 11);
    EXPECT_EQ(v->name.size(), 12);
    EXPECT_EQ(v->name[5], chosen);
    EXPECT_EQ(v->name[6], "05.png");
    EXPECT_EQ(entry_path(*v, 5), chosen);
    EXPECT_EQ(v->image_file_name, chosen);
    EXPECT_EQ(v->area_count1, 0);
    EXPECT_EQ(v->count1disable, 1);
    EXPECT_EQ(v->outofimagescroll, 1);
    EXPECT_EQ(v->renzokuinit, 1);

    list("pics");  // the next listing forgets the added picture
    EXPECT_EQ(v->count, 10);
    EXPECT_FALSE(v->name.contains(chosen));
}

TEST_F(PictureList, SelectImageCancelledKeepsTheList) {
    make_folder("pics", 10);
    list("pics");
    v->count1 = 5;
    v->area_count1 = 5;
    const QStringList before = v->name;
    choosers.answer(platform::ScriptedChoosers::Cancel{});
    select_image(*v);
    EXPECT_EQ(v->name, before);
    EXPECT_EQ(v->count, 10);
    EXPECT_EQ(v->area_count1, 5);
    EXPECT_EQ(v->count1disable, 1);  // the current view is rebuilt all the same
}

// Select Image on the running stream: the chosen picture takes the position of the picture under
// the middle of the view, which early in a joined strip is still the one shown before, in
// whichever order the positions index.
class SelectImageOnTheStream : public SteeringStream {
protected:
    void new_stream() {
        ViewerFixture::TearDown();
        SteeringStream::SetUp();
        at_frame.clear();  // frame numbers start again with the new viewer
        start(4);
    }
};

TEST_F(SelectImageOnTheStream, TakesThePositionOfThePictureUnderTheMiddleOfTheView) {
    struct Case {
        int seq, incr, randomorder;
        int position;  // where the chosen picture goes while picture 3 is taken up
    };
    const Case cases[] = {
        {1, -3, 0, 2}, {1, 3, 0, 4},  // the kept band, above or below, still fills the middle
        {1, -3, 1, 2}, {1, 3, 1, 4},
        {0, -3, 0, 3}, {0, -3, 1, 3},  // one picture at a time: the one shown
    };
    QImage green(picture_width, picture_height, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QString chosen = path("elsewhere/chosen.png");
    QDir().mkpath(path("elsewhere"));
    ASSERT_TRUE(green.save(chosen));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "SEQ " << c.seq << ", incr " << c.incr << ", shuffled " << c.randomorder);
        new_stream();
        choosers.answer(chosen);
        if (c.randomorder == 1) shuffle(*v);
        v->randomorder = c.randomorder;
        v->renzokumode = c.seq;
        v->incr = c.incr;
        const QStringList name = v->name, randomname = v->randomname;

        EXPECT_EQ(shown_after(
                      3, [this] { select_image(*v); }, frames_into_kept_band),
                  c.position);
        const auto at = [](const QStringList& list, int i) { return list.value(i).toStdString(); };
        EXPECT_EQ(v->count, 5);
        EXPECT_EQ(at(v->name, c.position), chosen.toStdString());
        EXPECT_EQ(at(v->name, c.position + 1), at(name, c.position));
        if (c.randomorder == 1) {  // the stale shuffled order of list order isn't read
            EXPECT_EQ(at(v->randomname, c.position), chosen.toStdString());
            EXPECT_EQ(at(v->randomname, c.position + 1), at(randomname, c.position));
        }
        EXPECT_EQ(v->img0.to_qimage().value().pixel(0, 0), QColor(Qt::green).rgb())
            << "the chosen one is shown";
    }
}
