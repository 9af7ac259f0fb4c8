// The steering controls: speed steps, stop, fast, SEQ, sub-window, next and previous.
#include "panel/controls.h"

#include "core/constants.h"
#include "steering_fixture.h"

namespace {

// Button and key handler of a control must change the state alike; every state table below
// runs over both (the key form with the panel hidden, as it is at start).
struct Forms {
    const char* name;
    void (*button)(Viewer&);
    void (*key)(Viewer&);
};
const Forms scroll_down{"scroll down", scrolldown, scrolldown2};
const Forms scroll_up{"scroll up", scrollup, scrollup2};
const Forms stop{"stop", sbutton, sbutton2};

template <typename F>
void for_both_forms(const Forms& forms, F&& check) {
    for (auto handler : {forms.button, forms.key}) check(handler);
}

}  // namespace

class Controls : public ViewerFixture {};

TEST_F(Controls, SpeedStepsFollowTheTable) {
    struct Row {
        int before, after_down, after_up;
    };
    // The last rows are the wheel's one-frame overshoot: each step limits only its own end.
    const Row rows[] = {{3, 2, 3},    {2, 1, 3},    {1, -1, 2},   {0, -1, 1}, {-1, -2, 1},
                        {-2, -3, -1}, {-3, -3, -2}, {-6, -3, -5}, {6, 5, 3}};
    for (const Row& row : rows) {
        for (const auto& step :
             {std::pair{scroll_down, row.after_down}, std::pair{scroll_up, row.after_up}}) {
            // Named copies, not a structured binding: clang can't capture one in the lambda.
            const auto& forms = step.first;
            const int expected = step.second;
            for_both_forms(forms, [&](auto handler) {
                v->incr = row.before;
                handler(*v);
                EXPECT_EQ(v->incr, expected) << forms.name << " from " << row.before;
                EXPECT_EQ(v->outofimagescroll, 0);
            });
        }
    }
}

TEST_F(Controls, StepsFromTheStartWalkThroughEverySpeed) {
    std::vector<int> seen;
    seen.reserve(9);
    for (int i = 0; i < 3; ++i) seen.push_back((scrolldown2(*v), v->incr));
    for (int i = 0; i < 6; ++i) seen.push_back((scrollup2(*v), v->incr));
    EXPECT_EQ(seen, (std::vector<int>{-2, -3, -3, -2, -1, 1, 2, 3, 3}));
}

TEST_F(Controls, StopSavesTheSpeedAndEitherStepOrStopResumes) {
    struct Row {
        const Forms* resume;
        int after;
    };
    // Stopped at -2: a step ends the stop and then steps from -2; stop again restores it.
    const Row rows[] = {{&scroll_down, -3}, {&scroll_up, -1}, {&stop, -2}};
    for (const Row& row : rows) {
        for_both_forms(stop, [&](auto stop_handler) {
            for_both_forms(*row.resume, [&](auto resume_handler) {
                v->incr = -2;
                v->still_mode = 0;
                stop_handler(*v);
                EXPECT_EQ(v->still_mode, 1);
                EXPECT_EQ(v->incr, 0);
                resume_handler(*v);
                EXPECT_EQ(v->still_mode, 0) << row.resume->name;
                EXPECT_EQ(v->incr, row.after) << row.resume->name;
            });
        });
    }
}

TEST_F(Controls, SwitchesFlipOnlyTheirOwnField) {
    for (auto handler : {renzokubutton, renzokubutton2}) {
        v->renzokumode = 1;
        handler(*v);
        EXPECT_EQ(v->renzokumode, 0);
        handler(*v);
        EXPECT_EQ(v->renzokumode, 1);
    }
    for (auto handler : {fastscroll, fastscroll2}) {
        v->toggletime = 0;
        handler(*v);
        EXPECT_EQ(v->toggletime, 1);
        handler(*v);
        EXPECT_EQ(v->toggletime, 0);
    }
    EXPECT_EQ(v->incr, -1);
    EXPECT_EQ(v->still_mode, 0);
    EXPECT_EQ(v->outofimagescroll, 0);
    EXPECT_EQ(v->count1disable, 0);
}

