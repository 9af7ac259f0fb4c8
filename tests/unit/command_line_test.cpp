// The command line: what it prints and ends with, and the start it names; and the viewer
// started on a folder or a picture named there.
#include "app/command_line.h"

#include <QRegularExpression>

#include "app/key_table.h"
#include "core/display_loop.h"
#include "core/startup.h"
#include "pictures/picture_list.h"
#include "pictures/start_forecast.h"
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
