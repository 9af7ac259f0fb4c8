#include "core/prepare_ahead.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>

#include "core/sizing.h"
#include "imaging/thread_priority.h"

namespace {

// The fitted picture and the display size of a w x h picture.
std::vector<QSize> view_sizes(int w, int h, const PrepareRequest& r) {
    const PictureSizes s = picture_sizes(w, h, r.canvas_width, r.canvas_height, r.mode);
    return {{s.fitted_width, s.fitted_height}, {s.xsize, s.ysize}};
}

// The pass makes the thumbnail from the turned picture before it cuts it, and sizes the cut.
imaging::Picture::ViewPlan plan_for(int w, int h, const PrepareRequest& r) {
    imaging::Picture::ViewPlan plan;
    plan.quarter_turns = r.quarter_turns;
    const bool across = r.quarter_turns % 2 != 0;
    const int tw = across ? h : w, th = across ? w : h;
    const QSize thumbnail = thumbnail_size(tw, th, r.canvas_width, r.canvas_height);
    std::optional<CropBox> box = r.crop;
    if (r.new_crop) box = crop_box(*r.new_crop, tw, th);
    if (!box) {
        plan.turned_sizes = view_sizes(tw, th, r);
        plan.turned_sizes.push_back(thumbnail);
        return plan;
    }
    plan.box = QRect(box->rx0, box->ry0, box->rx1 - box->rx0, box->ry1 - box->ry0);
    plan.turned_sizes = {thumbnail};
    plan.cut_sizes = view_sizes(box->rx1 - box->rx0, box->ry1 - box->ry0, r);
    return plan;
}

}  // namespace

std::optional<imaging::Picture> prepare_picture(const PrepareRequest& r) {
    if (r.quarter_turns != 0 || r.crop || r.new_crop)
        return imaging::Picture::open_for_view(r.path,
                                               [&r](int w, int h) { return plan_for(w, h, r); });
    // The fitted picture, the display size and the thumbnail, all from the stored size.
    const auto sizes_for = [&r](int w, int h) {
        std::vector<QSize> sizes = view_sizes(w, h, r);
        sizes.push_back(thumbnail_size(w, h, r.canvas_width, r.canvas_height));
        return sizes;
    };
    return imaging::Picture::open_for_sizes(r.path, sizes_for);
}

PrepareAhead::PrepareAhead(platform::Clock& clock) : clock_(clock) {
    std::lock_guard lock(mutex_);
    for (Role role : {Role::worker, Role::helper, Role::second}) start(role);
}

PrepareAhead::~PrepareAhead() {
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        pending_.clear();
        changed_.notify_all();
        // By the real clock: a virtual one stands still while the worker goes away.
        changed_.wait_for(lock, std::chrono::duration<double>(longest_preparation_seconds),
                          [&] { return running_.empty(); });
    }
    {
        std::lock_guard left(lifeline_->mutex);
        std::lock_guard lock(mutex_);
        for (const Running& r : running_) leave_behind(r.role);
    }
    for (Thread& t : threads_)
        if (t.thread.joinable()) t.thread.join();
}

namespace {

bool contains(const std::vector<PrepareRequest>& list, const PrepareRequest& r) {
    return std::find(list.begin(), list.end(), r) != list.end();
}

}  // namespace

void PrepareAhead::start(Role role) {
    auto ticket = std::make_shared<Ticket>();
    threads_[static_cast<int>(role)] = {
        std::thread([this, role, ticket, lifeline = lifeline_] { run(role, ticket, lifeline); }),
        ticket};
}

void PrepareAhead::leave_behind(Role role) {
    Thread& left = threads_[static_cast<int>(role)];
    left.ticket->left_behind = true;
    left.thread.detach();
}

bool PrepareAhead::running(const PrepareRequest& r) const {
    return std::any_of(running_.begin(), running_.end(),
                       [&](const Running& running) { return running.request == r; });
}

bool PrepareAhead::stuck(const QString& path) const {
    return std::find(lifeline_->stuck_paths.begin(), lifeline_->stuck_paths.end(), path) !=
           lifeline_->stuck_paths.end();
}

