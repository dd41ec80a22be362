/*
 * Checks VxSwinger's timing warp of a 0..1 cycle position against exact and table-based values.
 * setSwingDepth maps a depth to a swing point, through a given range or its own one-argument
 * mapping; calcSwingPosSample computes the warp directly, while processSample and processBlock
 * read a table that only updateSwingTable or setSwingDepthAndUpdateTable fills, so a depth change
 * needs a rebuild before lookups follow it.
 */
#include <gtest/gtest.h>

#include "dsp/VxSwinger.h"

#include <cmath>

using vx::vxdsp::VxSwinger;

namespace
{
    // Depth 0 maps to the low end of this range and depth 1 to the high end, with 0.5 giving the
    // straight point 1.
    const juce::Range<float> engineRange { 0.51f, 1.49f };

    struct WarpPoint { float depth, input, expected; };

    class SwingerGolden : public ::testing::TestWithParam<WarpPoint> {};
}

TEST_P (SwingerGolden, TableLookup)
{
    const auto& c = GetParam();
    VxSwinger<float> swinger;
    swinger.setSwingDepth (c.depth, engineRange);
    swinger.updateSwingTable();
    EXPECT_NEAR (swinger.processSample (c.input), c.expected, 2.0e-6f) << "depth " << c.depth << " input " << c.input;
}

// The first half of each 1/8 pair is scaled by 1/swingPoint: at depth 1 (point 1.49) 0.0625 reads
// 0.0625/1.49 = 0.041946; at depth 0 (point 0.51) 0.03125 reads 0.061275. Near a knee the table is
// only close: 0.125 reads 0.124724.
INSTANTIATE_TEST_SUITE_P (EngineRange, SwingerGolden, ::testing::Values (
    WarpPoint { 1.0f, 0.0f, 0.0f },
    WarpPoint { 1.0f, 0.0625f, 0.041946f },
    WarpPoint { 1.0f, 0.093125f, 0.063112f },
    WarpPoint { 1.0f, 0.092617f, 0.0625f },
    WarpPoint { 1.0f, 0.125153f, 0.125f },
    WarpPoint { 1.0f, 0.125f, 0.124724f },
    WarpPoint { 1.0f, 1.0f, 1.0f },
    WarpPoint { 0.0f, 0.03125f, 0.061275f },
    WarpPoint { 0.0f, 0.0625f, 0.083054f }));

TEST (Swinger, ExactWarpAtTheSwingPoint)
{
    VxSwinger<float> swinger;
    swinger.setSwingDepth (1.0f, engineRange);
    EXPECT_FLOAT_EQ (swinger.getSwingPoint(), 1.49f);
    // The exact warp sends swingPoint/16 = 1.49/16 = 0.093125 to the pair's midpoint 1/16.
    EXPECT_NEAR (swinger.calcSwingPosSample (0.093125f), 0.0625f, 1.0e-6f);

    // Pair boundaries never move, whatever the swing.
    for (int pair = 0; pair <= 8; ++pair)
        EXPECT_NEAR (swinger.calcSwingPosSample ((float) pair / 8.0f), (float) pair / 8.0f, 1.0e-6f);
}

TEST (Swinger, StraightDepthIsIdentity)
{
    // A NaN depth falls back to the straight point, as 0.5 does.
    for (float depth : { 0.5f, std::numeric_limits<float>::quiet_NaN() })
    {
        VxSwinger<float> swinger;
        swinger.setSwingDepth (depth, engineRange);
        EXPECT_EQ (swinger.getSwingPoint(), 1.0f);
        swinger.updateSwingTable();
        for (int i = 0; i <= 1000; ++i)
        {
            const float x = (float) i / 1000.0f;
            EXPECT_NEAR (swinger.processSample (x), x, 6.0e-8f) << x;
        }
    }
}

TEST (Swinger, OneArgumentDepthMapping)
{
    VxSwinger<float> swinger;
    swinger.setSwingDepth (0.0f);
    // Without a range the three checks fit a line from 0.3 at depth 0 to 1.8 at depth 1: 0.3 + 1.5
    // · 0.5001 ≈ 1.05.
    EXPECT_FLOAT_EQ (swinger.getSwingPoint(), 0.3f);
    swinger.setSwingDepth (1.0f);
    EXPECT_FLOAT_EQ (swinger.getSwingPoint(), 1.8f);
    swinger.setSwingDepth (0.5001f);
    EXPECT_NEAR (swinger.getSwingPoint(), 1.05f, 1.0e-3f);

    VxSwinger<double> swingerD;
    swingerD.setSwingDepthAndUpdateTable (1.0);
    EXPECT_NEAR (swingerD.calcSwingPosSample (1.8 / 16.0), 1.0 / 16.0, 1.0e-12);
    // Away from the knees the table is exact.
    EXPECT_NEAR (swingerD.processSample (0.05), swingerD.calcSwingPosSample (0.05), 1.0e-12);
}

TEST (Swinger, BlockProcessing)
{
    VxSwinger<float> swinger;
    juce::AudioBuffer<float> buffer (2, 8);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 8; ++i)
            buffer.setSample (ch, i, (float) i / 8.0f + 0.01f);
    juce::dsp::AudioBlock<float> block (buffer);

    // A sample count of 0 leaves the block as it was.
    swinger.processBlock (block, 0);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 3), 3.0f / 8.0f + 0.01f);

    // Before the first table build every lookup gives 0.
    swinger.processBlock (block, 8);
    for (int i = 0; i < 8; ++i)
    {
        // Only channel 0 is warped; channel 1 keeps its input.
        EXPECT_EQ (buffer.getSample (0, i), 0.0f);
        EXPECT_FLOAT_EQ (buffer.getSample (1, i), (float) i / 8.0f + 0.01f);
    }
}

TEST (Swinger, WarpIsMonotonicAndStaysInRangeForAllDepths)
{
    for (float depth : { 0.0f, 0.1f, 0.3f, 0.49f, 0.51f, 0.8f, 1.0f })
    {
        VxSwinger<float> swinger;
        swinger.setSwingDepth (depth, engineRange);
        swinger.updateSwingTable();

        float previous = -1.0f;
        for (int i = 0; i <= 4096; ++i)
        {
            const float y = swinger.processSample ((float) i / 4096.0f);
            // ASSERT stops at the first failing depth instead of reporting all 4097 points.
            ASSERT_GE (y, previous) << depth;
            ASSERT_GE (y, 0.0f);
            ASSERT_LE (y, 1.0f);
            previous = y;
        }

        // Inputs outside the cycle read its ends.
        EXPECT_EQ (swinger.processSample (-0.5f), 0.0f);
        EXPECT_EQ (swinger.processSample (std::numeric_limits<float>::quiet_NaN()), 0.0f);
        EXPECT_FLOAT_EQ (swinger.processSample (1.7f), 1.0f);
    }
}
