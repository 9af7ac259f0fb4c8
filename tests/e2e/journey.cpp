#include "journey.h"

#include <QColor>

#include <gtest/gtest.h>

namespace e2e {

bool write_settings(const WorkDir& work, const Settings& settings) {
    if (settings.read_folder) {
        QByteArray folder_file = settings.read_folder->toUtf8();
        if (settings.position) folder_file += '\n' + QByteArray::number(*settings.position);
        if (!work.write_file(kFolderFile, folder_file)) return false;
    }
    return !settings.eng1jp0 || work.write_file(kLanguageFile, *settings.eng1jp0);
}

bool save_solid_picture(const WorkDir& work, const QString& name, int width, int height, Rgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(colour.r, colour.g, colour.b));
    return image.save(work.file(name));
}

std::optional<QString> start_viewer(Viewer& viewer, const WorkDir& work) {
    if (!viewer.start(work.path())) {
        ADD_FAILURE() << "cannot start " << viewer_binary().toStdString();
        return std::nullopt;
    }
    auto window = wait_for_window(kWindowTitle, kWindowTimeoutMs);
    if (!window)
        ADD_FAILURE() << "no window titled \"" << kWindowTitle.toStdString() << "\"; viewer output:\n"
                      << viewer.output().toStdString();
    return window;
}

bool wait_for_shot(const QString& window, int timeout_ms, const std::function<bool(const QImage&)>& accept) {
    return wait_until(
        [&] {
            const auto shot = screenshot_window(window);
            return shot && accept(*shot);
        },
        timeout_ms, kShotPollMs);
}

}  // namespace e2e
