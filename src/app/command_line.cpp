#include "app/command_line.h"

#include <sys/stat.h>
#include <QCommandLineParser>
#include <QDir>

#include <map>

#include "app/key_table.h"
#include "platform/file_names.h"

namespace {

constexpr const char* program_name = "zelvane";
constexpr int key_column_width = 24;  // characters of the key list's first column

constexpr const char* description =
    "Shows the pictures of a folder as one vertically scrolling stream.\n"
    "FOLDER: its pictures from the first. PICTURE: its folder, from that picture.\n"
    "Of several paths the first is shown.\n"
    "Without either: the folder of the last run, at its position (or the demo pictures).";

constexpr const char* mouse_text =
    "Mouse:\n"
    "  wheel                   scroll by hand\n"
    "  click on the picture    panel and sub-window: sub-window only, nothing, both\n"
    "  drag on the sub-window  crop the picture (at least 20 pixels each way)\n";

QString message(const QString& text) {
    return QString::fromUtf8(program_name) + ": " + text + '\n';
}

// The start that the entry `info` at `path` (absolute, cleaned) names: a folder, or a file of a
// folder.
std::optional<NamedStart> start_for(const QString& path, const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return NamedStart{path, {}};
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    const qsizetype slash = path.lastIndexOf(u'/');
    return NamedStart{slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

}  // namespace

QStringList arguments_of(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << platform::decode_file_name(argv[i]);
    return arguments;
}

QString key_list_text() {
    // One line for each place, in the order of the places; its keys in the order of the table.
    std::map<HelpPlace, std::pair<QString, QStringList>> lines;
    for (const KeyRow& row : key_rows()) {
        auto& [what, keys] = lines[row.place];
        what = QString::fromUtf8(row.what);
        keys << QString::fromUtf8(key_name(row));
    }
    QString text = QStringLiteral("Keys:\n");
    for (const auto& [place, line] : lines)
        text += "  " + line.second.join(", ").leftJustified(key_column_width - 2) + ' ' +
                line.first + '\n';
    return text;
}

CommandLine read_command_line(const QStringList& arguments, const QString& cwd) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(description));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption verbose(
        QStringLiteral("verbose"),
        QStringLiteral("Show the image library's warnings (as ZELVANE_DEBUG does)."));
    parser.addOption(verbose);
    parser.addPositionalArgument(QStringLiteral("FOLDER|PICTURE"),
                                 QStringLiteral("The folder to show, or a picture to start at."),
                                 QStringLiteral("[FOLDER | PICTURE]"));

    CommandLine line;
    const auto usage_error = [&](const QString& text) {
        line.err = message(text) + "Try '" + program_name + " --help' for more information.\n";
        line.exit_status = usage_error_status;
        return line;
    };
    if (!parser.parse(arguments)) return usage_error(parser.errorText());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // The parser names the program by its path (or by a placeholder before the application
        // object exists); users call it by its name.
        QString usage = parser.helpText();
        usage =
            "Usage: " + QString::fromUtf8(program_name) + usage.mid(usage.indexOf(" [options]"));
        line.out = usage + '\n' + key_list_text() + '\n' + mouse_text;
        line.exit_status = 0;
        return line;
    }
    if (parser.isSet(version)) {
        line.out = QString::fromUtf8(program_name) + ' ' + program_version + '\n';
        line.exit_status = 0;
        return line;
    }
    line.verbose = parser.isSet(verbose);

    // A file manager's "Open with" passes everything selected: the first names the start.
    const QStringList paths = parser.positionalArguments();
    if (paths.isEmpty()) return line;
    // Asked of the file system by the bytes it was given: a name that is no UTF-8 is found as
    // the listing finds it.
    const QString& given = paths.front();
    const QString absolute = QDir::isAbsolutePath(given) ? given : cwd + u'/' + given;
    const QString shown = platform::shown_file_name(given);
    struct stat info {};
    if (::stat(platform::encode_file_name(absolute).constData(), &info) != 0) {
        line.err = message(shown + ": no such folder or file");
        line.exit_status = usage_error_status;
        return line;
    }
    line.start = start_for(QDir::cleanPath(absolute), info);
    if (!line.start) return usage_error(shown + ": neither a folder nor a file");
    return line;
}
