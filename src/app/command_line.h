#pragma once
// The command line: zelvane [OPTION]... [FOLDER | PICTURE]
// Read before the window system is touched, so that --help, --version and a wrong argument
// print and end without a window (and work without a display).
#include <QString>
#include <QStringList>
#include <optional>

#include "core/viewer.h"

inline constexpr const char* program_version = ZELVANE_VERSION;  // the project's, from CMake
inline constexpr int usage_error_status = 2;  // a wrong option or a path that isn't there

struct CommandLine {
    std::optional<int> exit_status;   // end at once with it; none: run the viewer
    QString out;                      // for standard output (help, version)
    QString err;                      // for standard error (what was wrong)
    std::optional<NamedStart> start;  // the folder or picture named; none: the remembered one
    bool verbose = false;             // --verbose: the image library's messages are shown
};

// The program's arguments as text, by the listing's rule for names (platform/file_names.h): a
// path whose bytes are no UTF-8 still names its file.
QStringList arguments_of(int argc, char** argv);

// `arguments` as main gets them (the program's name first); a relative path is taken from `cwd`.
CommandLine read_command_line(const QStringList& arguments, const QString& cwd);

// The key list that --help prints, from the key table.
QString key_list_text();
