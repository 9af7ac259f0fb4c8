#pragma once
// A look ahead at start-up: which pictures the display loop's first two views will open, and at
// which canvas size and size mode, so that the worker prepares them while the splash shows (a
// first picture shorter than the view is gone again before the worker could prepare its next).
// It writes no file: the settings file is read again, for real, after the splash, and a forecast
// that turns out wrong costs nothing but the worker's time. The folder's listing is kept for
// readfile, which lists again only when the folder has changed meanwhile.
#include <optional>
#include <vector>

#include "core/prepare_ahead.h"

struct Viewer;

// The requests the first two views will make for their pictures, in order, from the settings
// file, the listing of the start folder in start_listing and the viewer as start-up has built
// it so far: the first picture, and its neighbour in the direction of travel when the folder
// has more than one. Nothing when the
// first pass can't be told beforehand: a shuffled order, a folder without files (the recovery
// asks the user), or a state in which the pass does more than one step in the direction of
// travel.
std::vector<PrepareRequest> forecast_first_pictures(const Viewer& v);

// Lists the start folder ahead (list_start_folder_ahead) and asks the worker to prepare the
// forecast pictures at once, side by side (PrepareAhead::request_at_start); asks nothing without
// a forecast.
void prepare_first_pictures(Viewer& v);

// The position that the next pass opens first, told from the viewer as it is now (count1,
// count and the pass's flags), by the display loop's own stepping rule; nothing when the pass
// would do more than one step, or there is no picture.
std::optional<int> next_pass_first_position(const Viewer& v);
