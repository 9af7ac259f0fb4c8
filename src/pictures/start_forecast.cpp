#include "pictures/start_forecast.h"

#include "core/pass_step.h"
#include "core/picture_positions.h"
#include "core/screen_pixels.h"
#include "core/startup.h"
#include "core/viewer.h"
#include "core/window_layout.h"
#include "pictures/picture_list.h"
#include "pictures/settings_files.h"

namespace {

// The position the first pass opens first: where its stepping takes count1 (the display loop's
// own rule), which the opener then opens. Nothing when the pass would do anything else: a
// handler, the slider or a go command set the position, or (SEQ) the direction has turned since
// the strip was built, which takes a double step that opens other pictures first.
std::optional<int> first_opened_position(const Viewer& v, int count1, int count) {
    if (v.count1disable != 0 || v.scalecommand != 0 || v.gonextcommand != 0 ||
        v.gobackcommand != 0 || v.disablegonextpicture != 0)
        return std::nullopt;
    const PassStep step = step_of_pass(v, count1, count);
    if (step.gonext2 != 0) return std::nullopt;
    return step.count1;
}

// The picture canvas width after the first pass's canvas rebuild, which splits the start width
// and height again by the state of the film reel: the width the window shows during the splash
// (made with its side canvases) is not the one the first pass sizes for.
int first_pass_canvas_width(const Viewer& v) {
    const int logical =
        window_layout(v.canvas_width_initial, logical_pixels(v.canvas_height, v.screen_ratio),
                      v.film_reel_mode == 1)
            .canvas_width;
    return screen_pixels(logical, v.screen_ratio);
}

// Nothing is turned or cut before a first picture is shown; a viewer that has a rotation or a
// crop waiting is not at its start, and gets no forecast.
bool turn_or_cut_waiting(const Viewer& v) {
    return v.rotatecount != 0 || v.area_count1 != 0 || v.Risaizumode != 0;
}

}  // namespace

std::optional<int> next_pass_first_position(const Viewer& v) {
    if (v.count < 1) return std::nullopt;
    return first_opened_position(v, v.count1, v.count);
}

std::vector<PrepareRequest> forecast_first_pictures(const Viewer& v) {
    // readfile lists only when a read is pending; a shuffled order can't be known beforehand.
    if (v.setprevfolder != 1 || v.randomorder == 1 || turn_or_cut_waiting(v)) return {};
    const StartFolder start = choose_start_folder(v);
    if (!v.start_listing || v.start_listing->folder != start.folder) return {};
    const QStringList& files = v.start_listing->listing.files;
    if (files.isEmpty()) return {};

    const int count = static_cast<int>(files.size());
    // The start position rule of startup().
    const int count1 = position_or_none(
        named_start_position(v, files, 0, start.start_position.value_or(v.start_position)), count);
    const std::optional<int> position = first_opened_position(v, count1, count);
    if (!position) return {};

    // Nothing is turned or cut yet (see turn_or_cut_waiting).
    const auto request_for = [&](int at) {
        return PrepareRequest{entry_path_in(start.folder, files[at - 1]),
                              first_pass_canvas_width(v), v.canvas_height, v.mode};
    };
    std::vector<PrepareRequest> requests{request_for(*position)};
    // The second view steps on from the first as the views after it do.
    if (count >= 2)
        requests.push_back(request_for(neighbour_in_travel(*position, count, v.incr <= 0)));
    return requests;
}

void prepare_first_pictures(Viewer& v) {
    list_start_folder_ahead(v);
    const std::vector<PrepareRequest> requests = forecast_first_pictures(v);
    if (!requests.empty()) v.prepare_ahead.request_at_start(requests);
}
