#include <QCoreApplication>

#include <gtest/gtest.h>

// A core application only: the tests never open the display themselves, xdotool and import do.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
