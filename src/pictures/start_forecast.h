#pragma once
// A look ahead at start-up: which picture the display loop's first pass will open, and at which
// canvas size and size mode, so that the worker prepares it while the splash shows. It only
// reads: the settings file and the read folder are read again, for real, after the splash, and
// a forecast that turns out wrong costs nothing but the worker's time.
#include <optional>

#include "core/prepare_ahead.h"

struct Viewer;

// The request the first pass will make for its first picture, from the settings file, the read
// folder and the viewer as start-up has built it so far. Nothing when the first pass can't be
// told beforehand: a shuffled order, a folder without files (the recovery asks the user), or a
// state in which the pass does more than one step in the direction of travel.
std::optional<PrepareRequest> forecast_first_picture(const Viewer& v);

// Asks the worker to prepare the forecast picture; does nothing without a forecast.
void prepare_first_picture(const Viewer& v);
