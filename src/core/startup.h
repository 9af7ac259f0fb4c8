#pragma once
#include <QStringList>

// Start-up: runs once before the display loop. Fixes the frame period, lays out the window and
// its canvases, shows the splash, binds keys and window events, reads the settings files, lists
// the read folder, shows the panel and leaves the start position in count1.
struct Viewer;

inline constexpr double splash_seconds = 1.5;

void startup(Viewer& v);

// The start position on a listing of the start folder (position 1 at index `first` of
// `entries`): the one before the picture the command line named, or `otherwise` when it named
// none.
int named_start_position(const Viewer& v, const QStringList& entries, qsizetype first,
                         int otherwise);

// The parts of start-up, in their order, for tests that look at one of them.
void make_window(Viewer& v);  // frame period, paths, window, canvases, title
void show_splash(Viewer& v);  // the green box for splash_seconds
void bind_window(Viewer& v);  // keys, wheel, close request, resize of the outer canvas
