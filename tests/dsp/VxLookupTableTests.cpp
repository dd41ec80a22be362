/*
 * Checks a lookup table that maps a position in [0, 1] onto index position·(numPoints − 1), then
 * reads by linear interpolation or by stepping down to the lower point. Positions outside the
 * range, including NaN and infinity, read the end points. The backing buffer holds one guard
 * element past the last point. processBlock maps channel 0 in place for the given sample count and
 * leaves other channels alone.
 */
#include <gtest/gtest.h>

#include "dsp/VxLookupTable.h"

#include <limits>

using vx::vxdsp::VxLookupTable;

namespace
{
    // Builds the table in the order the reads need: initialise for the size, set each point, then
    // prepare.
    template <typename T>
    VxLookupTable<T> threePoints()
    {
        VxLookupTable<T> table;
        table.initialise (3);
        table.setTableValues (0, T (0));
        table.setTableValues (1, T (10));
        table.setTableValues (2, T (20));
        table.prepare();
        return table;
    }
}

TEST (LookupTable, InterpolatedAndSteppedReads)
{
    struct Case { float position, interpolated, stepped; };
    // With three points, 0.75 maps to index 1.5. Interpolation gives 15, halfway between 10 and
    // 20, and stepping gives 10, the lower point.
    const Case cases[] { { 0.0f, 0.0f, 0.0f }, { 0.25f, 5.0f, 0.0f }, { 0.5f, 10.0f, 10.0f },
                         { 0.75f, 15.0f, 10.0f }, { 1.0f, 20.0f, 20.0f } };

    auto table = threePoints<float>();
    auto tableD = threePoints<double>();
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (table.getUnchecked (c.position), c.interpolated) << c.position;
        EXPECT_FLOAT_EQ (table[c.position], c.interpolated);
        EXPECT_DOUBLE_EQ (tableD.getUnchecked ((double) c.position), (double) c.interpolated);
    }

    // With interpolation off, reads step down to the lower point, as the stepped column shows.
    table.setInterp (false);
    EXPECT_FALSE (table.getIterpState());
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (table.getUnchecked (c.position), c.stepped) << c.position;
}

TEST (LookupTable, OutOfRangePositionsReadTheEnds)
{
    auto table = threePoints<float>();
    // get returns the first point for negative and NaN positions.
    EXPECT_EQ (table.get (-0.3f), 0.0f);
    EXPECT_EQ (table.get (std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ (table.getUnchecked (-2.0f), 0.0f);
    // Anything above 1, infinity included, reads the last point, 20.
    EXPECT_EQ (table.getUnchecked (1.5f), 20.0f);
    EXPECT_EQ (table.getUnchecked (std::numeric_limits<float>::infinity()), 20.0f);

    // A table that was never initialised holds one value and reads it everywhere.
    VxLookupTable<float> fresh;
    EXPECT_EQ (fresh.getNumPoints(), 0);
    EXPECT_FALSE (fresh.isInitialised());
    EXPECT_EQ (fresh.getUnchecked (0.7f), 0.0f);
}

TEST (LookupTable, SizesAndRebuildFromArray)
{
    // 512 points need 513 slots: the extra slot is the guard element.
    EXPECT_EQ (VxLookupTable<float>::getRequiredBufferSize (512), 513);

    VxLookupTable<float> table;
    table.initialise (4);
    EXPECT_TRUE (table.isInitialised());
    EXPECT_EQ (table.getNumPoints(), 4);
    EXPECT_EQ (table.getGuardIndex(), 4);

    juce::Array<float> values { 1.0f, 2.0f, 4.0f, 8.0f };
    table.setTableFromArray (values);
    EXPECT_EQ (table.getNumPoints(), 4);
    // 0.5 over four points is index 1.5, halfway between 2 and 4, so the read is 3.
    EXPECT_FLOAT_EQ (table.getUnchecked (0.5f), 3.0f);
    EXPECT_FLOAT_EQ (table.getUnchecked (1.0f), 8.0f);

    // Rebuilding with new values replaces the old ones.
    values.set (3, 16.0f);
    table.setTableFromArray (values);
    EXPECT_FLOAT_EQ (table.getUnchecked (1.0f), 16.0f);
    // 5/6 is index 2.5, halfway between 4 and the new 16, so the read is 10.
    EXPECT_FLOAT_EQ (table.getUnchecked (5.0f / 6.0f), 10.0f);
}

TEST (LookupTable, ProcessBlockMapsChannelZeroOnly)
{
    auto table = threePoints<float>();
    juce::AudioBuffer<float> buffer (2, 4);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4; ++i)
            buffer.setSample (ch, i, 0.25f * (float) i);
    juce::dsp::AudioBlock<float> block (buffer);

    // Only the first three samples of channel 0 are mapped: 0.25 becomes 5 and 0.5 becomes 10.
    table.processBlock (block, 3);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 0), 0.0f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 1), 5.0f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 2), 10.0f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 3), 0.75f); // beyond numSamples
    EXPECT_FLOAT_EQ (buffer.getSample (1, 1), 0.25f);
}
