/*
 * Checks SharedTable, a set of lookup curves read through processSample, together with its
 * synced-rate captions and a clamping lookup. One static instance serves the point checks and the
 * shape checks, and curves are addressed there by plain index. The last tests hold the table
 * through juce::SharedResourcePointer instead. They show that holders share one object, and that a
 * fresh, complete one is built once every holder is gone.
 */
#include <gtest/gtest.h>

#include "engine/shared/VxSharedData.h"

#include <cmath>

namespace
{
    // One expected reading: curve index, input, expected output and allowed absolute error; a
    // tolerance of 0 demands an exact value.
    struct CurvePoint { int index; float x, y, tolerance; };

    class SharedCurves : public ::testing::TestWithParam<CurvePoint> {};

    const SharedTable& table()
    {
        // Built once on first use and kept for the whole run, apart from the SharedResourcePointer
        // holders in the later tests.
        static const SharedTable instance;
        return instance;
    }

    float read (int index, float x)
    {
        // There is no bounds check here, so index must be below SharedTable::numTables.
        return table().tables[(size_t) index].processSample (x);
    }
}

TEST_P (SharedCurves, ValuesAtKnownPoints)
{
    const auto& c = GetParam();
    // The failure message names the curve and the input, so one failing point among the many
    // instantiated cases can be found.
    EXPECT_NEAR (read (c.index, c.x), c.y, c.tolerance) << "curve " << c.index << " at " << c.x;
}

INSTANTIATE_TEST_SUITE_P (DomainEnds, SharedCurves, ::testing::Values (
    CurvePoint { 0, 0.0f, 0.01f, 1e-6f }, CurvePoint { 0, 1.0f, 20.0f, 1e-4f },
    CurvePoint { 1, 1.0f, 10.0f, 1e-4f }, CurvePoint { 2, 1.0f, 64.0f, 1e-4f },
    CurvePoint { 3, 0.0f, 0.0001f, 1e-7f }, CurvePoint { 3, 1.0f, 0.5f, 1e-6f },
    CurvePoint { 4, 0.0f, 0.005f, 1e-7f }, CurvePoint { 4, 1.0f, 1.0f, 1e-6f },
    CurvePoint { 5, 0.25f, 0.75f, 1e-6f }, CurvePoint { 6, 0.0f, 1.0f, 1e-6f }, CurvePoint { 6, 1.0f, 0.0f, 1e-5f },
    CurvePoint { 7, 0.0f, 1.0f, 1e-6f }, CurvePoint { 7, 1.0f, 0.0f, 1e-5f },
    CurvePoint { 8, 0.3f, 0.3f, 1e-6f }, CurvePoint { 9, 1.0f, 1.0f, 1e-5f }, CurvePoint { 10, 1.0f, 1.0f, 1e-5f },
    CurvePoint { 11, -1.0f, 0.0f, 1e-6f }, CurvePoint { 11, 0.0f, 0.5f, 1e-4f }, CurvePoint { 11, 1.0f, 1.0f, 1e-6f },
    CurvePoint { 12, 1.0f, 1.0f, 1e-6f }, CurvePoint { 13, 0.0f, 4.0f / 3.0f, 1e-5f }, CurvePoint { 13, 1.0f, 4.0f / 3.0f, 1e-5f },
    CurvePoint { 14, 1.0f, 1.0f, 1e-6f }, CurvePoint { 15, 0.5f, 0.5f, 1e-4f },
    CurvePoint { 16, 0.0f, 0.0f, 1e-7f }, CurvePoint { 16, 1.0f, 1.0f, 1e-6f },
    CurvePoint { 17, 1.0f, 0.99896f, 1e-5f }, CurvePoint { 18, 0.0f, 0.005f, 1e-7f }, CurvePoint { 18, 1.0f, 0.38f, 1e-6f },
    CurvePoint { 19, 0.0f, 0.0f, 0.0f }, CurvePoint { 19, 1.0f, 2.0f, 1e-5f },
    CurvePoint { 20, 0.0f, 20.0f, 1e-4f }, CurvePoint { 20, 1.0f, 22000.0f, 0.05f },
    CurvePoint { 21, 0.0f, 0.0f, 0.0f }, CurvePoint { 21, 1.0f, 0.99998f, 1e-6f },
    CurvePoint { 22, 0.0f, 0.0f, 1e-6f }, CurvePoint { 22, 0.5f, 1.0f, 0.0f }, CurvePoint { 22, 1.0f, 0.75f, 1e-5f },
    CurvePoint { 23, 0.5f, 1.0f, 0.0f }, CurvePoint { 23, 1.0f, 0.0f, 0.0f },
    CurvePoint { 24, 0.0f, 0.0f, 1e-7f }, CurvePoint { 24, 1.0f, 0.0f, 1e-6f },
    CurvePoint { 25, 0.0f, 0.0f, 1e-7f }, CurvePoint { 25, 1.0f, 0.0f, 5e-3f },
    CurvePoint { 26, 0.0f, 2.0f, 0.0f }, CurvePoint { 26, 1.0f, 65536.0f, 0.0f },
    CurvePoint { 27, 0.0f, 100.0f, 1e-4f }, CurvePoint { 27, 1.0f, 44054.2f, 0.1f },
    CurvePoint { 28, 0.0f, 0.0f, 0.0f }, CurvePoint { 28, 1.0f, 1.99526f, 1e-5f }));

