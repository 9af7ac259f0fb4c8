// Unit tests run on Qt's offscreen platform with one application object for the whole run.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Without a runtime folder (root in a container, CI) Qt warns at every start, and every test
    // runs in a process of its own: a passing run would print the warning hundreds of times. A
    // private one (made owner-only, as Qt wants it) for the run.
    QTemporaryDir runtime;
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") && runtime.isValid())
        setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