// Outside SEQ mode the display loop steps one picture in the scroll direction before it takes
// the go-back into account; the handler sets count1 so that both together give the previous one.
TEST_F(Controls, PreviousOutsideSeqSetsCount1ByDirectionAndPendingHandOver) {
    struct Row {
        int incr, pending, count1, expected;
    };
    const Row rows[] = {
        {-1, 0, 3, 1}, {-1, 0, 2, 4}, {-1, 0, 1, 3}, {0, 0, 3, 1},  // running, down or standing
        {1, 0, 3, 3},  {3, 0, 1, 1},                                // running, up
        {-1, 1, 3, 2}, {-1, 1, 1, 4}, {2, 1, 3, 2},  {2, 1, 1, 4},  // hand-over pending
    };
    for (auto handler : {back, back2}) {
        for (const Row& row : rows) {
            v->renzokumode = 0;
            v->count = 4;
            v->incr = row.incr;
            v->outofimagescroll = row.pending;
            v->count1 = row.count1;
            handler(*v);
            EXPECT_EQ(v->count1, row.expected)
                << "incr " << row.incr << " pending " << row.pending << " count1 " << row.count1;
            EXPECT_EQ(v->gobackcommand, 1);
            EXPECT_EQ(v->outofimagescroll, 1);
            EXPECT_EQ(v->count1disable, 0);
        }
    }
}

class ControlsOnTheStream : public SteeringStream {};

TEST_F(ControlsOnTheStream, NextAndPreviousWrapAtBothEndsInEitherModeAndDirection) {
    struct Row {
        int seq, incr;
        void (*press)(Viewer&);
        const char* name;
        int in_view, expected;
    };
    const Row rows[] = {
        {1, -1, next2, "next", 4, 1}, {1, -1, next2, "next", 2, 3}, {1, -1, back2, "back", 1, 4},
        {1, -1, back2, "back", 3, 2}, {1, 1, next2, "next", 4, 1},  {1, 1, next2, "next", 2, 3},
        {1, 1, back2, "back", 1, 4},  {1, 1, back2, "back", 3, 2},  {0, -1, next2, "next", 4, 1},
        {0, -1, next2, "next", 2, 3}, {0, -1, back2, "back", 1, 4}, {0, -1, back2, "back", 3, 2},
        {0, 1, next2, "next", 4, 1},  {0, 1, next2, "next", 2, 3},  {0, 1, back2, "back", 1, 4},
        {0, 1, back2, "back", 3, 2},
    };
    start(4);
    for (const Row& row : rows) {
        v->renzokumode = row.seq;
        v->incr = row.incr;
        EXPECT_EQ(shown_after(row.in_view, [&] { row.press(*v); }), row.expected)
            << row.name << " on " << row.in_view << ", SEQ " << row.seq << ", incr " << row.incr;
    }
}

// The keys users of other viewers try first do what their twins do: Page Down and Page Up step
// as Down and Up, F11 switches full screen on and off as `a` does, keeping the picture.
TEST_F(ControlsOnTheStream, PageDownPageUpAndF11DoWhatDownUpAndADo) {
    struct Row {
        int key;
        int in_view, expected;
        int fullscreen;  // after the press
    };
    const Row rows[] = {
        {Qt::Key_PageDown, 2, 3, 0}, {Qt::Key_PageUp, 3, 2, 0}, {Qt::Key_PageDown, 4, 1, 0},
        {Qt::Key_PageUp, 1, 4, 0},   {Qt::Key_F11, 2, 2, 1},    {Qt::Key_F11, 2, 2, 0},
    };
    start(4);
    for (const Row& row : rows) {
        EXPECT_EQ(shown_after(row.in_view, [&] { send_key(row.key, {}); }), row.expected)
            << "key " << row.key << " on " << row.in_view;
        EXPECT_EQ(v->fullscreen, row.fullscreen);
        EXPECT_EQ(v->root->isFullScreen(), row.fullscreen == 1);
    }
}

// Early in a joined strip the picture before is still under the middle of the view (the one
// after it when travelling up), and next and previous count from that one.
TEST_F(ControlsOnTheStream, EarlyInAJoinedStripNextAndPreviousCountFromThePictureInTheMiddle) {
    struct Row {
        int incr;
        void (*press)(Viewer&);
        const char* name;
        int expected;  // pressed while picture 3 is taken up
    };
    const Row rows[] = {
        {-1, next2, "next", 3},
        {-1, back2, "back", 1},  // picture 2 in the middle
        {1, next2, "next", 1},
        {1, back2, "back", 3},  // picture 4 in the middle
    };
    start(4);
    v->renzokumode = 1;
    for (const Row& row : rows) {
        v->incr = row.incr;
        EXPECT_EQ(shown_after(
                      3, [&] { row.press(*v); }, frames_into_kept_band),
                  row.expected)
            << row.name << ", incr " << row.incr;
    }
}