TEST (SharedTable, InputsOutsideTheDomainReadItsEnds)
{
    for (int index = 0; index < SharedTable::numTables; ++index)
    {
        // Only the swingDepth curve is treated as bipolar, so its lower end is -1 instead of 0.
        const bool bipolar = index == SharedTable::swingDepth;
        const float low = bipolar ? -1.0f : 0.0f;
        // Inputs above 1, below the lower end and as large as 1e30 must equal the end readings
        // exactly, not just nearly.
        EXPECT_EQ (read (index, 1.5f), read (index, 1.0f)) << index;
        EXPECT_EQ (read (index, low - 0.5f), read (index, low)) << index;
        EXPECT_EQ (read (index, 1.0e30f), read (index, 1.0f)) << index;
    }
}

TEST (SharedTable, CurvesNeverReachOneWhereTheyShouldNot)
{
    // 1001 evenly spaced inputs from 0 to 1 in steps of 0.001, both ends included.
    for (int i = 0; i <= 1000; ++i)
    {
        const float x = (float) i / 1000.0f;
        // Curve 17 must stay strictly below 1 over the whole domain, and curve 21 must stay within
        // [0, 1).
        EXPECT_LT (read (17, x), 1.0f);
        EXPECT_LT (read (21, x), 1.0f);
        EXPECT_GE (read (21, x), 0.0f);
    }
}

TEST (SharedTable, ShapedCurvesHaveTheirFeatures)
{
    // The swing curve is point-symmetric about (0, 0.5).
    for (float x : { 0.1f, 0.37f, 0.8f })
        EXPECT_NEAR (read (11, x) + read (11, -x), 1.0f, 1.0e-5f);

    // Mirror pairs.
    for (float x : { 0.0f, 0.2f, 0.55f, 0.9f })
    {
        // Curves 6 and 10, and curves 7 and 9, are complements: each pair sums to 1 at every
        // sampled input.
        EXPECT_NEAR (read (6, x), 1.0f - read (10, x), 1.0e-6f);
        EXPECT_NEAR (read (7, x), 1.0f - read (9, x), 1.0e-6f);
    }

    // The bit-depth curve interpolates between neighbouring powers of two (points 8 and 9
    // hold 2 and 4).
    EXPECT_EQ (read (26, 8.0f / 127.0f), 2.0f);
    EXPECT_EQ (read (26, 9.0f / 127.0f), 4.0f);
    // Halfway between those two points, linear interpolation gives (2 + 4) / 2 = 3.
    EXPECT_NEAR (read (26, 8.5f / 127.0f), 3.0f, 1.0e-4f);

    // The unit level passes unity just above 0.7 and the staircase falls to nothing.
    EXPECT_NEAR (read (28, 0.7f), 1.0003f, 2.0e-3f);
    // At 0.95, curve 23 lies between its value of 1 at 0.5 and 0 at 1, so it is still falling and
    // has not yet reached zero.
    EXPECT_LT (read (23, 0.95f), 1.0f);
    EXPECT_GT (read (23, 0.95f), 0.0f);

    // The bell curves peak in the middle.
    EXPECT_NEAR (read (24, 0.5f), 1.0f, 1.0e-3f);
    EXPECT_NEAR (read (25, 0.5f), 1.0f, 1.0e-3f);
}

