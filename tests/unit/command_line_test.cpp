// The command line: what it prints and ends with, and the start it names; and the viewer
// started on a folder or a picture named there.
#include "app/command_line.h"

#include <stdio.h>
#include <QRegularExpression>

#include "app/key_table.h"
#include "core/display_loop.h"
#include "core/startup.h"
#include "pictures/picture_list.h"
#include "pictures/start_forecast.h"
#include "platform/file_names.h"
#include "viewer_fixture.h"

class CommandLineTest : public ViewerFixture {
protected:
    CommandLine read(const QStringList& arguments) {
        return read_command_line(QStringList{"zelvane"} + arguments, work.path());
    }
    QByteArray read_file(const QString& name) const { return ViewerFixture::read(name); }
};

TEST_F(CommandLineTest, OptionsAndPathsDecideWhatHappens) {
    make_folder("pics", 3);
    struct Case {
        const char* name;
        QStringList arguments;
        std::optional<int> exit_status;
        const char* out;     // a text standard output holds; "" nothing
        const char* err;     // a text standard error holds; "" nothing
        const char* folder;  // the named start's folder under the test's folder; "" none
        const char* picture;
    };
    const Case cases[] = {
        {"nothing", {}, std::nullopt, "", "", "", ""},
        {"help", {"--help"}, 0, "Usage: zelvane", "", "", ""},
        {"short help", {"-h"}, 0, "Keys:", "", "", ""},
        {"version", {"--version"}, 0, "zelvane 3.0", "", "", ""},
        {"folder", {"pics"}, std::nullopt, "", "", "pics", ""},
        {"folder with a slash", {"pics/"}, std::nullopt, "", "", "pics", ""},
        {"picture", {"pics/02.png"}, std::nullopt, "", "", "pics", "02.png"},
        {"full path", {"@/pics/03.png"}, std::nullopt, "", "", "pics", "03.png"},
        {"several: the first",
         {"pics/02.png", "pics/03.png"},
         std::nullopt,
         "",
         "",
         "pics",
         "02.png"},
        {"no such path", {"gone"}, 2, "", "zelvane: gone: no such folder or file", "", ""},
        {"unknown option", {"--fast"}, 2, "", "Unknown option 'fast'", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList arguments = c.arguments;
        arguments.replaceInStrings("@", work.path());
        const CommandLine line = read(arguments);
        EXPECT_EQ(line.exit_status, c.exit_status);
        if (*c.out)
            EXPECT_TRUE(line.out.contains(c.out)) << line.out.toStdString();
        else
            EXPECT_EQ(line.out, "");
        if (*c.err)
            EXPECT_TRUE(line.err.contains(c.err)) << line.err.toStdString();
        else
            EXPECT_EQ(line.err, "");
        ASSERT_EQ(line.start.has_value(), *c.folder != 0);
        if (line.start) {
            EXPECT_EQ(line.start->folder, path(c.folder));
            EXPECT_EQ(line.start->picture, c.picture);
        }
        EXPECT_FALSE(line.verbose);
    }
    EXPECT_TRUE(read({"--verbose", "pics"}).verbose);
    // Nothing is written by reading the command line, a wrong one least of all.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files), QStringList());
}

// --help and the manual page list every key of the key table, with what it does.
TEST_F(CommandLineTest, HelpAndManualPageListEveryKey) {
    const QString help = read({"--help"}).out;
    QFile manual(QStringLiteral(SOURCE_DIR "/data/zelvane.1"));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(manual.readAll());
    const QString keys = page.section(".SH KEYS", 1).section(".SH ", 0, 0);
    for (const KeyRow& row : key_rows()) {
        const QString name = QString::fromUtf8(key_name(row));
        SCOPED_TRACE(name.toStdString());
        const QRegularExpression help_line("^  (.*, )?" + QRegularExpression::escape(name) +
                                               "(, .*)? +" + QRegularExpression::escape(row.what) +
                                               "$",
                                           QRegularExpression::MultilineOption);
        EXPECT_TRUE(help_line.match(help).hasMatch()) << help.toStdString();
        // In the page: ".B name" or ".BR a ", " name" on the line before what it does.
        const QRegularExpression page_entry("^\\.BR? .*\\b\"?" + QRegularExpression::escape(name) +
                                                "\"?.*\\n" + QRegularExpression::escape(row.what) +
                                                "$",
                                            QRegularExpression::MultilineOption);
        EXPECT_TRUE(page_entry.match(keys).hasMatch());
    }
}

// The keys in the README's order: next and previous together, the speed steps together, the size
// modes from 1 to 4; the manual page in the same order.
TEST_F(CommandLineTest, HelpAndManualPageGroupTheKeysAsTheReadmeTableDoes) {
    const QString help = read({"--help"}).out;
    const QStringList lines =
        help.section("Keys:\n", 1).section("\n\n", 0, 0).split('\n', Qt::SkipEmptyParts);
    QStringList keys, whats;
    for (const QString& line : lines) {
        // The columns are apart by two spaces or more, the words of a column by one.
        const QStringList columns = line.trimmed().split(QRegularExpression("  +"));
        ASSERT_EQ(columns.size(), 2) << line.toStdString();
        keys << columns[0];
        whats << columns[1];
    }
    EXPECT_EQ(keys, (QStringList{"Down, f, Page Down", "Up, r, Page Up", "d", "e", "c", "v", "s",
                                 "z", "1", "2", "3", "4", "space", "q", "a, F11", "Escape"}))
        << help.toStdString();

    QFile manual(QStringLiteral(SOURCE_DIR "/data/zelvane.1"));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    const QStringList page = QString::fromUtf8(manual.readAll())
                                 .section(".SH KEYS", 1)
                                 .section(".SH ", 0, 0)
                                 .split('\n');
    QStringList page_whats;
    for (qsizetype i = 1; i < page.size(); ++i)
        if (page[i - 1].startsWith(".B")) page_whats << page[i];
    EXPECT_EQ(page_whats, whats);
}

// The version that --version prints is the one the manual page and the package's changelog name.
TEST_F(CommandLineTest, ManualPageAndChangelogCarryTheProgramsVersion) {
    const QString version = QString::fromUtf8(program_version);
    EXPECT_EQ(read({"--version"}).out, "zelvane " + version + "\n");
    for (const auto& [file, expected] :
         {std::pair{"data/zelvane.1", ".TH ZELVANE 1 2026 \"Zelvane " + version + "\""},
          std::pair{"data/changelog", "zelvane (" + version + ") unstable; urgency=medium"}}) {
        QFile text(QStringLiteral(SOURCE_DIR "/") + file);
        ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << file;
        const QString first_line = QString::fromUtf8(text.readLine());
        EXPECT_TRUE(first_line.startsWith(expected)) << file << ": " << first_line.toStdString();
    }
}

class NamedStartTest : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        screen.size = {320, 240};
        make_solid_pictures("pics", 5, 40, 30);
        make_solid_pictures("Zelvane_Demo", 2, 40, 30);
        make_folder("other", 6);
        write("vertical_folder.txt", path("other").toUtf8() + "\n4");
    }
    // A new viewer on the files already made.
    void renew_viewer() {
        ViewerFixture::TearDown();
        ViewerFixture::SetUp();
        screen.size = {320, 240};
    }
    void named(const char* folder, const char* picture) {
        v->named_start = NamedStart{path(folder), QString::fromUtf8(picture)};
    }
};

