// The display pass never waits on a decode: while the worker prepares the picture it needs, the
// pass pumps events frame by frame, and a key that ends the pass acts during that wait; and it
// never waits behind a preparation that was asked for other inputs.
#include "core/prepared_opening.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "core/display_loop.h"
#include "core/startup.h"
#include "pictures/quit.h"
#include "test_pictures.h"
#include "viewer_fixture.h"

namespace {

constexpr int slow_frames = 4;  // pumps that a slow preparation lasts
constexpr std::chrono::milliseconds real_time_per_frame{2};
// How long a blocked preparation waits at most for the test to release it.
constexpr std::chrono::seconds longest_block{3};

class PreparedOpening : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        imaging::init_image_library();
        QDir().mkpath(path("pics"));
        ASSERT_TRUE(gradient(400, 300, 40).save(path("pics/1.png")));
        ASSERT_TRUE(gradient(300, 400, 120).save(path("pics/2.png")));
        write("vertical_folder.txt", path("pics").toUtf8());
        screen.size = {320, 240};
        startup(*v);
        // Start-up has its first pictures prepared at once; each test's pass has its own
        // prepared anew.
        v->prepare_ahead.set_enabled(false);
        v->prepare_ahead.set_enabled(true);
        v->count1 = 0;
        v->renzokumode = 1;
        v->pump.before_pump = [this](long) {
            if (preparing) pumps_while_preparing += 1;
            if (preparing && escape_at_first_pump && !escaped.exchange(true)) getout2(*v);
        };
    }
    void TearDown() override {
        released = true;
        ViewerFixture::TearDown();
    }
    // Each preparation lets the virtual clock run on a frame every few milliseconds of real
    // time, as a decode takes real time, until the display thread has pumped slow_frames times
    // meanwhile (or longest_block has passed): the worker is the only one that moves the clock.
    void make_preparations_slow() {
        const double period = v->sleep_time;
        v->prepare_ahead.before_preparing = [this, period](const PrepareRequest&) {
            preparing = true;
            const auto until = std::chrono::steady_clock::now() + longest_block;
            while (pumps_while_preparing < slow_frames && !released &&
                   std::chrono::steady_clock::now() < until) {
                clock.advance(period);
                std::this_thread::sleep_for(real_time_per_frame);
            }
            preparing = false;
        };
    }
    std::atomic<bool> preparing{false};
    std::atomic<int> pumps_while_preparing{0};
    bool escape_at_first_pump = false;
    std::atomic<bool> escaped{false};
    std::atomic<bool> released{false};
    // The worker's hook may outlive a test's body: what it touches lives in the fixture.
    std::atomic<bool> stale_started{false}, stale_finished{false};
};

TEST_F(PreparedOpening, EventsArePumpedWhileThePictureIsPrepared) {
    make_preparations_slow();
    display_pass(*v);
    EXPECT_GE(pumps_while_preparing.load(), slow_frames);
    EXPECT_EQ(v->count1, 1);
    EXPECT_EQ(v->img0.width(), 400);
    EXPECT_EQ(v->img0.height(), 300);
}

TEST_F(PreparedOpening, EscapeDuringThePreparationEndsTheProgramWithinAFrame) {
    make_preparations_slow();
    escape_at_first_pump = true;
    display_pass(*v);  // ends at the Escape, without a view
    EXPECT_TRUE(escaped.load());
    EXPECT_TRUE(v->img0.empty());
    EXPECT_EQ(v->getoutofprogram, 1);
    try {
        display_pass(*v);
        FAIL() << "the next pass must end the program";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.status, 0);
    }
}

