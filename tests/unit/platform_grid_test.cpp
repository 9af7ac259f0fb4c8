/*
 * Checks that a canvas grid shares out its spare space by weight, with no margins or gaps.
 */
#include "platform/canvas.h"

#include <gtest/gtest.h>
#include <QLayout>

namespace {

TEST(PlatformGrid, WeightsShareTheSpaceWithoutMarginsOrGaps) {
    platform::Canvas outer(nullptr, 200, 100);
    auto* side = new platform::Canvas(nullptr, 10, 10);
    auto* picture = new platform::Canvas(nullptr, 10, 10);
    auto* bar = new platform::Canvas(nullptr, 10, 10);
    platform::grid_place(&outer, side, 0, 0);
    platform::grid_place(&outer, picture, 0, 1);
    platform::grid_place(&outer, bar, 1, 0, 1, 2);
    platform::grid_weights(&outer, 0, 1, 0, 1);
    platform::grid_weights(&outer, 1, 0, 1, 3);

    EXPECT_EQ(side->parentWidget(), &outer);
    outer.resize(200, 100);
    // Lays the cells out now, without waiting for an event loop.
    outer.layout()->activate();
    // Row 1 has weight 0 and keeps the bar's 10 pixels, leaving 90; the columns split 200 as 1 to
    // 3.
    EXPECT_EQ(side->geometry(), QRect(0, 0, 50, 90));
    EXPECT_EQ(picture->geometry(), QRect(50, 0, 150, 90));
    EXPECT_EQ(bar->geometry(), QRect(0, 90, 200, 10));
}

}  // namespace
