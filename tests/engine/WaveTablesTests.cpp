/*
 * Checks that WaveTables::read turns a table index and a position in 0..1 into the expected
 * output, all through one shared instance. The tests pin single values and find a scanned curve's
 * turning points. They also check that identity and out-of-range indexes pass the position
 * through, that positions outside 0..1 are clamped, and that a spread of points matches within a
 * loose 0.02.
 */
#include "engine/WaveTables.h"

#include <gtest/gtest.h>
#include <cmath>

namespace
{
const WaveTables& tables()
{
    // SharedResourcePointer keeps one WaveTables alive for the whole run, so the tables are built
    // once and every test reads the same instance.
    static juce::SharedResourcePointer<WaveTables> t;
    return *t;
}
} // namespace

TEST (WaveTables, SineAndFatShapesHitTheirPeaks)
{
    EXPECT_NEAR (tables().read (13, 0.5), 0.5, 1e-3);
    EXPECT_NEAR (tables().read (14, 0.5), 1.0, 1e-3);
    EXPECT_DOUBLE_EQ (tables().read (16, 0.0), 0.0);
    EXPECT_DOUBLE_EQ (tables().read (16, 1.0), 0.0);
    // This is the value at the table's first step past zero: sin(pi/127) ≈ 0.02473, raised to
    // 1/2.82 ≈ 0.2693, halved ≈ 0.1347. The last step before 1 must give the same value, while
    // both ends give exactly 0.
    const double p1 = 0.5 * std::pow (std::sin (juce::MathConstants<double>::pi / 127.0), 1.0 / 2.82);
    EXPECT_NEAR (tables().read (16, 1.0 / 127.0), p1, 1e-9);
    EXPECT_NEAR (tables().read (16, 126.0 / 127.0), p1, 1e-9);
}

TEST (WaveTables, BackAndForthEasingGoesForwardBackAndForward)
{
    const auto& t = tables();
    EXPECT_NEAR (t.read (10, 0.0), 0.0, 1e-6);
    EXPECT_NEAR (t.read (10, 0.5), 0.5, 1e-3);
    EXPECT_NEAR (t.read (10, 1.0), 1.0, 1e-5);
    // The two extremes sum to 1 in both x and y (0.594 + 0.406, 0.254 + 0.746), so the curve is
    // point-symmetric about (0.5, 0.5); the scan skips x = 0.5 itself.
    double maxV = 0.0, minV = 1.0, xMax = 0.0, xMin = 0.0;
    for (int i = 0; i <= 1000; ++i)
    {
        const double x = i / 1000.0, y = t.read (10, x);
        if (x < 0.5 && y > maxV) { maxV = y; xMax = x; }
        if (x > 0.5 && y < minV) { minV = y; xMin = x; }
    }
    EXPECT_NEAR (maxV, 0.594, 0.01);
    EXPECT_NEAR (xMax, 0.254, 0.02);
    EXPECT_NEAR (minV, 0.406, 0.01);
    EXPECT_NEAR (xMin, 0.746, 0.02);
}

TEST (WaveTables, IdentityTablesAndOutOfRangeIndexesPlayStraight)
{
    for (int idx : { 0, 40, 77, 99, 100, 5000 })
        for (double x : { 0.0, 0.3, 0.77, 1.0 })
            EXPECT_NEAR (tables().read (idx, x), x, 1e-9) << idx << " " << x;
    // Inputs outside 0..1 are clamped, never read past the table.
    EXPECT_NEAR (tables().read (12, 2.0), 0.0, 1e-9);
    EXPECT_NEAR (tables().read (12, -1.0), 0.0, 1e-9);
}

TEST (WaveTables, ShapeTableMatchesFormulas)
{
    struct Case { int table; double x; double y; };
    const Case cases[] = {
        { 1, 0.25, 0.15 }, { 1, 0.75, 0.65 }, { 4, 0.25, 0.45 }, { 12, 0.25, 0.5 }, { 12, 0.75, 0.5 },
        { 20, 0.5, 1.0 },  { 23, 0.25, 1.0 }, { 23, 0.5, 0.0 },  { 18, 0.5, 1.0 },  { 18, 0.0, 0.0 },
        { 36, 0.0, 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (tables().read (c.table, c.x), c.y, 0.02) << "table " << c.table << " at " << c.x;
}