// A window resize leaves the worker on a picture for the old canvas: the pass takes the new
// size at once on the helper thread instead of waiting for the stale one to finish.
TEST_F(PreparedOpening, APreparationForOtherInputsIsNotWaitedFor) {
    const PrepareRequest stale{path("pics/1.png"), 300, 180, 3};
    const PrepareRequest now{path("pics/1.png"), 208, 180, 3};
    v->prepare_ahead.before_preparing = [this, stale](const PrepareRequest& r) {
        if (!(r == stale)) return;
        stale_started = true;
        const auto until = std::chrono::steady_clock::now() + longest_block;
        while (!released && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stale_finished = true;
    };
    v->prepare_ahead.request(stale);
    clock.advance(PrepareAhead::start_delay_seconds);
    while (!stale_started) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const PassOpening opening = open_for_pass(*v, now);
    EXPECT_FALSE(stale_finished.load()) << "waited for the stale preparation";
    ASSERT_TRUE(opening.picture.has_value());
    EXPECT_FALSE(opening.interrupted);
    EXPECT_EQ(opening.picture->width(), 400);
    released = true;
}

// A preparation that never comes (its file hangs in open, as on a network mount that no longer
// answers): the worker's thread stays in it until the test ends, and lets the virtual clock run
// a few frames every few milliseconds of real time meanwhile, as a real wait would, until
// picture 2 is asked for. The state lives apart from the fixture, since that thread outlives it.
constexpr int stuck_frames_per_pause = 4;  // frames the clock runs on per real_time_per_frame

struct Stuck {
    std::atomic<bool> released{false};
    std::atomic<int> entered{0};             // preparations of picture 1 begun
    std::atomic<double> next_started_at{0};  // clock seconds when picture 2 began; 0: not yet
};

class StuckPreparation : public PreparedOpening {
protected:
    void SetUp() override {
        PreparedOpening::SetUp();
        const double period = v->sleep_time;
        const QString never_comes = path("pics/1.png");
        v->prepare_ahead.before_preparing = [stuck = stuck, period, never_comes,
                                             clock = &clock](const PrepareRequest& r) {
            if (r.path != never_comes) {
                if (stuck->next_started_at == 0) stuck->next_started_at = clock->now();
                return;
            }
            stuck->entered += 1;
            while (!stuck->released) {
                if (stuck->next_started_at == 0) clock->advance(stuck_frames_per_pause * period);
                std::this_thread::sleep_for(real_time_per_frame);
            }
        };
        v->pump.before_pump = [this](long) {
            if (escaped) ++pumps_after_quit;
            if (quit && stuck->entered > 0 && !escaped.exchange(true)) quit(*v);
        };
        // The clock when the newest pass had opened its picture, before its scroll.
        v->probes.on_view_opened = [this] { opened_at = clock.now(); };
        started_at = clock.now();
    }
    void TearDown() override {
        stuck->released = true;
        PreparedOpening::TearDown();
    }
    void expect_quit_acts_at_once(void (*quit_with)(Viewer&)) {
        quit = quit_with;
        display_pass(*v);  // ends at the quit, without a view
        EXPECT_TRUE(escaped.load());
        EXPECT_TRUE(v->img0.empty());
        // Counted in pumps, not in clock time: the stuck thread runs the clock on by real time,
        // which a busy machine stretches between two pumps.
        EXPECT_LE(pumps_after_quit, most_pumps_after_quit);
        EXPECT_EQ(v->getoutofprogram, 1);
        EXPECT_THROW(display_pass(*v), ProgramEnded);
    }
    std::shared_ptr<Stuck> stuck = std::make_shared<Stuck>();
    void (*quit)(Viewer&) = nullptr;  // called at the first pump of the stuck wait
    static constexpr int most_pumps_after_quit = 1;
    int pumps_after_quit = 0;
    double started_at = 0;
    double opened_at = 0;
};

TEST_F(StuckPreparation, IsGivenUpAfterTheLongestPreparationAndTheStreamGoesOn) {
    display_pass(*v);
    ASSERT_EQ(stuck->entered.load(), 1);
    // Passed over like a file that doesn't open: the next picture is shown.
    EXPECT_EQ(v->count1, 2);
    EXPECT_EQ(v->img0.width(), 300);
    EXPECT_EQ(v->img0.height(), 400);
    // Not before the bound (a slow picture is no stuck one), and not long after it (the clock
    // runs on by real time, so a busy machine may add a little).
    const double waited = stuck->next_started_at - started_at;
    EXPECT_GE(waited, PrepareAhead::longest_preparation_seconds);
    EXPECT_LT(waited, 2 * PrepareAhead::longest_preparation_seconds);

    // Round again (the list wraps to picture 1) while that thread is still stuck: the picture
    // is passed over at once, without a new preparation, and picture 2 is prepared beside it.
    const double round_again = clock.now();
    display_pass(*v);
    EXPECT_EQ(v->count1, 2);
    EXPECT_EQ(v->img0.width(), 300);
    EXPECT_EQ(stuck->entered.load(), 1);
    EXPECT_LT(opened_at - round_again, 1.0);

    // Once the thread comes back, the file is prepared as any other.
    stuck->released = true;
    const PrepareRequest again{path("pics/1.png"), v->canvas_width, v->canvas_height, v->mode};
    std::optional<imaging::Picture> prepared;
    while (!prepared) {
        std::this_thread::sleep_for(real_time_per_frame);
        v->prepare_ahead.prepare_now(again);
        v->prepare_ahead.wait_until_done(again, clock.now() + v->sleep_time);
        prepared = v->prepare_ahead.take(again);
    }
    EXPECT_EQ(prepared->width(), 400);
}

// Escape and the close request (here a signal's) act at the first frame of the wait.
TEST_F(StuckPreparation, EscapeDuringTheWaitActsAtOnce) { expect_quit_acts_at_once(getout2); }

TEST_F(StuckPreparation, CloseRequestDuringTheWaitActsAtOnce) {
    expect_quit_acts_at_once(quitprogram);
}

}  // namespace
