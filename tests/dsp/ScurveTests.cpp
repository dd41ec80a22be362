/*
 * Checks the six depth curves of Scurve against a golden table at five depths, for odd symmetry,
 * and for 0, -0 and NaN passing through. It also checks that every curve rises monotonically to
 * exactly 1, that the double overload behaves the same way, and which curve calcModDepSwitch picks
 * for each type. Every test calls one shared const instance through member-function pointers.
 */
#include <gtest/gtest.h>

#include "dsp/Scurve.h"

#include <cmath>
#include <limits>

namespace
{
    using Fn = float (Scurve::*) (float) const noexcept;

    struct Row
    {
        float depth;
        float values[6]; // calcModDep, 2, 3, 4, 5, 6
    };

    // The static_cast picks the float overload of calcModDep, since a double overload also exists.
    const Fn functions[6] { static_cast<Fn> (&Scurve::calcModDep), &Scurve::calcModDep2, &Scurve::calcModDep3,
                            &Scurve::calcModDep4, &Scurve::calcModDep5, &Scurve::calcModDep6 };

    class ScurveGolden : public ::testing::TestWithParam<Row> {};

    const Scurve& curves()
    {
        // Built once on first use and shared by every test, since the curves are only called
        // through const members.
        static const Scurve instance;
        return instance;
    }
}

TEST_P (ScurveGolden, TableValuesAndOddSymmetry)
{
    const auto& row = GetParam();
    for (int f = 0; f < 6; ++f)
    {
        const float positive = (curves().*functions[f]) (row.depth);
        EXPECT_NEAR (positive, row.values[f], 1.5e-6f) << "curve " << f + 1 << " depth " << row.depth;
        // Odd symmetry must hold bit for bit: f(-x) equals -f(x) exactly.
        EXPECT_EQ ((curves().*functions[f]) (-row.depth), -positive);
    }
}

// Depth 2 gives the same 1 as depth 1, so inputs past 1 saturate in every curve.
INSTANTIATE_TEST_SUITE_P (Depths, ScurveGolden, ::testing::Values (
    Row { 0.25f, { 0.103106f, 0.015634f, 0.003911f, 0.254670f, 0.032966f, 0.011767f } },
    Row { 0.5f, { 0.406135f, 0.125023f, 0.062523f, 0.610692f, 0.254693f, 0.058838f } },
    Row { 0.75f, { 0.773971f, 0.421901f, 0.316446f, 0.890569f, 0.692135f, 0.247104f } },
    Row { 1.0f, { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f } },
    Row { 2.0f, { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f } }));

TEST (Scurve, ZeroAndNaNComeBackUnchanged)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (auto fn : functions)
    {
        EXPECT_EQ ((curves().*fn) (0.0f), 0.0f);
        const float negZero = (curves().*fn) (-0.0f);
        // -0 compares equal to 0, so the sign bit is checked separately: the curves return -0 for
        // -0.
        EXPECT_EQ (negZero, 0.0f);
        EXPECT_TRUE (std::signbit (negZero));
        EXPECT_TRUE (std::isnan ((curves().*fn) (nan)));
    }
}

TEST (Scurve, DoublePrecisionCurve)
{
    EXPECT_NEAR (curves().calcModDep (0.5), 0.40613, 1.0e-5);
    EXPECT_DOUBLE_EQ (curves().calcModDep (-0.5), -curves().calcModDep (0.5));
    EXPECT_DOUBLE_EQ (curves().calcModDep (1.0), 1.0);
    EXPECT_DOUBLE_EQ (curves().calcModDep (-7.0), -1.0);
    EXPECT_EQ (curves().calcModDep (0.0), 0.0);
}

TEST (Scurve, SwitchSelectsCurvesAndPassesOtherTypesThrough)
{
    const Fn byType[5] { static_cast<Fn> (&Scurve::calcModDep), &Scurve::calcModDep2, &Scurve::calcModDep3,
                         &Scurve::calcModDep4, &Scurve::calcModDep5 };
    for (int type = 0; type < 5; ++type)
        for (float x : { -0.8f, -0.3f, 0.2f, 0.6f })
            EXPECT_EQ (curves().calcModDepSwitch (x, type), (curves().*byType[type]) (x)) << type;

    // Types outside 0..4 return the input unchanged, even 1.7 beyond the curve range; type 5 does
    // not select calcModDep6.
    for (int type : { 5, -1, 99 })
    {
        EXPECT_EQ (curves().calcModDepSwitch (0.3f, type), 0.3f);
        EXPECT_EQ (curves().calcModDepSwitch (1.7f, type), 1.7f);
    }
}

TEST (Scurve, CurvesRiseMonotonicallyFromZeroToOne)
{
    for (auto fn : functions)
    {
        // Steps 0.001 .. 1 must never decrease and must end at exactly 1.
        float previous = 0.0f;
        for (int i = 1; i <= 1000; ++i)
        {
            const float y = (curves().*fn) ((float) i / 1000.0f);
            ASSERT_GE (y, previous);
            previous = y;
        }
        EXPECT_EQ (previous, 1.0f);
    }
}
