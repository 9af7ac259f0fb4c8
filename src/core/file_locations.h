#pragma once
// Where the viewer keeps its own files: the two settings files, the demo folder and the window
// icon. One rule decides, once, before start-up:
//
//   The working directory holds them when it holds an entry named Zelvane_Demo (the demo folder:
//   the source tree, a copy of the program kept together with its files) or vertical_folder.txt
//   (the folder file, which a listing writes there only under this rule: a directory the viewer
//   has used so before). Then everything stays in the working directory, as it always has.
//   para_folder.txt alone does not count: earlier versions left it behind in every directory
//   they were started from, before they stopped for want of the demo folder. An entry that is a
//   link counts only where it may be followed (platform/link_rule.h): another user's link in a
//   folder that others may write to doesn't make that folder the viewer's.
//
//   Otherwise (an installed program, started from the menu or from any directory) the settings
//   files live in the user's configuration folder, $XDG_CONFIG_HOME/zelvane, or
//   ~/.config/zelvane when that variable is unset, empty or not an absolute path; the folder is
//   made when missing, right before start-up first writes into it. The demo pictures and the
//   icon come from the installed data folder, share/zelvane beside the program's bin folder.
//   Nothing is written into the working directory.
#include <QString>
#include <optional>

struct Viewer;

inline constexpr const char* folder_file_name = "vertical_folder.txt";
inline constexpr const char* language_file_name = "para_folder.txt";
inline constexpr const char* demo_folder_name = "Zelvane_Demo";
inline constexpr const char* icon_file_name = "mag3.ico";
inline constexpr const char* user_settings_folder_name = "zelvane";

struct FileLocations {
    QString settings_folder;            // holds folder_file_name and language_file_name
    QString demo_folder;                // the fallback read folder
    QString icon_file;                  // the window icon
    bool make_settings_folder = false;  // the user's configuration folder: made when missing
};

// Everything in the working directory `cwd`.
FileLocations working_directory_locations(const QString& cwd);

// Whether `cwd` holds the viewer's files, by the rule above.
bool working_directory_holds_files(const QString& cwd);

// What the rule needs to know of the process besides its working directory.
struct UserFolders {
    QString xdg_config_home;  // $XDG_CONFIG_HOME as set (may be empty)
    QString home;             // the user's home folder
    QString data_folder;      // the installed data folder (demo folder and icon)
};

// The user's configuration folder for the viewer's settings.
QString user_settings_folder(const UserFolders& user);

// The rule above for a process started in `cwd`.
FileLocations file_locations(const QString& cwd, const UserFolders& user);

// The user folders of this process: its environment, and the data folder installed beside the
// folder `program_folder` that holds the program.
UserFolders user_folders_of_process(const QString& program_folder);

// The locations the viewer uses: those main chose before start-up, or (a viewer that no main
// started, as in the tests) the working directory at start-up.
FileLocations file_locations_of(const Viewer& v);
