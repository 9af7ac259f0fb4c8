// Size modes by key and button, and shuffle keeping the index.
#include "panel/size_modes.h"

#include "steering_fixture.h"

// Each test calls start(4), acts on the viewer by a key event or a direct handler call, and then
// checks the fields left in v or the picture number that shown_after returns. Choosing a mode has
// to bring back the picture in view, while switching shuffle has to go on from the index already
// reached.
class SizeModes : public SteeringStream {};

TEST_F(SizeModes, DigitKeysChooseTheModeOfTheirLabelWithThePanelHidden) {
    start(4);
    send_key(Qt::Key_Q, "q");  // start-up showed the panel
    ASSERT_EQ(v->display, 0);
    struct Row {
        const char* key;
        int mode;
    };
    // The labels are not in the order of the buttons: key 1 gives size_whole, which button handler
    // mode4 sets. Key 1 comes again at the end, so size_whole is also reached from
    // size_canvas_width.
    for (const Row& row : {Row{"1", size_whole}, Row{"2", size_natural}, Row{"3", size_halfway},
                           Row{"4", size_canvas_width}, Row{"1", size_whole}}) {
        // Cleared on every pass, so that the values of 1 expected below come from this key press
        // and not from the one before.
        v->outofimagescroll = 0;
        v->count1disable = 0;
        v->renzokuinit = 0;
        // Qt's digit key codes are consecutive, so "3" gives Qt::Key_0 + 3, which is Qt::Key_3.
        send_key(Qt::Key_0 + QString(row.key).toInt(), row.key);
        EXPECT_EQ(v->mode, row.mode) << "key " << row.key;
        EXPECT_EQ(v->count1disable, 1);
        EXPECT_EQ(v->outofimagescroll, 1);
        EXPECT_EQ(v->renzokuinit, 1);
    }
}

TEST_F(SizeModes, ButtonsSetTheirOwnDigitAsMode) {
    start(4);
    const std::pair<void (*)(Viewer&), int> rows[] = {{mode1, size_natural},
                                                      {mode2, size_halfway},
                                                      {mode3, size_canvas_width},
                                                      {mode4, size_whole}};
    for (const auto& [handler, mode] : rows) {
        handler(*v);
        EXPECT_EQ(v->mode, mode);
    }
}

TEST_F(SizeModes, ChoosingAModeShowsThePictureInViewAgain) {
    start(4);
    for (int seq : {1, 0}) {
        for (int incr : {-1, 1}) {
            v->renzokumode = seq;
            v->incr = incr;
            EXPECT_EQ(shown_after(2, [this] { mode_2(*v, size_halfway); }), 2)
                << "SEQ " << seq << " incr " << incr;
            EXPECT_EQ(shown_after(4, [this] { mode_2(*v, size_natural); }), 4)
                << "SEQ " << seq << " incr " << incr;
            EXPECT_EQ(v->mode, size_natural);
        }
    }
}

// In SEQ mode the picture shown afresh is the one under the middle of the view: early in a joined
// strip the one before (the one after when travelling up), not the newest of the strip.
TEST_F(SizeModes, EarlyInAJoinedStripTheModeShowsThePictureInTheMiddleAgain) {
    start(4);
    v->renzokumode = 1;
    // With the action at picture 3, travelling down (-1) expects 2 and travelling up (1) expects
    // 4.
    for (const auto& [incr, in_middle] : {std::pair{-1, 2}, std::pair{1, 4}}) {
        v->incr = incr;
        EXPECT_EQ(shown_after(
                      3, [this] { mode_2(*v, size_whole); }, frames_into_kept_band),
                  in_middle)
            << "incr " << incr;
    }
}

TEST_F(SizeModes, ShuffleOnAndOffKeepsTheIndexAndTheShuffledOrder) {
    start(4);
    v->count1 = 3;
    randomize(*v);
    EXPECT_EQ(v->randomorder, 1);
    EXPECT_EQ(v->count1, 3);
    EXPECT_EQ(v->outofimagescroll, 1);
    // Entry 0 is left out here and compared by itself below. Sorting both copies checks that no
    // name is lost or doubled, and holds even if the shuffle happens to give the list order.
    QStringList sorted_random = v->randomname.mid(1), sorted_names = v->name.mid(1);
    sorted_random.sort();
    sorted_names.sort();
    EXPECT_EQ(sorted_random, sorted_names);
    EXPECT_EQ(v->randomname.value(0), v->name.value(0));
    // Kept to show that switching shuffle off leaves randomname as it is.
    const QStringList shuffled = v->randomname;

    v->outofimagescroll = 0;
    randomize(*v);
    EXPECT_EQ(v->randomorder, 0);
    EXPECT_EQ(v->count1, 3);
    EXPECT_EQ(v->outofimagescroll, 1);
    EXPECT_EQ(v->randomname, shuffled);
    EXPECT_EQ(v->count1disable, 0);
    EXPECT_EQ(v->renzokuinit, 1);  // left as it was: only the scroll is ended
}

TEST_F(SizeModes, ShuffleOnAndOffGoesOnFromTheSameIndexInListOrder) {
    start(4);
    v->renzokumode = 0;
    // Both switches happen within one action at picture 2, so the order is the list's again and 3
    // follows.
    EXPECT_EQ(shown_after(2, [this] { randomize(*v), randomize(*v); }), 3);
    EXPECT_EQ(v->randomorder, 0);
}