void PrepareAhead::give_up(const PrepareRequest& r) {
    {
        std::lock_guard left(lifeline_->mutex);
        std::lock_guard lock(mutex_);
        std::erase(pending_, r);
        if (urgent_ == r) urgent_.reset();
        const auto it = std::find_if(running_.begin(), running_.end(),
                                     [&](const Running& running) { return running.request == r; });
        if (it == running_.end()) return;
        const Role role = it->role;
        running_.erase(it);
        lifeline_->stuck_paths.push_back(r.path);
        leave_behind(role);
        start(role);
    }
    changed_.notify_all();
}

void PrepareAhead::request(const PrepareRequest& r) { request(std::vector<PrepareRequest>{r}); }

void PrepareAhead::request(const std::vector<PrepareRequest>& in_order) {
    ask(in_order, false, false);
}

std::int64_t PrepareAhead::side_by_side_pixels(int canvas_width, int canvas_height) {
    const std::int64_t canvas = std::int64_t{canvas_width} * canvas_height;
    if (canvas <= side_by_side_full_canvas_pixels) return side_by_side_most_pixels;
    return side_by_side_most_pixels * side_by_side_full_canvas_pixels / canvas;
}

void PrepareAhead::request_at_start(const std::vector<PrepareRequest>& in_order) {
    std::int64_t pixels = 0;
    std::int64_t held_whole = 0;  // of pictures whose decode is held whole
    for (const PrepareRequest& r : in_order) {
        const std::optional<imaging::Picture::StoredHeader> header =
            imaging::Picture::stored_header(r.path);
        // A file without a readable header fails to open quickly, whatever its neighbour does.
        if (!header) continue;
        const std::int64_t stored = std::int64_t{header->size.width()} * header->size.height();
        pixels += stored;
        if (!header->streamed) held_whole += stored;
    }
    const bool side_by_side =
        pixels <= side_by_side_most_pixels &&
        (in_order.empty() || held_whole <= side_by_side_pixels(in_order.front().canvas_width,
                                                               in_order.front().canvas_height));
    ask(in_order, true, side_by_side);
}

void PrepareAhead::ask(const std::vector<PrepareRequest>& in_order, bool at_start,
                       bool side_by_side) {
    {
        std::lock_guard left(lifeline_->mutex);
        std::lock_guard lock(mutex_);
        if (!enabled_) return;
        asked_.assign(in_order.begin(), in_order.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                               in_order.size(), max_prepared)));
        pending_.clear();
        at_start_ = at_start;
        side_by_side_ = side_by_side;
        for (const PrepareRequest& r : asked_) {
            // Prepared already (a file that failed to open is not tried again for the same request).
            if (running(r) || contains(finished_, r) || contains(pending_, r) || kept(r)) continue;
            if (stuck(r.path)) continue;
            pending_.push_back(r);
        }
        if (pending_.empty()) return;
        pending_since_ = clock_.now();
    }
    changed_.notify_all();
}

void PrepareAhead::prepare_now(const PrepareRequest& r) {
    {
        std::lock_guard left(lifeline_->mutex);
        std::lock_guard lock(mutex_);
        if (!enabled_) return;
        if (!contains(asked_, r)) asked_.insert(asked_.begin(), r);
        const bool prepared = kept(r) || std::any_of(done_.begin(), done_.end(),
                                                     [&](const Done& d) { return d.request == r; });
        if (prepared || running(r) || stuck(r.path)) return;
        std::erase(pending_, r);
        // A file that failed for this very request is tried again: the pass asks for it anew.
        std::erase(finished_, r);
        pending_.insert(pending_.begin(), r);
        urgent_ = r;
    }
    changed_.notify_all();
}

void PrepareAhead::prepare_soon(const PrepareRequest& r, double rest_seconds) {
    {
        std::lock_guard left(lifeline_->mutex);
        std::lock_guard lock(mutex_);
        if (!enabled_) return;
        if (stuck(r.path)) {
            soon_.reset();
            return;
        }
        const double at = clock_.now() + rest_seconds;
        // Asked for again (the release of a drag that rested on it): it keeps its time.
        soon_at_ = soon_ == r ? std::min(soon_at_, at) : at;
        soon_ = r;
    }
    changed_.notify_all();
}

