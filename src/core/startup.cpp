#include "core/startup.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPushButton>

#include "core/constants.h"
#include "core/file_locations.h"
#include "core/pauses.h"
#include "core/picture_positions.h"
#include "core/start_geometry.h"
#include "core/texts.h"
#include "core/viewer.h"
#include "core/window_layout.h"
#include "core/window_resize.h"
#include "platform/canvas.h"

namespace {

constexpr const char* splash_colour = "green";

}  // namespace

void make_window(Viewer& v) {
    v.sleep_time = frame_period(v.process.refresh_rate ? v.process.refresh_rate() : 0);

    v.cwd = QDir::currentPath();
    const FileLocations places = file_locations_of(v);
    v.file_locations = places;
    // Start-up writes both settings files (the language file when it is missing, the folder file
    // at the first listing), so the folder is made now; a failure shows as files not written.
    if (places.make_settings_folder) QDir().mkpath(places.settings_folder);
    v.verticalfolder = places.settings_folder + "/" + v.folder;
    v.parafolder = places.settings_folder + "/" + language_file_name;
    const QString& icon_path = places.icon_file;

    v.root = new QWidget;
    v.root->hide();
    // A missing or unreadable icon leaves the window with the platform's own.
    if (QFileInfo(icon_path).isReadable()) {
        QIcon icon(icon_path);
        if (!icon.isNull()) v.root->setWindowIcon(icon);
    }

    const StartGeometry g = start_geometry(v.process.screen_size());
    v.canvas_width = g.width;
    v.canvas_height = g.height;
    v.canvas_width_initial = g.width;
    v.reel_list_l.clear();
    v.reel_list_r.clear();
    // The side canvases exist from the start, though the film reel is off (no squares yet).
    lay_out_canvases(v, true);

    v.root->setWindowTitle(QString::fromUtf8(window_title));
    v.root->resize(g.width, g.height);
    // Until the handlers are bound, closing the window ends the program: there is nothing to
    // save yet, and a closed window must not leave the viewer running unseen.
    v.bindings = std::make_unique<platform::WindowBindings>(v.root);
    v.bindings->bind_close([&v] { end_program(v, 0); });
    v.root->show();
}

void show_splash(Viewer& v) {
    auto* box = new QPushButton(QString::fromUtf8(splash_text));
    box->setFont(message_font());
    box->setStyleSheet(message_box_style(QColor(splash_colour)));
    v.canvas->create_window(v.canvas_width / 2.0, v.canvas_height / 2.0, box,
                            platform::Anchor::center, {splash_tag});
    // The read folder is listed, and the first pictures opened and sized, while the splash shows.
    v.ops.prepare_first_pictures();
    sleeploop2(v, splash_seconds);
    v.canvas->remove(QString::fromUtf8(splash_tag));
}

void bind_window(Viewer& v) {
    if (!v.bindings) v.bindings = std::make_unique<platform::WindowBindings>(v.root);
    v.ops.bind_keys();
    v.bindings->bind_wheel([&v](int delta) {
        if (v.ops.mouse_wheel) v.ops.mouse_wheel(delta);
    });
    v.bindings->bind_close([&v] { v.ops.quitprogram(); });
    // The first outer canvas stays in the window's cell for the whole run, so it reports every
    // size change of the window.
    v.bindings->bind_resize(v.canvas_zero, [&v](QSize size) { configure(v, size); });
}

int named_start_position(const Viewer& v, const QStringList& entries, qsizetype first,
                         int otherwise) {
    if (!v.named_start || v.named_start->picture.isEmpty()) return otherwise;
    return start_position_at(entries, first, v.named_start->picture);
}

void startup(Viewer& v) {
    make_window(v);
    show_splash(v);
    platform::grid_weights(v.root, 0, 1, 0, 1);
    bind_window(v);

    v.toggletime = 0;
    v.crop_height = 0;
    v.gonext2 = 0;
    if (v.process.silence_stdout) v.process.silence_stdout();

    v.ops.read_language_file();
    v.start_position = 0;
    v.ops.read_folder_file();  // ends the program when not even the demo folder can be read
    v.ops.readfile();
    v.ops.callback2();
    v.start_position = named_start_position(v, v.name, 1, v.start_position);
    v.count1 = position_or_none(v.start_position, v.count);
}
