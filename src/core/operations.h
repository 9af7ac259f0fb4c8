#pragma once
// The operations through which the subsystems call each other. Core code (start-up, the display
// loop, the scroll engine) calls an operation by its name here; the subsystem that owns it fills
// the slot when the viewer is wired together (app/wiring). An empty slot does nothing, so a
// caller never needs to know whether its subsystem is built; a unit test keeps the list of the
// slots left empty, the features not built yet.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/start_listing.h"
#include "imaging/picture.h"

struct Operation {
    std::function<void()> body;
    void operator()() const {
        if (body) body();
    }
    Operation& operator=(std::function<void()> f) {
        body = std::move(f);
        return *this;
    }
};

struct Operations {
    // Picture list and settings
    Operation read_language_file, read_folder_file;  // start-up's settings reads
    Operation prepare_first_pictures;  // during the splash: prepares the pictures shown first
    Operation readfile, select_image, go_exception, directory3;
    Operation shuffle;  // a new random order of the entries in randomname
    Operation gonextimage, gopreviousimage, gonextpicture;  // open count1, skipping failures
    // Has the picture at a position prepared for the pass that will open it there, once the
    // position has been asked for unchanged for rest_seconds (see pictures/picture_opener.h).
    std::function<void(int position, double rest_seconds)> prepare_position_soon;
    Operation getout, quitprogram;
    // Questions to the picture list from the file operations. Empty slots can't answer: a caller
    // takes an empty slot for an entry that isn't there and a folder that can't be listed.
    // The names of the entries of a folder, and which of them are files; nothing when it can't
    // be listed.
    std::function<std::optional<FolderListing>(const QString& folder)> list_folder;
    // Control panel and steering
    Operation callback, callback2, callback4, dispbuttons, w5button, w6button;
    Operation scbutton, renewbuttoncount1;
    Operation bind_keys;            // start-up: binds the key table on the window
    Operation write_language_file;  // eng1jp0 into para_folder.txt; a failure is shown in a box
    // Panel commands whose owners live in other subsystems.
    Operation film_reel_on, rotateimage, write_image, rewrite_image, delete_image, sel_write_folder;
    // Viewer core
    Operation display_reel;
    std::function<void(int delta)> mouse_wheel;
    // Overlays
    Operation bindRisaizu, create_subwin;
    Operation map_crop;      // the rectangle on the sub-window into rx0..ry1
    Operation reel_advance;  // moves and recycles the film-reel squares by incr
    // Makes the thumbnail of the given picture, its place and its cache row for count1.
    std::function<void(const imaging::Picture&)> make_thumbnail;
};
