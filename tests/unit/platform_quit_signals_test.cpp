#include "platform/quit_signals.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

#include <csignal>

namespace {

// Each of the three signals becomes one call, made by the pump and not by the handler.
TEST(QuitSignals, EachSignalIsOneCallFromThePump) {
    int calls = 0;
    const platform::QuitSignals signals([&calls] { ++calls; });
    ASSERT_TRUE(signals.installed());
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(number);
        const int before = calls;
        ASSERT_EQ(::raise(number), 0);  // the process lives on
        EXPECT_EQ(calls, before) << "called from the handler";
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, before + 1);
    }
}

}  // namespace
