#include "pictures/picture_list.h"

#include "pictures/natural_order.h"
#include "viewer_fixture.h"

class PictureList : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        v->cwd = work.path();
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
    EXPECT_EQ(names, (QStringList{"A.jpg", "b.txt", "img1.png", "Img2.png", "img02.png",
                                  "img10.png"}));
    EXPECT_TRUE(natural_less("x9", "x10"));
    EXPECT_FALSE(natural_less("x10", "x9"));
    EXPECT_TRUE(natural_less("a", "a1"));
}

TEST_F(PictureList, EveryFileBecomesAnEntryInNaturalOrder) {
    write("pics/10.jpg", "x");
    write("pics/2.png", "x");
    write("pics/1.webp", "x");
    write("pics/notes.txt", "not a picture");
    write("pics/nonsense", "x");
    write("pics/.hidden", "x");
    QDir().mkpath(path("pics/sub"));
    list("pics");
    EXPECT_EQ(v->count, 6);
    EXPECT_EQ(v->name, (QStringList{"nonsense", ".hidden", "1.webp", "2.png", "10.jpg",
                                    "nonsense", "notes.txt"}));
    EXPECT_TRUE(v->files.contains("sub"));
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
