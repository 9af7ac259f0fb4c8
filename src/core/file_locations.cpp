#include "core/file_locations.h"

#include <sys/stat.h>
#include <QDir>
#include <QtGlobal>

#include "core/viewer.h"
#include "platform/file_names.h"
#include "platform/link_rule.h"

namespace {

// The data folder from the program's folder, as the install lays them out (bin/zelvane and
// share/zelvane/); the build system passes its own relative path.
#ifndef ZELVANE_DATA_FROM_PROGRAM
#define ZELVANE_DATA_FROM_PROGRAM "../share/zelvane"
#endif
constexpr const char* data_from_program = ZELVANE_DATA_FROM_PROGRAM;
constexpr const char* default_config_home = ".config";  // under the home folder

// Any kind of entry counts: a settings file that is a folder is one the viewer fails to read
// there, but it still marks the place as the viewer's own. So does a link that may be followed,
// even one that leads nowhere; but not a link that someone else planted in a folder that others
// may write to, which the viewer neither reads nor writes through.
bool holds_entry(const QString& folder, const char* name) {
    const QByteArray entry = platform::encode_file_name(folder + "/" + QString::fromUtf8(name));
    struct stat info {};
    if (::lstat(entry.constData(), &info) != 0) return false;
    return !S_ISLNK(info.st_mode) || platform::check_link(entry) == platform::LinkCheck::may_follow;
}

}  // namespace

FileLocations working_directory_locations(const QString& cwd) {
    return {cwd, cwd + "/" + demo_folder_name, cwd + "/" + icon_file_name, false};
}

bool working_directory_holds_files(const QString& cwd) {
    return holds_entry(cwd, demo_folder_name) || holds_entry(cwd, folder_file_name);
}

QString user_settings_folder(const UserFolders& user) {
    // Relative paths in the variable are to be ignored, as the base directory rules say.
    const QString base = QDir::isAbsolutePath(user.xdg_config_home)
                             ? user.xdg_config_home
                             : user.home + "/" + default_config_home;
    return QDir::cleanPath(base + "/" + user_settings_folder_name);
}

FileLocations file_locations(const QString& cwd, const UserFolders& user) {
    if (working_directory_holds_files(cwd)) return working_directory_locations(cwd);
    const QString data = QDir::cleanPath(user.data_folder);
    return {user_settings_folder(user), data + "/" + demo_folder_name, data + "/" + icon_file_name,
            true};
}

UserFolders user_folders_of_process(const QString& program_folder) {
    return {qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath(),
            QDir::cleanPath(program_folder + "/" + data_from_program)};
}

FileLocations file_locations_of(const Viewer& v) {
    return v.file_locations.value_or(working_directory_locations(v.cwd));
}
