// The thumbnail of each prepared picture, its place, the five-row cache, and the sub-window
// drawn from that cache.
#include "overlays/thumbnail.h"

#include <QImage>

#include "core/sizing.h"
#include "core/startup.h"
#include "overlays/subwin.h"
#include "test_pictures.h"
#include "viewer_fixture.h"

namespace {

using imaging::Picture;

// A picture canvas of 900 x 600 pixels.
class Thumbnail : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        make_window(*v);
        v->canvas_width = 900;
        v->canvas_height = 600;
    }
    // The thumbnail of a solid picture of the given size, prepared for picture `index`.
    void prepare(int index, int width, int height, QColor colour = Qt::red) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        v->count1 = index;
        make_thumbnail(*v, Picture::from_qimage(image));
    }
    std::vector<int> cached_indices() const {
        std::vector<int> indices;
        indices.reserve(thumbnail_cache_entries);
        for (int row = 0; row < thumbnail_cache_entries; ++row)
            indices.push_back(v->img4_matrix[static_cast<std::size_t>(row)].index);
        return indices;
    }
    const QString tag = QString::fromUtf8(subwindow_tag);
};

TEST_F(Thumbnail, SizeAndPlaceOnTheCanvas) {
    struct Case {
        int w, h;
        int tw, th, left, top;
    };
    const Case cases[] = {
        {900, 300, 300, 100, 589, 489},  // a third of the canvas wide
        {300, 900, 100, 300, 789, 289},  // a third would be too tall: half the canvas high
        {600, 200, 300, 100, 589, 489}, {800, 600, 300, 225, 589, 364},
        {5000, 1, 300, 1, 589, 588},  // sides that compute to 0 are 1 pixel
        {1, 5000, 1, 300, 888, 289},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        prepare(1, c.w, c.h);
        EXPECT_EQ(v->img4.width(), c.tw);
        EXPECT_EQ(v->img4.height(), c.th);
        EXPECT_EQ(v->zentaih, c.left);
        EXPECT_EQ(v->zentaiv, c.top);
        ASSERT_TRUE(v->img4_data);
        EXPECT_EQ(v->img4_data->size(), QSize(c.tw, c.th));
        EXPECT_EQ(thumbnail_size(c.w, c.h, 900, 600), QSize(c.tw, c.th));
    }
}

TEST_F(Thumbnail, CacheRowsAreOverwrittenByTheirOwnPictureAndOtherwiseInTurn) {
    for (int index : {1, 2, 3}) prepare(index, 600, 200);
    EXPECT_EQ(cached_indices(), (std::vector<int>{1, 2, 3, 0, 0}));
    prepare(2, 200, 600, Qt::blue);  // prepared again: its own row, and the cursor after it
    EXPECT_EQ(cached_indices(), (std::vector<int>{1, 2, 3, 0, 0}));
    const ThumbnailCacheRow* two = cached_thumbnail(*v, 2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->left, 789);  // 100 x 300
    EXPECT_EQ(two->top, 289);
    EXPECT_EQ(two->drawable, v->img4_data);
    prepare(9, 600, 200);  // the next new picture takes the row after 2's, over 3
    EXPECT_EQ(cached_indices(), (std::vector<int>{1, 2, 9, 0, 0}));
    for (int index : {4, 5, 6}) prepare(index, 600, 200);  // round past the fifth row
    EXPECT_EQ(cached_indices(), (std::vector<int>{6, 2, 9, 4, 5}));
    EXPECT_EQ(cached_thumbnail(*v, 1), nullptr);
    EXPECT_EQ(cached_thumbnail(*v, 3), nullptr);
    EXPECT_EQ(cached_thumbnail(*v, 0), nullptr);
    EXPECT_EQ(v->img4_matrix.size(), 8u);  // the rows beyond the fifth stay unused
    for (std::size_t row = thumbnail_cache_entries; row < v->img4_matrix.size(); ++row)
        EXPECT_EQ(v->img4_matrix[row].index, 0);
}

TEST_F(Thumbnail, PictureWhoseFileHasGoneGetsNoThumbnailAndLosesItsOldOne) {
    prepare(2, 600, 200);
    prepare(3, 600, 200);
    // Opened for its view's sizes only, without the thumbnail's; then the file goes.
    ASSERT_TRUE(gradient(600, 200).save(path("gone.png")));
    const auto view_size = [](int, int) { return std::vector<QSize>{{90, 30}}; };
    const std::optional<Picture> opened = Picture::open_for_sizes(path("gone.png"), view_size);
    ASSERT_TRUE(opened.has_value());
    ASSERT_TRUE(QFile::remove(path("gone.png")));
    v->count1 = 3;
    make_thumbnail(*v, *opened);
    EXPECT_TRUE(v->img4.empty());
    EXPECT_FALSE(v->img4_data);
    EXPECT_EQ(cached_thumbnail(*v, 3), nullptr);  // not the thumbnail of before
    EXPECT_NE(cached_thumbnail(*v, 2), nullptr);
    create_subwin(*v);
    EXPECT_TRUE(v->canvas->find_withtag(tag).empty());
    prepare(4, 600, 200);  // the cursor stayed after 3's row
    EXPECT_EQ(cached_indices(), (std::vector<int>{2, 0, 4, 0, 0}));
}

TEST_F(Thumbnail, SubwinDrawsTheCachedThumbnailInABlueFrameAndTheOwnersCropInBrown) {
    prepare(4, 600, 200);
    prepare(5, 300, 900, Qt::green);
    v->pic_in_img2 = 1;  // one picture in the view: the current one is under its middle
    v->count1 = 4;
    v->area_count1 = 5;
    v->startX = 800, v->startY = 300, v->curX = 850, v->curY = 400;

    create_subwin(*v);
    std::vector<platform::ItemId> items = v->canvas->find_withtag(tag);
    ASSERT_EQ(items.size(), 2u);  // no crop frame: 4 is not the owner
    EXPECT_EQ(items[0], v->label4);
    EXPECT_EQ(v->canvas->coords(v->label4), (std::vector<double>{589, 489}));
    EXPECT_EQ(v->canvas->image(v->label4), cached_thumbnail(*v, 4)->drawable);
    EXPECT_EQ(v->canvas->coords(items[1]), (std::vector<double>{589, 489, 889, 589}));
    EXPECT_EQ(v->count1, 4);
    EXPECT_EQ(v->count1x, 4);

    v->canvas->remove(tag);
    v->count1 = 5;
    create_subwin(*v);
    items = v->canvas->find_withtag(tag);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(v->canvas->coords(v->label4), (std::vector<double>{789, 289}));
    EXPECT_EQ(items[2], v->area);
    EXPECT_EQ(v->canvas->coords(v->area), (std::vector<double>{800, 300, 850, 400}));

    // Painted: blue frame 3 wide round the thumbnail, brown crop frame 4 wide on it.
    v->canvas->resize(900, 600);
    QImage shot(900, 600, QImage::Format_RGB32);
    v->canvas->render(&shot);
    EXPECT_EQ(QColor(shot.pixel(788, 400)), QColor("blue"));
    EXPECT_EQ(QColor(shot.pixel(889, 400)), QColor("blue"));
    EXPECT_EQ(QColor(shot.pixel(800, 350)), QColor("brown"));
    EXPECT_EQ(QColor(shot.pixel(820, 350)), QColor(Qt::green));  // the thumbnail itself

    // A picture without a cached thumbnail gets no sub-window.
    v->canvas->remove(tag);
    v->count1 = 7;
    create_subwin(*v);
    EXPECT_TRUE(v->canvas->find_withtag(tag).empty());
}

}  // namespace
