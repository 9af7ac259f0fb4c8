#pragma once
// The viewer: the shared record plus the services it runs on (clock, pump, presenter, choosers,
// the worker that prepares pictures ahead, the random engine) and the operations table. One
// instance lives in main; tests make their own with a virtual clock and scripted choosers.
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "core/file_locations.h"
#include "core/frame_schedule.h"
#include "core/operations.h"
#include "core/prepare_ahead.h"
#include "core/start_listing.h"
#include "core/viewer_state.h"
#include "platform/choosers.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/presenter.h"
#include "platform/window_bindings.h"

// What ending the process means. main ends it for real; tests replace it and catch the request.
struct ProcessControl {
    // Ends the program with `status`. Must not return.
    std::function<void(int status)> end_program;
    // Tells the user of a failure that ends the program (a message box), and returns.
    std::function<void(const QString& title, const QString& text)> fatal_message;
    // Sends standard output to the null device for the rest of the run.
    std::function<void()> silence_stdout;
    // The display: screen size in pixels and refresh rate in hertz (0 = unknown).
    std::function<QSize()> screen_size;
    std::function<double()> refresh_rate;
};

// What the command line names to start with, in place of the remembered folder.
struct NamedStart {
    QString folder;   // the read folder, a full path
    QString picture;  // the file of that folder to start at; empty: from the first picture
};

// Observation points for benchmarks and tests; empty in the program.
struct Probes {
    // Every frame of the frame schedule, from every site, right after its wait: the slot it
    // waited for, the clock then, and what paced it (a frame with no wait has now as its slot).
    std::function<void(double slot, double now, FramePace pace)> on_frame;
    // Every display-loop pass, once the picture of the new view is open (once more for each
    // picture skipped because its file changed before the view was built).
    std::function<void()> on_view_opened;
    // Every time the picture list's folder is read from the disk (a listing taken up again is
    // not read).
    std::function<void(const QString& folder)> on_folder_listed;
};

// What the resize handler keeps for the display loop (window_resize).
struct ResizeTracking {
    double last_at = -1;        // clock seconds of the last size change handled; < 0: none yet
    double awaited_until = -1;  // a full-screen switch waits for its size change until then
    bool in_configure = false;  // the resize handler's own pump is running
};

// `clock` and `choosers` must outlive the viewer.
struct Viewer : viewer_state {
    Viewer(platform::Clock& clock, platform::Choosers& choosers, ProcessControl process)
        : clock(clock),
          choosers(choosers),
          presenter(std::make_unique<platform::TimerPacedPresenter>(clock)),
          process(std::move(process)),
          prepare_ahead(clock) {}
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;
    ~Viewer();

    platform::Clock& clock;
    platform::Choosers& choosers;
    platform::EventPump pump;
    // Paces and shows the frames that the frame schedule (core/frame_schedule.h) runs. Never null.
    std::unique_ptr<platform::Presenter> presenter;
    ProcessControl process;
    Operations ops;
    Probes probes;
    std::unique_ptr<platform::WindowBindings> bindings;
    // The outer canvas made at start-up: it stays in the window's cell for the whole run (under
    // every rebuilt one) because it is the one whose size changes are bound.
    platform::Canvas* startup_canvas_zero = nullptr;
    bool first_pass = true;  // the display loop's first pass rebuilds the canvases once
    // A handler ended the pass while it waited for its picture to be prepared (see
    // core/prepared_opening.h); the pass ends without a new view. Cleared by each pass.
    bool opening_interrupted = false;
    int start_position = 0;  // start-up only: the position handed to the display loop
    // Where the settings files, the demo folder and the icon are (core/file_locations.h), as main
    // chose them; without a choice, the working directory at start-up.
    std::optional<FileLocations> file_locations;
    // Start-up only: the folder or picture the command line named; none: the remembered folder.
    std::optional<NamedStart> named_start;
    // The panel has had a container since start-up showed it. Until then a rebuild has nothing
    // to build into; from then on a rebuild puts the panel on the canvas, hidden or not.
    bool panel_made = false;
    ResizeTracking resize;
    // Start-up only: the start folder as listed while the splash shows; the first readfile
    // takes it up when the folder is unchanged, and drops it in any case.
    std::optional<KeptListing> start_listing;
    // Seeded from the system's entropy: every run and every shuffle gives a new order.
    std::mt19937 random_engine{std::random_device{}()};
    // Last, so that of the members it goes first. Its thread uses nothing of the viewer but the
    // clock, which outlives the viewer.
    PrepareAhead prepare_ahead;
};

// Ends the program through the viewer's process control (destroying the window first).
[[noreturn]] void end_program(Viewer& v, int status);
