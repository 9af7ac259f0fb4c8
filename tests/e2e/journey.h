// What the journeys share: the window they look for, the settings files they start from, solid
// fixture pictures, the viewer started until its window shows, and screenshots awaited.
#pragma once

#include "core/texts.h"
#include "x11_session.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace e2e {

// The titles the viewer gives its windows, from its own header of texts (constants only, nothing
// to link): the journeys find the windows by them, and the unit tests hold them to their text.
inline const QString kWindowTitle = QString::fromUtf8(window_title);
inline const QString kFolderChooserTitle = QString::fromUtf8(folder_chooser_title);

// The settings files in the viewer's working directory.
inline constexpr const char* kFolderFile =
    "vertical_folder.txt";  // the read folder, then the position
inline constexpr const char* kLanguageFile = "para_folder.txt";  // "1" English, "0" Japanese

constexpr int kWindowTimeoutMs =
    15000;                        // from the start of the process to its window on the screen
constexpr int kShotPollMs = 200;  // between screenshots while a picture is awaited

// How far a pixel of a screenshot may lie from the colour it is judged by, per channel: room for
// anti-aliasing, button shading and the scaling of solid pictures.
inline constexpr int kColourTolerance = 40;
// The panel's pink is judged closer: a button's face is flat pink, and its border, a darker pink,
// must not count.
inline constexpr Rgb kPanelPink{0xFF, 0xC0, 0xCB};
inline constexpr int kPinkTolerance = 12;

// The settings a journey starts from; a file whose part is left out is not written.
struct Settings {
    std::optional<QString> read_folder = {};  // line 1 of the folder file
    std::optional<int> position = {};        // its line 2; left out, the file ends after the folder
    std::optional<QByteArray> eng1jp0 = {};  // the whole language file
};

// Writes SETTINGS into WORK, replacing what the files held.
bool write_settings(const WorkDir& work, const Settings& settings);

// A picture of WIDTH x HEIGHT pixels all in COLOUR, saved as NAME (its ending names the format).
bool save_solid_picture(const WorkDir& work, const QString& name, int width, int height,
                        Rgb colour);

// Starts VIEWER in WORK and returns its main window once that shows. A failure is reported to the
// running test, with the viewer's output.
std::optional<QString> start_viewer(Viewer& viewer, const WorkDir& work);

// Screenshots of WINDOW, every kShotPollMs, until ACCEPT takes one; false when none did within
// TIMEOUT_MS. A screenshot that fails counts as not taken.
bool wait_for_shot(const QString& window, int timeout_ms,
                   const std::function<bool(const QImage&)>& accept);

// During start-up the picture canvas lies right of the left side canvas (int(1248 * 0.07) on the
// 1920 x 1080 screen of tests/e2e/run); the red warning box (of a folder without pictures) has its
// top left corner at (100, 200) of it. The probe: a patch just inside the box's top left corner,
// its padding and the left of its centred first line, so background rather than text.
inline constexpr int kBoxProbeX = 87 + 100 + 16;
inline constexpr int kBoxProbeY = 200 + 12;

// Whether the red warning box shows at its place.
bool warning_box_shows(const QImage& shot);

// The panel's corner lies this many pixels right of and below the picture canvas's.
inline constexpr int kPanelOffset = 10;

// The panel on a shot whose picture canvas begins at column CANVAS_LEFT and shows PICTURE at the
// top: the block that covers the picture there, from its corner (the first pixel in reading order
// above ROWS_ABOVE that is neither picture nor black canvas) to where the picture shows again.
std::optional<PixelBox> find_panel(const QImage& shot, int canvas_left, Rgb picture,
                                   int rows_above);

// The pink areas inside BOX (the panel's buttons whose feature is on), each as its bounding box,
// top to bottom and left to right.
std::vector<PixelBox> pink_areas(const QImage& shot, const PixelBox& box);

}  // namespace e2e