bool PrepareAhead::soon_waits() const {
    if (!soon_ || urgent_ || helper_busy()) return false;
    const PrepareRequest& r = *soon_;
    const bool prepared = kept(r) || std::any_of(done_.begin(), done_.end(),
                                                 [&](const Done& d) { return d.request == r; });
    return !prepared && !running(r) && !contains(pending_, r) && !contains(finished_, r);
}

void PrepareAhead::wait_for_helper_work(std::unique_lock<std::mutex>& lock) {
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || can_start(Role::helper) || soon_waits(); });
        if (stopping_ || can_start(Role::helper)) return;
        if (clock_.now() < soon_at_) {
            clock_.wait_on(changed_, lock, soon_at_);
            continue;
        }
        // Rested: from now on it is what a pass waits for, first of all.
        pending_.insert(pending_.begin(), *soon_);
        urgent_ = soon_;
        return;
    }
}

bool PrepareAhead::wait_until_done(const PrepareRequest& r, double deadline) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!contains(pending_, r) && !running(r)) return true;
        if (clock_.now() > deadline) return false;
        clock_.wait_on(changed_, lock, deadline);
    }
}

std::optional<imaging::Picture> PrepareAhead::take(const PrepareRequest& r, bool* stale) {
    if (stale) *stale = false;
    std::unique_lock lock(mutex_);
    if (!enabled_) return std::nullopt;
    // Asked for other inputs: the pass has its own asked for now.
    std::erase_if(pending_, [&](const PrepareRequest& p) { return p.path == r.path && !(p == r); });
    std::optional<Done> found;
    for (auto it = done_.begin(); it != done_.end();) {
        if (it->request.path != r.path) {
            ++it;
            continue;
        }
        // Made for other inputs: of no use to any pass now.
        if (it->request == r) found = std::move(*it);
        it = done_.erase(it);
    }
    std::erase_if(finished_, [&](const PrepareRequest& f) { return f.path == r.path; });
    if (soon_ && soon_->path == r.path) soon_.reset();
    // Handed over before: the same pictures again (copies share their pixels). One kept for
    // other inputs of the path stays: a window that goes back to its size (full screen off, a
    // resize dragged back) asks for it again.
    const bool from_kept = !found;
    const auto same =
        std::find_if(kept_.begin(), kept_.end(), [&](const Done& d) { return d.request == r; });
    if (same != kept_.end()) {
        if (!found) found = *same;
        kept_.erase(same);
    }
    if (!found) return std::nullopt;
    Done done = std::move(*found);
    lock.unlock();
    // From a file rewritten since: the pass has it made as it is now.
    if (imaging::file_identity(r.path) != done.identity) {
        if (stale) *stale = true;
        return std::nullopt;
    }
    lock.lock();
    if (done.ahead && !from_kept) taken_ += 1;
    kept_.push_back(done);
    if (kept_.size() > max_kept) kept_.erase(kept_.begin());
    return std::move(done.picture);
}

bool PrepareAhead::kept(const PrepareRequest& r) const {
    return std::any_of(kept_.begin(), kept_.end(), [&](const Done& d) { return d.request == r; });
}

bool PrepareAhead::enabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

int PrepareAhead::taken() const {
    std::lock_guard lock(mutex_);
    return taken_;
}

void PrepareAhead::wait_idle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return pending_.empty() && running_.empty(); });
}

bool PrepareAhead::idle() const {
    std::lock_guard lock(mutex_);
    return pending_.empty() && running_.empty();
}

void PrepareAhead::set_enabled(bool on) {
    std::unique_lock lock(mutex_);
    enabled_ = on;
    if (on) return;
    pending_.clear();
    asked_.clear();
    // Nothing is pending now: this waits for the preparation under way alone, not for the clock.
    changed_.wait(lock, [&] { return running_.empty(); });
    done_.clear();
    kept_.clear();
    finished_.clear();
    soon_.reset();
}