TEST (SharedTable, SyncedRateCaptions)
{
    struct Case { int index, type; const char* text; };
    // Out-of-range arguments are tolerated: index -3 and type -1 both read as the first caption,
    // 128/1. Type 1 appends T, type 2 appends D, and types 0 and 5 give the plain caption.
    for (const auto& c : { Case { -3, 0, "128/1" }, Case { 20, 1, "1/64T" }, Case { 9, 2, "1/4D" }, Case { 9, 5, "1/4" },
                           Case { 7, 0, "1/1" }, Case { 11, 1, "1/16T" }, Case { 0, -1, "128/1" } })
        EXPECT_EQ (table().getSyncedRateText (c.index, c.type), juce::String (c.text)) << c.index << " " << c.type;

    const char* all[] { "128/1", "64/1", "32/1", "16/1", "8/1", "4/1", "2/1", "1/1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64" };
    // numSyncedRates must equal the 14 captions listed, which halve from 128/1 down to 1/64.
    for (int i = 0; i < SharedTable::numSyncedRates; ++i)
        EXPECT_EQ (table().syncedRateTexts[(size_t) i], juce::String (all[i]));
}

TEST (SharedTable, HoldersShareOneInstanceUntilTheLastIsGone)
{
    {
        juce::SharedResourcePointer<SharedTable> a;
        juce::SharedResourcePointer<SharedTable> b;
        // Both holders point to the same object, and it is counted twice.
        EXPECT_EQ (&a.get(), &b.get());
        EXPECT_EQ (a.getReferenceCount(), 2);
        EXPECT_NEAR (a->tables[0].processSample (1.0f), 20.0f, 1.0e-4f);
    }

    // The last holder went: the next one builds a fresh, complete object.
    juce::SharedResourcePointer<SharedTable> later;
    // A count of 1 shows this is a new instance; reading curve 28 and a caption checks that the
    // rebuilt object is completely filled.
    EXPECT_EQ (later.getReferenceCount(), 1);
    EXPECT_NEAR (later->tables[28].processSample (1.0f), 1.99526f, 1.0e-5f);
    EXPECT_EQ (later->getSyncedRateText (11, 0), "1/16");
}

// An index or input taken from a setting never reaches a table out of range.
TEST (SharedTable, LookupClampsIndexAndInput)
{
    juce::SharedResourcePointer<SharedTable> t;
    // Index -5 clamps to the first table and index 99 to the last.
    EXPECT_EQ (t->lookup (-5, 0.3f), t->tables[0].processSample (0.3f));
    EXPECT_EQ (t->lookup (99, 0.3f), t->tables[SharedTable::numTables - 1].processSample (0.3f));
    // A NaN input reads 0.01, so NaN never passes through to the output.
    EXPECT_FLOAT_EQ (t->lookup (SharedTable::freeRateHz, std::numeric_limits<float>::quiet_NaN()), 0.01f);
    EXPECT_NEAR (t->lookup (SharedTable::smoothSeconds, 1.0f), 0.38f, 1.0e-4f);
}
