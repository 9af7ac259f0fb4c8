// Where the settings files, the demo folder and the icon are: the working directory when it
// holds the viewer's files, else the user's configuration folder and the installed data folder.
#include "core/file_locations.h"

#include "core/display_loop.h"
#include "core/startup.h"
#include "viewer_fixture.h"

TEST_F(ViewerFixture, FileLocationsFollowWhatTheWorkingDirectoryHolds) {
    struct Case {
        const char* name;
        const char* held;             // an entry made in the working directory; "" none
        bool folder;                  // made as a folder
        const char* xdg_config_home;  // "@" stands for the test's folder
        const char* settings;         // expected settings folder, "@" the test's folder
    };
    const Case cases[] = {
        {"demo folder", "Zelvane_Demo", true, "@/config", "@/cwd"},
        {"folder file", "vertical_folder.txt", false, "@/config", "@/cwd"},
        {"folder file that is a folder", "vertical_folder.txt", true, "@/config", "@/cwd"},
        {"language file alone", "para_folder.txt", false, "@/config", "@/config/zelvane"},
        {"nothing", "", false, "@/config", "@/config/zelvane"},
        {"no XDG_CONFIG_HOME", "", false, "", "@/home/.config/zelvane"},
        {"relative XDG_CONFIG_HOME", "", false, "config", "@/home/.config/zelvane"},
        {"demo picture file, no folder", "Zelvane_Demo/x", false, "@/config", "@/cwd"},
    };
    const auto at = [&](const char* text) {
        return QString::fromUtf8(text).replace("@", work.path());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path("cwd")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(path("cwd")));
        if (*c.held) {
            if (c.folder)
                ASSERT_TRUE(QDir().mkpath(path("cwd/") + c.held));
            else
                write(QString("cwd/") + c.held, "x");
        }
        const UserFolders user{at(c.xdg_config_home), path("home"), path("data/")};
        const FileLocations places = file_locations(path("cwd"), user);
        EXPECT_EQ(places.settings_folder, at(c.settings));
        const bool in_cwd = places.settings_folder == path("cwd");
        EXPECT_EQ(places.make_settings_folder, !in_cwd);
        const QString data = in_cwd ? path("cwd") : path("data");
        EXPECT_EQ(places.demo_folder, data + "/Zelvane_Demo");
        EXPECT_EQ(places.icon_file, data + "/mag3.ico");
    }
}

// An installed viewer started in an empty directory: the settings go into the configuration
// folder, made for them; the demo pictures come from the data folder; the working directory
// stays empty, through the quit too.
TEST_F(ViewerFixture, InstalledViewerWritesOnlyIntoTheConfigurationFolder) {
    screen.size = {320, 240};
    ASSERT_TRUE(QDir().mkpath(path("cwd")));
    make_solid_pictures("data/Zelvane_Demo", 3, 40, 30);
    QDir::setCurrent(path("cwd"));
    v->file_locations = file_locations(path("cwd"), {path("config"), path("home"), path("data")});

    startup(*v);
    EXPECT_EQ(v->filepath, path("data/Zelvane_Demo"));
    EXPECT_EQ(v->count, 3);
    display_pass(*v);
    v->ops.getout();
    EXPECT_THROW(display_pass(*v), ProgramEnded);

    EXPECT_EQ(read("config/zelvane/para_folder.txt"), "1");
    EXPECT_EQ(read("config/zelvane/vertical_folder.txt"),
              path("data/Zelvane_Demo").toUtf8() + "\n1");
    EXPECT_EQ(QDir(path("cwd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    EXPECT_FALSE(QFileInfo::exists(path("home")));
}
