#pragma once
// Preparing the next picture while the current one scrolls. Opening a large file and resizing
// it takes far longer than a frame, so a worker thread does it ahead: it opens the file and
// keeps with its pixels the fitted picture, the display-size picture and the thumbnail that
// the pass will ask for, turned and cut as the pass turns and cuts it. The worker only computes
// pictures from its inputs; the display pass takes the result only when it was prepared from
// the very inputs the pass has now (path, canvas size, size mode, the turn and the crop) and the
// file is still the version it was prepared from (same size, modification time, inode and
// device); otherwise the pass has it prepared now and waits for it, pumping events meanwhile
// (core/prepared_opening.h), so that no decode ever holds the display thread. A prepared
// resize is used only for exactly the size asked for, of exactly the turn and the box it was
// made for.
#include <QString>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/crop_box.h"
#include "imaging/file_identity.h"
#include "imaging/picture.h"
#include "platform/clock.h"

// What a preparation is computed from.
struct PrepareRequest {
    QString path;
    int canvas_width = 0;
    int canvas_height = 0;
    int mode = 3;  // size mode 1..4
    // What the pass does to the picture before sizing it: quarter turns clockwise, then a cut,
    // by a crop box already mapped or by a rectangle on the thumbnail that the pass maps first.
    // The picture is prepared turned and cut, at the sizes the pass asks for then.
    int quarter_turns = 0;
    std::optional<CropBox> crop{};
    std::optional<ThumbnailRectangle> new_crop{};
    bool operator==(const PrepareRequest&) const = default;
};

// Opens the picture and prepares the resizes that a pass with these inputs asks for. What the
// worker runs; the plain path computes the same pictures itself.
std::optional<imaging::Picture> prepare_picture(const PrepareRequest& request);

// The worker. Each viewer owns one (tests and benchmarks make their own), with the viewer's
// clock: a request waits start_delay_seconds on that clock before the worker starts on it.
// Under a virtual clock the worker starts only once the clock has been moved past that (the
// frame waits move it); a test that waits for the worker moves the clock first. `clock` must
// outlive the worker; the destructor ends and joins the worker threads, dropping what was not
// started and waiting for the preparations under way, but for no preparation longer than
// longest_preparation_seconds: a thread still in one then is left behind, as give_up() leaves it.
class PrepareAhead {
public:
    // How long a request waits before the worker starts on it, seconds on the clock.
    static constexpr double start_delay_seconds = 0.1;
    // A preparation that takes longer than this is taken to be stuck in a file that doesn't
    // answer (a network mount that hangs), never to come. The slowest pictures the limits allow,
    // 100 megapixels (imaging::max_picture_pixels) of noise as JPEG XL or HEIF, take 10 to 12 s to
    // prepare on a 15-core machine busy on every core (a 16-bit PNG 4 s, a JPEG under 1 s);
    // more than twice that leaves room for a slower machine and disk.
    static constexpr double longest_preparation_seconds = 30.0;

    explicit PrepareAhead(platform::Clock& clock);
    ~PrepareAhead();
    PrepareAhead(const PrepareAhead&) = delete;
    PrepareAhead& operator=(const PrepareAhead&) = delete;