std::vector<PrepareAhead::Done> PrepareAhead::drop_unasked() {
    const auto asked = [&](const PrepareRequest& r) { return contains(asked_, r) || soon_ == r; };
    std::erase_if(finished_, [&](const PrepareRequest& f) { return !asked(f); });
    std::vector<Done> dropped;
    for (auto it = done_.begin(); it != done_.end();) {
        if (asked(it->request)) {
            ++it;
        } else {
            dropped.push_back(std::move(*it));
            it = done_.erase(it);
        }
    }
    return dropped;
}

bool PrepareAhead::waited_for(const PrepareRequest& r) const { return urgent_ && *urgent_ == r; }

bool PrepareAhead::helper_busy() const {
    return std::any_of(running_.begin(), running_.end(),
                       [](const Running& r) { return r.role == Role::helper; });
}

bool PrepareAhead::can_start(Role role) const {
    if (pending_.empty()) return false;
    const bool front_waited_for = waited_for(pending_.front());
    switch (role) {
    // What a pass waits for goes to the helper, unless the helper is busy with another.
    case Role::worker:
        return !front_waited_for || helper_busy();
    case Role::helper:
        return front_waited_for;
    case Role::second:
        return side_by_side_ && !front_waited_for && !running_.empty();
    }
    return false;
}

// A request comes with the join of a new view: the worker keeps off the memory and the cores
// until that view scrolls. What a pass waits for starts at once, and so does the start's.
bool PrepareAhead::waits_for_start_delay() const {
    return !stopping_ && !pending_.empty() && !at_start_ && !waited_for(pending_.front()) &&
           clock_.now() < pending_since_ + start_delay_seconds;
}

void PrepareAhead::run(Role role, const std::shared_ptr<Ticket>& ticket,
                       const std::shared_ptr<Lifeline>& lifeline) {
    // The helper prepares only what a pass waits for, and while a pass waits nothing scrolls:
    // it keeps the display thread's priority, so that on a machine busy on every core the
    // picture asked for does not wait behind every other program's work.
    if (role != Role::helper) imaging::run_below_the_frames();
    std::unique_lock lock(mutex_);
    for (;;) {
        if (role == Role::helper) {
            wait_for_helper_work(lock);
        } else {
            changed_.wait(lock, [&] { return stopping_ || can_start(role); });
        }
        while (waits_for_start_delay())
            clock_.wait_on(changed_, lock, pending_since_ + start_delay_seconds);
        if (stopping_) return;
        if (!can_start(role)) continue;  // taken by the other thread, or dropped meanwhile
        const PrepareRequest r = pending_.front();
        pending_.erase(pending_.begin());
        running_.push_back({r, role});
        // The worker busy now lets the second start the next of the start's pictures.
        if (side_by_side_) changed_.notify_all();
        const bool ahead = !waited_for(r);
        // What is no longer asked for goes before the next picture is opened.
        std::vector<Done> dropped = drop_unasked();
        const auto hook = before_preparing;
        lock.unlock();
        dropped.clear();
        if (hook) hook(r);

        std::optional<Done> result;
        const std::optional<imaging::FileIdentity> before = imaging::file_identity(r.path);
        if (before) {
            std::optional<imaging::Picture> picture = prepare_picture(r);
            // Changed while it was read: what was read may be neither version.
            if (picture && imaging::file_identity(r.path) == before)
                result = Done{r, *before, std::move(*picture), ahead};
        }
        // Decoding leaves freed memory in the heap; hand it back while nothing waits for us.
        malloc_trim(0);

        // Left behind, this thread belongs to the worker no more, which may be gone: it touches
        // only what it shares with it.
        std::unique_lock left(lifeline->mutex);
        if (ticket->left_behind) {
            const auto path =
                std::find(lifeline->stuck_paths.begin(), lifeline->stuck_paths.end(), r.path);
            if (path != lifeline->stuck_paths.end()) lifeline->stuck_paths.erase(path);
            return;
        }
        lock.lock();
        left.unlock();
        if (result) done_.push_back(std::move(*result));
        finished_.push_back(r);
        std::erase_if(running_, [&](const Running& running) { return running.request == r; });
        if (urgent_ == r) urgent_.reset();
        changed_.notify_all();
    }
}
