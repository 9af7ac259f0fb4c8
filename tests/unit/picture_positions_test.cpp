#include "core/picture_positions.h"

#include <gtest/gtest.h>

#include "core/viewer_state.h"

TEST(PicturePositions, StepsWrapPastTheEndTheyMoveOver) {
    struct Case {
        int position, count;
        bool forward;
        int neighbour;
    };
    const Case cases[] = {
        {2, 5, true, 3},
        {5, 5, true, 1},
        {1, 5, false, 5},
        {3, 5, false, 2},
        {1, 1, true, 1},
        {1, 1, false, 1},  // one picture is its own neighbour
        {0, 5, true, 1},
        {0, 5, false, 5},  // from none chosen yet
        // Off the list on the far side (a shorter list listed meanwhile): left for the opener.
        {9, 5, false, 8},
        {-3, 5, true, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.position << " of " << c.count << (c.forward ? " +" : " -"));
        EXPECT_EQ(neighbour_in_travel(c.position, c.count, c.forward), c.neighbour);
    }
}

TEST(PicturePositions, WrappingAtOneEndOrBoth) {
    struct Case {
        int position, count, forward_end, backward_end, both;
    };
    const Case cases[] = {
        {3, 5, 3, 3, 3},   {6, 5, 1, 6, 1}, {0, 5, 0, 5, 5},
        {-1, 5, -1, 5, 5}, {1, 0, 1, 1, 1},  // an empty list: past its end is 1 ...
        {0, 0, 0, 0, 0},                     // ... before its start 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " of " << c.count);
        EXPECT_EQ(wrapped_toward(c.position, c.count, true), c.forward_end);
        EXPECT_EQ(wrapped_toward(c.position, c.count, false), c.backward_end);
        EXPECT_EQ(wrapped(c.position, c.count), c.both);
    }
}

TEST(PicturePositions, GoBackCountsOneOrTwoPlacesAndAStartBeyondTheListIsNone) {
    EXPECT_EQ(back_by(4, 2, 5), 2);
    EXPECT_EQ(back_by(2, 2, 5), 5);  // 0 becomes count
    EXPECT_EQ(back_by(1, 2, 5), 4);  // -1 becomes count - 1
    EXPECT_EQ(back_by(1, 1, 5), 5);
    EXPECT_EQ(back_by(1, 2, 1), 0);  // one picture: -1 becomes count - 1
    EXPECT_EQ(position_or_none(5, 5), 5);
    EXPECT_EQ(position_or_none(6, 5), 0);
    EXPECT_EQ(position_or_none(0, 5), 0);
}

TEST(PicturePositions, EntriesFollowThePresentOrderAndNeverTheSentinel) {
    viewer_state s;
    s.name = QStringList{"nonsense", "a.png", "b.png", "/elsewhere/c.png"};
    s.randomname = QStringList{"nonsense", "/elsewhere/c.png", "a.png", "b.png"};
    s.count = 3;
    s.filepath = "/pics";
    for (int randomorder : {0, 1}) {
        SCOPED_TRACE(randomorder);
        s.randomorder = randomorder;
        const QStringList& order = randomorder == 1 ? s.randomname : s.name;
        EXPECT_EQ(&current_order(s), &order);
        for (int position : {0, 4, -1}) EXPECT_EQ(entry_at(s, position), QString()) << position;
        for (int position = 1; position <= 3; ++position)
            EXPECT_EQ(entry_at(s, position), order[position]);
    }
    s.randomorder = 0;
    EXPECT_EQ(entry_path(s, 1), "/pics/a.png");
    EXPECT_EQ(entry_path(s, 3), "/elsewhere/c.png");  // a full path stays as it is
}
