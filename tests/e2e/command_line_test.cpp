// The real binary's command line: --help, --version and a path that isn't there end before any
// window, without a display even, and write nothing.
#include "journey.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace e2e;

namespace {
constexpr int kRunTimeoutMs = 10000;
}

// The cases run one after another in a single work folder that starts out empty, so an entry left
// by one case also fails the checks of those after it.
TEST(CommandLineJourney, HelpVersionAndAMissingPathEndWithoutADisplayAndWriteNothing) {
    // Both texts must be non-null, since their first character is read to choose the check.
    struct Case {
        const char* name;
        QStringList arguments;
        int status;
        const char* out;  // a text standard output holds; "" nothing
        const char* err;  // a text standard error holds; "" nothing
    };
    const Case cases[] = {
        {"help", {"--help"}, 0, "Page Down", ""},
        {"version", {"--version"}, 0, "zelvane 3.0", ""},
        {"missing path", {"no-such-folder"}, 2, "", "no-such-folder: no such folder or file"},
    };
    WorkDir work;
    ASSERT_TRUE(work.valid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");  // a window would fail to open
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    // Lies inside the work folder and is not created here, so settings written there would show up
    // as "config" in the listing below.
    environment.insert("XDG_CONFIG_HOME", work.file("config"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess viewer;
        viewer.setProcessEnvironment(environment);
        // The relative "no-such-folder" is looked up from here, where nothing has that name.
        viewer.setWorkingDirectory(work.path());
        viewer.setStandardInputFile(QProcess::nullDevice());
        viewer.start(viewer_binary(), c.arguments);
        // False also when the binary could not be started; the test then ends, and QProcess's
        // destructor kills a process still running.
        ASSERT_TRUE(viewer.waitForFinished(kRunTimeoutMs));
        EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(viewer.exitCode(), c.status);
        const QString out = QString::fromLocal8Bit(viewer.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(viewer.readAllStandardError());
        // For "help", standard output need only contain "Page Down", while standard error,
        // expected as "", must be exactly empty.
        if (*c.out)
            EXPECT_TRUE(out.contains(c.out)) << out.toStdString();
        else
            EXPECT_EQ(out.toStdString(), "");
        if (*c.err)
            EXPECT_TRUE(err.contains(c.err)) << err.toStdString();
        else
            EXPECT_EQ(err.toStdString(), "");
        // Joined into one string so that a failure prints the names found.
        EXPECT_EQ(QDir(work.path())
                      .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                      .join(", ")
                      .toStdString(),
                  "");
    }
}