TEST_F(ControlsOnTheStream, WithOnePictureNextAndPreviousShowItAgain) {
    start(1);
    for (int seq : {1, 0}) {
        for (int incr : {-1, 1}) {
            for (auto press : {next2, back2}) {
                v->renzokumode = seq;
                v->incr = incr;
                EXPECT_EQ(shown_after(1, [&] { press(*v); }), 1)
                    << "SEQ " << seq << " incr " << incr;
            }
        }
    }
}

TEST_F(ControlsOnTheStream, TwoPreviousPressesInOnePumpGoBackTwoOutsideSeq) {
    start(4);
    v->renzokumode = 0;
    for (int incr : {-1, 1}) {
        v->incr = incr;
        EXPECT_EQ(shown_after(3, [&] { back2(*v), back2(*v); }), 1) << "incr " << incr;
        EXPECT_EQ(shown_after(1, [&] { back2(*v), back2(*v); }), 3) << "incr " << incr;
    }
}

TEST_F(ControlsOnTheStream, FastSwitchedOffGoesOnAtTheNormalPaceAtOnce) {
    start(4);
    const long on_at = v->pump.pumps() + 50, off_at = on_at + 600;
    at_frame[on_at] = [this] { fastscroll2(*v); };
    at_frame[off_at] = [this] { fastscroll2(*v); };
    std::vector<double> frame_times;
    on_scroll_frame([&](double, double now) {
        if (v->pump.pumps() >= off_at) frame_times.push_back(now);
    });
    display_pass(*v);
    display_pass(*v);
    ASSERT_GE(frame_times.size(), 3u);
    // The schedule ran far ahead of the clock while fast; the frames after the switch must not
    // wait for it to come back.
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_LE(frame_times[i] - frame_times[i - 1], 2 * v->sleep_time + 1e-9) << "frame " << i;
    EXPECT_EQ(v->toggletime, 0);
}

TEST_F(ControlsOnTheStream, SubWindowOffRemovesItAtOnceAndOnAsksForARedraw) {
    start(4);
    v->canvas->create_rectangle(0, 0, 10, 10, Qt::white, 1, std::nullopt, {subwindow_tag});
    v->outofimagescroll = 0;  // left raised by the listing
    for (auto handler : {zbutton, zbutton2}) {
        v->zentai_mode = 1;
        v->zentai_show = 0;
        handler(*v);
        EXPECT_EQ(v->zentai_mode, 0);
        EXPECT_TRUE(v->canvas->find_withtag(subwindow_tag).empty());
        EXPECT_EQ(v->zentai_show, 1);
        v->zentai_show = 0;
        handler(*v);
        EXPECT_EQ(v->zentai_mode, 1);
        EXPECT_EQ(v->zentai_show, 1);
        EXPECT_EQ(v->outofimagescroll, 0);
    }
}

TEST_F(ControlsOnTheStream, KeysOfTheWindowActWithThePanelHiddenAndCapitalsDoNothing) {
    start(4);
    send_key(Qt::Key_Q, "q");  // start-up showed the panel
    ASSERT_EQ(v->display, 0);
    send_key(Qt::Key_D, "D");
    send_key(Qt::Key_C, "C");
    send_key(Qt::Key_S, "S");
    EXPECT_EQ(v->incr, -1);
    EXPECT_EQ(v->still_mode, 0);
    EXPECT_EQ(v->renzokumode, 1);
    send_key(Qt::Key_D, "d");
    EXPECT_EQ(v->incr, -2);
    send_key(Qt::Key_C, "c");
    EXPECT_EQ(v->still_mode, 1);
    send_key(Qt::Key_E, "e");
    EXPECT_EQ(v->incr, -1);
    send_key(Qt::Key_V, "v");
    EXPECT_EQ(v->toggletime, 1);
    send_key(Qt::Key_S, "s");
    EXPECT_EQ(v->renzokumode, 0);
    send_key(Qt::Key_Z, "z");
    EXPECT_EQ(v->zentai_mode, 0);
    v->count1 = 2;
    send_key(Qt::Key_Down, {});
    EXPECT_EQ(v->gonextcommand, 1);
    send_key(Qt::Key_R, "r");
    EXPECT_EQ(v->gobackcommand, 1);
}
