/*
 * Checks two calculations: frame_period turns a refresh rate into the time one frame lasts, and
 * start_geometry turns a screen size into the window size and its split into canvases.
 */
#include "core/start_geometry.h"

#include <gtest/gtest.h>

TEST(StartGeometry, FramePeriodFollowsTheRefreshRate) {
    struct Case {
        double hz;
        double period;
    };
    // Up to 90 Hz a frame lasts one refresh, above that two, so 144 Hz gives 72 frames a second.
    // Zero, negative and NaN rates fall back to 1/30 s.
    const Case cases[] = {
        {60, 1.0 / 60},   {90, 1.0 / 90},
        {91, 2.0 / 91},   {120, 2.0 / 120},
        {144, 2.0 / 144}, {0, 1.0 / 30},
        {-5, 1.0 / 30},   {std::numeric_limits<double>::quiet_NaN(), 1.0 / 30},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(frame_period(c.hz), c.period) << c.hz << " Hz";
    EXPECT_GT(frame_period(91), frame_period(90));
}

// Displays report fractional rates; the rule works on whole hertz, so a 90 Hz mode reported as
// 90.004 is no fast monitor.
TEST(StartGeometry, FramePeriodOfAFractionalRateIsThatOfTheWholeHertz) {
    struct Case {
        double hz;
        double period;
    };
    // 90.4 rounds down and stays at one refresh, 90.6 becomes 91 and takes two; 0.3 rounds to 0
    // and gets the fallback.
    const Case cases[] = {
        {59.94, 1.0 / 60},   {60, 1.0 / 60},   {74.6, 1.0 / 75}, {90.004, 1.0 / 90},
        {89.6, 1.0 / 90},    {90.4, 1.0 / 90}, {90.6, 2.0 / 91}, {119.88, 2.0 / 120},
        {143.98, 2.0 / 144}, {0, 1.0 / 30},    {0.3, 1.0 / 30},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(frame_period(c.hz), c.period) << c.hz << " Hz";
}

TEST(StartGeometry, StartSizeAndSplit) {
    // 1248 is 65 % of 1920 and 810 is 75 % of 1080; a side canvas gets 7 % of 1248, 87.36, cut to
    // 87.
    const StartGeometry big = start_geometry({1920, 1080});
    EXPECT_EQ(big.width, 1248);
    EXPECT_EQ(big.height, 810);
    EXPECT_NEAR(big.layout.canvas_ratio, 1.54, 0.005);
    EXPECT_DOUBLE_EQ(big.layout.width_scale, 0.07);
    EXPECT_EQ(big.layout.canvas_width_side, 87);
    EXPECT_EQ(big.layout.reel_width, 87);
    EXPECT_EQ(big.layout.canvas_width, 1073);
    EXPECT_EQ(big.layout.canvas_height_top, -243);
    EXPECT_EQ(big.layout.canvas_height_bot, 1053);

    const StartGeometry small = start_geometry({1024, 768});
    EXPECT_EQ(small.width, 665);
    EXPECT_EQ(small.height, 576);
    EXPECT_NEAR(small.layout.canvas_ratio, 1.15, 0.005);
    EXPECT_DOUBLE_EQ(small.layout.width_scale, 0.08);
    EXPECT_EQ(small.layout.canvas_width_side, 53);
    EXPECT_EQ(small.layout.canvas_width, 558);
    // The three canvases may add up to one pixel less than the outer width.
    EXPECT_GE(small.layout.canvas_width + 2 * small.layout.canvas_width_side, small.width - 1);
    EXPECT_LE(small.layout.canvas_width + 2 * small.layout.canvas_width_side, small.width);
}
