/*
 * Binds the picture functions to slots in v.ops, through which they also reach one another:
 * readfile calls the go_exception slot when a listing is empty, and directory3, run by that
 * recovery, calls the readfile slot again.
 */
#include "pictures/folders_wiring.h"

#include "core/texts.h"
#include "core/viewer.h"
#include "pictures/folder_listing.h"
#include "pictures/language_file.h"
#include "pictures/picture_list.h"
#include "pictures/picture_opener.h"
#include "pictures/quit.h"
#include "pictures/read_folder.h"
#include "pictures/settings_files.h"
#include "pictures/start_forecast.h"

// The slots that capture v hold a reference, so v must outlive them and stay at its address.
void wire_pictures(Viewer& v) {
    Operations& o = v.ops;
    o.read_language_file = [&v] { read_language_file(v); };
    o.read_folder_file = [&v] {
        if (read_folder_file(v)) return;
        // On false, filepath already holds the demo folder, so the message names that one and not
        // the folder remembered in the settings file.
        v.process.fatal_message(text(TextId::demo_folder_missing_title, v.eng1jp0),
                                text(TextId::demo_folder_missing, v.eng1jp0) + v.filepath);
        end_program(v, 1);
    };
    o.write_language_file = [&v] { save_language(v); };
    o.prepare_first_pictures = [&v] { prepare_first_pictures(v); };
    o.readfile = [&v] { readfile(v); };
    o.select_image = [&v] { select_image(v); };
    o.shuffle = [&v] { shuffle(v); };
    o.gonextimage = [&v] { gonextimage(v); };
    o.gopreviousimage = [&v] { gopreviousimage(v); };
    o.gonextpicture = [&v] { gonextpicture(v); };
    o.prepare_position_soon = [&v](int position, double rest_seconds) {
        prepare_position_soon(v, position, rest_seconds);
    };
    o.go_exception = [&v] { go_exception(v); };
    o.directory3 = [&v] { directory3(v); };
    o.getout = [&v] { getout(v); };
    o.quitprogram = [&v] { quitprogram(v); };
    // Captures nothing: the listing goes to the caller and the viewer's own list stays as it is.
    o.list_folder = [](const QString& folder) { return list_folder(folder); };
}