    // Starts preparing `request` unless it is already prepared or under way; a request that
    // has not started yet is replaced.
    void request(const PrepareRequest& request);
    // The same for pictures that the passes will open one after the other (at most
    // max_prepared): they are prepared in this order and kept until taken or asked no more.
    void request(const std::vector<PrepareRequest>& in_order);
    static constexpr std::size_t max_prepared = 2;
    // The same for the pictures that start-up shows first, asked for while the splash shows and
    // nothing scrolls: they start at once, without the start delay, and side by side on threads
    // of their own (a first picture shorter than the view leaves its neighbour hardly more time
    // than itself) when their headers give at most side_by_side_most_pixels together, and
    // those whose decode is held whole (Picture::StoredHeader::streamed) at most
    // side_by_side_pixels(canvas); larger pictures would hold the working memory of two
    // preparations at once, and are prepared one after the other. The next request() is an
    // ordinary one again.
    void request_at_start(const std::vector<PrepareRequest>& in_order);
    // side_by_side_most_pixels on a canvas of up to side_by_side_full_canvas_pixels, and fewer
    // in proportion on a larger one: there every prepared picture is larger, and fewer decodes
    // can be made at a reduced scale, so two decodes held whole at once would leave no room for
    // the pictures kept. On a 3840 x 2160 screen's start canvas (2496 x 1620), a quarter: two
    // 6-megapixel pictures.
    static std::int64_t side_by_side_pixels(int canvas_width, int canvas_height);
    static constexpr std::int64_t side_by_side_most_pixels = 50'000'000;  // two 24 MP photos
    // The start canvas on a 1920 x 1080 screen.
    static constexpr std::int64_t side_by_side_full_canvas_pixels = 1248 * 810;
    // The pass needs `request` now: unless it is prepared or under way, it is started at once,
    // before anything else pending and without the start delay, on a thread of its own that
    // runs at the display thread's priority (the worker runs below it), so that it never waits
    // behind a preparation for other inputs.
    void prepare_now(const PrepareRequest& request);
    // What a command is about to wait for, asked for while the user still chooses it (the
    // slider's target while it is dragged): prepared as prepare_now prepares it, on the helper at
    // the display thread's priority, but only once it has been asked for unchanged for
    // `rest_seconds` on the clock, so that a drag moving on every frame starts nothing. A newer
    // call replaces it; what is under way already goes on. Once prepared it stays until a take()
    // of its path, whatever the passes ask for ahead meanwhile.
    void prepare_soon(const PrepareRequest& request, double rest_seconds);
    // Waits on `clock` (see Clock::wait_on) while `request` is pending or being prepared, until
    // the clock has passed `deadline`; true when it is neither any more.
    bool wait_until_done(const PrepareRequest& request, double deadline);
    // The pass waits no longer for `request`: it is pending no more, and a thread stuck in its
    // preparation is left behind, with a new one in its place, so that the next requests don't
    // wait behind it. Until that thread comes back, nothing more is prepared from that file:
    // prepare_now and request() of it start nothing, so a pass passes over it at once.
    void give_up(const PrepareRequest& request);
    // The picture prepared for exactly `request`, when its file is still the version it was
    // prepared from; never waits. A preparation for other inputs of that path is dropped.
    // `stale`, when given, tells whether a picture was prepared but its file has changed since.
    // What it hands over stays kept, the last max_kept pictures handed over, each for its very
    // request: going back to a picture just shown (Up, the walk of a go command over the picture
    // before it, full screen off) takes it again at once instead of preparing it anew, and so
    // does asking for it ahead.
    static constexpr std::size_t max_kept = 3;
    std::optional<imaging::Picture> take(const PrepareRequest& request, bool* stale = nullptr);
    // Waits until nothing is pending or under way (benchmarks and tests). What is pending
    // starts only once the clock has passed its start delay.
    void wait_idle();
    // Nothing pending or under way now; never waits (benchmarks).
    bool idle() const;
    // Off: request() does nothing and take() gives nothing, so every pass prepares its
    // pictures itself (the plain path, for comparisons). Turning it off drops what is pending
    // or prepared, after the preparation under way has finished.
    void set_enabled(bool on);
    // Pictures prepared ahead that take() has handed over so far (not those that a pass asked
    // for with prepare_now and waited for).
    int taken() const;
    bool enabled() const;
    // Called on the worker thread before each preparation (tests make a preparation slow).
    std::function<void(const PrepareRequest&)> before_preparing;

private:
    struct Done {
        PrepareRequest request;
        imaging::FileIdentity identity;
        imaging::Picture picture;
        bool ahead = true;  // started before a pass asked for it
    };
    // The worker prepares what is asked for ahead, and what a pass waits for while the helper
    // is busy; the helper only what a pass waits for; the second only the start's pictures,
    // beside the worker.
    enum class Role { worker, helper, second };
    static constexpr int roles = 3;
    struct Running {
        PrepareRequest request;
        Role role;
    };
    // What a thread left behind still reaches once it comes back, after the worker has gone.
    struct Lifeline {
        std::mutex mutex;                  // taken before mutex_ where both are
        std::vector<QString> stuck_paths;  // of the preparations left behind, one each
    };
    struct Ticket {
        bool left_behind = false;  // under Lifeline::mutex
    };
    struct Thread {
        std::thread thread;
        std::shared_ptr<Ticket> ticket;
    };
    bool waited_for(const PrepareRequest& r) const;  // what a pass waits for
    bool kept(const PrepareRequest& r) const;
    bool running(const PrepareRequest& r) const;
    bool stuck(const QString& path) const;  // with lifeline_->mutex held
    bool helper_busy() const;
    bool can_start(Role role) const;
    bool waits_for_start_delay() const;
    // The helper is free and what prepare_soon asked for is neither prepared nor under way.
    bool soon_waits() const;
    // The helper's wait for work, which starts what prepare_soon asked for once it has rested.
    void wait_for_helper_work(std::unique_lock<std::mutex>& lock);
    void ask(const std::vector<PrepareRequest>& in_order, bool at_start, bool side_by_side);
    void start(Role role);
    // With both mutexes held: the thread of `role` no longer belongs to the worker, which
    // neither waits for it nor hears from it again.
    void leave_behind(Role role);
    void run(Role role, const std::shared_ptr<Ticket>& ticket,
             const std::shared_ptr<Lifeline>& lifeline);
    // Prepared pictures and finished requests that the newest requests no longer ask for.
    std::vector<Done> drop_unasked();

    platform::Clock& clock_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<PrepareRequest> asked_;    // the newest requests, in order
    std::vector<PrepareRequest> pending_;  // those of them not started yet, in order
    double pending_since_ = 0;             // clock seconds
    bool at_start_ = false;                // what is pending was asked for by request_at_start
    bool side_by_side_ = false;            // and may be prepared side by side
    std::vector<Running> running_;
    std::optional<PrepareRequest> urgent_;  // what a pass waits for
    std::optional<PrepareRequest> soon_;    // what a command will wait for (prepare_soon)
    double soon_at_ = 0;                    // clock seconds: when it may start
    std::vector<Done> done_;
    std::vector<Done> kept_;                // handed over by take(), the newest last
    std::vector<PrepareRequest> finished_;  // requests finished, kept or not
    bool stopping_ = false;
    bool enabled_ = true;
    int taken_ = 0;
    std::shared_ptr<Lifeline> lifeline_ = std::make_shared<Lifeline>();
    Thread threads_[roles];  // by Role
};
