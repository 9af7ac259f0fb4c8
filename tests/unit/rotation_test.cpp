// The Rotate command: quarter turns counted for one list position.
#include "overlays/rotation.h"

#include "viewer_fixture.h"

namespace {

class Rotation : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        v->count = 9;
        v->renzokumode = 0;  // count1 is the current picture
    }
    // Presses Rotate on picture `index`; returns (rotatecount1, rotatecount).
    std::pair<int, int> press(int index) {
        v->count1 = index;
        v->area_count1 = 4;
        v->count1disable = v->outofimagescroll = v->renzokuinit = 0;
        v->ops.rotateimage();
        EXPECT_EQ(v->area_count1, 0) << "the crop is dropped";
        EXPECT_EQ(v->count1disable, 1);
        EXPECT_EQ(v->outofimagescroll, 1);
        EXPECT_EQ(v->renzokuinit, 1);
        EXPECT_EQ(v->count1, index);
        return {v->rotatecount1, v->rotatecount};
    }
};

TEST_F(Rotation, PressesCountQuarterTurnsOfOnePositionAndAnotherPositionStartsAgain) {
    using Turn = std::pair<int, int>;
    EXPECT_EQ(press(3), Turn(3, 1));
    EXPECT_EQ(press(3), Turn(3, 2));
    EXPECT_EQ(press(3), Turn(3, 3));
    EXPECT_EQ(press(3), Turn(3, 0));  // upright again
    EXPECT_EQ(press(3), Turn(3, 1));
    EXPECT_EQ(press(5), Turn(5, 1));
    EXPECT_EQ(press(7), Turn(7, 1));  // 5 is upright again: only 7 is turned
    EXPECT_EQ(v->previous_rotatecount1, 7);

    // After a read-folder choice (rotatecount1 = 0) the same position counts on.
    v->rotatecount1 = 0;
    EXPECT_EQ(press(7), Turn(7, 2));
}

TEST_F(Rotation, InSeqModeThePictureUnderTheMiddleOfTheViewIsTurned) {
    v->renzokumode = 1;
    v->pic_in_img2 = 2;  // 3 above the newest picture 4, the middle of the view in 3
    v->previous_incr = -1;
    v->canvas_height = 600;
    v->img2_border = 1000;
    v->crop_height = 500;
    v->count1 = 4;
    v->ops.rotateimage();
    EXPECT_EQ(v->count1, 3);
    EXPECT_EQ(v->rotatecount1, 3);
    EXPECT_EQ(v->rotatecount, 1);
}

}  // namespace