// The folder the command line names is the start folder whatever the settings remember, from
// its first picture or from the picture named; the forecast opens what the first pass opens,
// and the listing writes the folder into the settings as a chosen folder's does.
TEST_F(NamedStartTest, FolderOrPictureNamedIsShownFirst) {
    struct Case {
        const char* name;
        const char* picture;
        int first_shown;
    };
    const Case cases[] = {
        {"folder", "", 1},
        {"first picture", "1.png", 1},
        {"third picture", "3.png", 3},
        {"last picture", "5.png", 5},
        {"picture no longer there", "9.png", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renew_viewer();
        named("pics", c.picture);
        make_window(*v);
        list_start_folder_ahead(*v);
        const auto forecast = forecast_first_pictures(*v);
        ASSERT_FALSE(forecast.empty());
        EXPECT_EQ(forecast.front().path, path("pics/%1.png").arg(c.first_shown));

        renew_viewer();
        named("pics", c.picture);
        startup(*v);
        EXPECT_EQ(v->filepath, path("pics"));
        EXPECT_EQ(v->write_folder_path, path("pics"));
        EXPECT_EQ(v->count, 5);
        EXPECT_EQ(v->count1, c.first_shown - 1) << "the first pass steps once";
        EXPECT_EQ(read("vertical_folder.txt"), path("pics").toUtf8());
    }
}

TEST_F(NamedStartTest, FolderWithoutFilesBringsTheFolderBox) {
    ASSERT_TRUE(QDir().mkpath(path("empty")));
    int boxes = 0;
    v->ops.go_exception = [&] { ++boxes; };
    named("empty", "");
    startup(*v);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(v->filepath, path("empty"));
    EXPECT_TRUE(fatal_texts.isEmpty());
}

// A picture and a folder whose names hold bytes that are no UTF-8, named on the command line as
// the shell passes them: found, shown from that picture, and the folder written back into the
// settings byte for byte.
TEST_F(NamedStartTest, NamesThatAreNoUtf8AreFoundAsTheListingFindsThem) {
    const QByteArray work_bytes = QFile::encodeName(work.path());
    ASSERT_EQ(::rename(work_bytes + "/pics/2.png", work_bytes + "/pics/b\xff.png"), 0);
    make_solid_pictures("other-pics", 3, 40, 30);
    ASSERT_EQ(::rename(work_bytes + "/other-pics", work_bytes + "/dir\xfe"), 0);
    struct Case {
        const char* what;
        const char* argument;
        QByteArray folder;  // as stored, under the test's folder
        int count1;         // the start position: one before the first picture shown
    };
    const Case cases[] = {
        {"picture", "pics/b\xff.png", "/pics", 4},  // 1, 3, 4, 5, b\xff
        {"folder", "dir\xfe", "/dir\xfe", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renew_viewer();
        char program[] = "zelvane";
        QByteArray argument(c.argument);
        char* argv[] = {program, argument.data()};
        const CommandLine line = read_command_line(arguments_of(2, argv), work.path());
        ASSERT_FALSE(line.exit_status) << line.err.toStdString();
        ASSERT_TRUE(line.start);
        v->named_start = line.start;
        startup(*v);
        EXPECT_EQ(platform::encode_file_name(v->filepath), work_bytes + c.folder);
        EXPECT_EQ(v->count1, c.count1);
        EXPECT_EQ(read("vertical_folder.txt"), work_bytes + c.folder);
    }
}
