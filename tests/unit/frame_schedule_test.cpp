// The frame schedule: every site's frames go through one presenter and reach the frame probe.
#include "core/frame_schedule.h"

#include <functional>
#include <vector>

#include "core/pauses.h"
#include "core/picture_item.h"
#include "core/scroll_engine.h"
#include "core/startup.h"
#include "core/window_resize.h"
#include "platform/presenter.h"
#include "viewer_fixture.h"

namespace {

// A presenter that keeps what the schedule asked of it; it waits on the test's clock.
class RecordingPresenter final : public platform::Presenter {
public:
    explicit RecordingPresenter(platform::Clock& clock) : clock_(clock) {}
    void wait_for_slot(double slot) override {
        waits.push_back(slot);
        clock_.wait_until(slot);
    }
    void present() override { ++presents; }

    std::vector<double> waits;
    long presents = 0;

private:
    platform::Clock& clock_;
};

struct SeenFrame {
    double slot, now;
    FramePace pace;
};

}  // namespace

class FrameSchedule : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        make_window(*v);
        v->sleep_time = 1.0 / 60;
        auto recording = std::make_unique<RecordingPresenter>(clock);
        presenter = recording.get();
        v->presenter = std::move(recording);
        first_frame = frames();
        v->probes.on_frame = [this](double slot, double now, FramePace pace) {
            seen.push_back({slot, now, pace});
            ++probed;
        };
        // Each frame's delivery comes after its probe and before it is presented.
        each_frame = [this] {
            EXPECT_EQ(probed, frames() - first_frame + 1);
            EXPECT_EQ(presenter->presents, frames() - first_frame);
        };
    }
    // A scroll of `frames` frames over a strip much taller than the view.
    void scroll(long frames) {
        v->img2 = imaging::Picture::black(64, 100000);
        v->img3 = imaging::Picture::black(10, 10);
        v->crop_height = 0;
        show_picture_item(*v, v->img2, 0, 0);
        v->outofimagescroll = 0;
        v->initscroll = 0;
        at(frames - 1, [this] { v->outofimagescroll = 1; });
        image_scroll(*v);
        v->in_image_scroll = 0;
        v->outofimagescroll = 0;
    }

    RecordingPresenter* presenter = nullptr;
    long first_frame = 0;  // the first frame presented by `presenter`
    long probed = 0;
    std::vector<SeenFrame> seen;
};

// Every site's frame is seen by the probe, waits once for its slot (a frame shown at once
// waits not at all), and is presented once, after its delivery.
TEST_F(FrameSchedule, EveryFrameOfEverySiteIsSeenAndPresentedOnce) {
    struct Case {
        const char* site;
        std::function<void()> run;
        FramePace pace;
        long frames;  // 0: some
    };
    const Case cases[] = {
        {"scroll", [this] { scroll(4); }, FramePace::scroll, 4},
        {"pause", [this] { sleeploop(*v, 0.1); }, FramePace::pause, 5},
        {"resize settle",
         [this] {
             v->resize.last_at = clock.now();
             settle_window_size(*v);
         },
         FramePace::one_period, 0},
        {"shown at once", [this] { frame_now(*v); }, FramePace::at_once, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        seen.clear();
        presenter->waits.clear();
        const long frames_before = frames(), presents_before = presenter->presents;
        c.run();
        const long ran = frames() - frames_before;
        if (c.frames > 0) {
            EXPECT_EQ(ran, c.frames);
        }
        EXPECT_GT(ran, 0);
        ASSERT_EQ(static_cast<long>(seen.size()), ran);
        EXPECT_EQ(presenter->presents - presents_before, ran);
        const bool waits = c.pace != FramePace::at_once;
        EXPECT_EQ(static_cast<long>(presenter->waits.size()), waits ? ran : 0);
        for (std::size_t k = 0; k < seen.size(); ++k) {
            EXPECT_EQ(seen[k].pace, c.pace) << k;
            if (waits) {
                EXPECT_EQ(seen[k].slot, presenter->waits[k]) << k;
            }
            EXPECT_GE(seen[k].now, seen[k].slot) << k;
        }
    }
}

// Fast: the scroll's frames leave their slots behind, while a pause still lasts its periods.
// Neither a pause nor a wait moves the scroll's schedule.
TEST_F(FrameSchedule, FastScrollFramesDontWaitAndPausesLeaveTheScheduleAsItWas) {
    v->toggletime = 1;
    const double start = clock.now();
    scroll(10);
    EXPECT_TRUE(presenter->waits.empty());
    EXPECT_EQ(clock.now(), start);
    EXPECT_EQ(v->timecount, 11);
    EXPECT_EQ(v->start_time, start);

    sleeploop(*v, 0.1);
    frame_now(*v);
    EXPECT_EQ(presenter->waits.size(), 5u);
    EXPECT_NEAR(clock.now() - start, 5 * v->sleep_time, 1e-6);
    EXPECT_EQ(v->timecount, 11);
    EXPECT_EQ(v->start_time, start);
    EXPECT_EQ(v->elapsetime, 11 * v->sleep_time);

    restart_schedule(*v);
    EXPECT_EQ(v->timecount, 1);
    EXPECT_EQ(v->elapsetime, v->sleep_time);
    EXPECT_EQ(v->start_time, clock.now());
}
