/*
 * Checks the shared curve helpers: the Padé-based (20^x - 1) / 19 curve, the normalised power for
 * several bases, and ramp-step rounding. It also checks that the lookup tables and send-effect
 * mappings all read values off that same curve. The Padé exp must agree exactly with the
 * framework's fast exp.
 */
#include "dsp/VxCurves.h"
#include "dsp/VxSendFxMapping.h"
#include "engine/shared/VxSharedData.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>

TEST (VxCurves, PadeCurveMatchesThePowerCurveClosely)
{
    EXPECT_DOUBLE_EQ (vx::curves::pow20Curve (0.0), 0.0);
    // The Padé exp gives about 19.98 for 20, so the top of the curve is 0.99896.
    EXPECT_NEAR (vx::curves::pow20Curve (1.0), 0.99896, 1.0e-5);
    EXPECT_NEAR (vx::curves::pow20Curve (1.0f), 0.99896f, 1.0e-5f);

    for (double x = 0.0; x <= 1.0; x += 0.05)
        EXPECT_NEAR (vx::curves::pow20Curve (x), (std::pow (20.0, x) - 1.0) / 19.0, 1.2e-3) << x;

    EXPECT_DOUBLE_EQ (vx::curves::padeExp (0.7), juce::dsp::FastMathApproximations::exp (0.7));
    EXPECT_FLOAT_EQ (vx::curves::padeExp (0.7f), juce::dsp::FastMathApproximations::exp (0.7f));
}

TEST (VxCurves, NormalisedPowerRunsFromZeroToOneAlongTheBase)
{
    struct Case { double lnBase, inv; };
    // inv is 1/(base - 1); ln6 pairs with 0.2 because 6 - 1 = 5.
    for (const auto c : { Case { vx::curves::ln6, 0.2 }, Case { vx::curves::ln124, vx::curves::oneOver123 },
                          Case { vx::curves::ln256, vx::curves::oneOver255 }, Case { vx::curves::ln300, vx::curves::oneOver299 },
                          Case { vx::curves::ln600, vx::curves::oneOver599 } })
    {
        const double base = std::exp (c.lnBase);
        EXPECT_NEAR (c.inv * (base - 1.0), 1.0, 1.0e-12) << base;
        EXPECT_DOUBLE_EQ (vx::curves::normalisedPower (0.0, c.lnBase, c.inv), 0.0);
        EXPECT_NEAR (vx::curves::normalisedPower (1.0, c.lnBase, c.inv), 1.0, 1.0e-12);
        // At 0.5 the value is (sqrt (base) - 1) / (base - 1); base 6 gives about 0.290.
        EXPECT_NEAR (vx::curves::normalisedPower (0.5, c.lnBase, c.inv), (std::sqrt (base) - 1.0) / (base - 1.0), 1.0e-12);
    }
}

TEST (VxCurves, RampStepsRoundDown)
{
    // Seconds times rate, rounded down: 0.05 × 44100 = 2205.
    EXPECT_EQ (vx::curves::rampSteps (0.05, 44100.0), 2205);
    EXPECT_EQ (vx::curves::rampSteps (0.0005, 48000.0), 24);
    EXPECT_EQ (vx::curves::rampSteps (0.0007, 44100.0), 30);   // 30.87
    EXPECT_EQ (vx::curves::rampSteps (0.0, 48000.0), 0);
}

// The lookup tables, the send mappings and the texts read one curve: a mismatch would show
// a value the user does not hear.
TEST (VxCurves, SharedTablesAndSendMappingsUseTheSameCurve)
{
    const juce::SharedResourcePointer<SharedTable> shared;
    const auto& logLin = shared->tables[17];
    const auto& srRate = shared->tables[(size_t) SharedTable::loFiRateHz];

    for (int point : { 0, 32, 64, 95, 127 }) // on the 128-point grid, free of interpolation error
    {
        const auto x = (float) point / 127.0f;
        const auto c = vx::curves::pow20Curve ((double) x);
        EXPECT_NEAR (logLin.processSample (x), c, 1.0e-6) << x;
        // The lo-fi rate runs from 100 Hz at 0 to about 44054 Hz at 1.
        EXPECT_NEAR (srRate.processSample (x), 100.0 + 44000.0 * c, 0.01) << x;
        EXPECT_FLOAT_EQ (VxSendFxMapping::preDelaySeconds (x), (float) c * 0.5f) << x;
    }
    EXPECT_NEAR (VxSendFxMapping::delayModRateHz (1.0), 20.0, 1.0e-9);
    EXPECT_NEAR (VxSendFxMapping::reverbModRateHz (1.0), 5.0, 1.0e-9);
    EXPECT_NEAR (VxSendFxMapping::duckReleaseMs (1.0f), 1500.0, 1.0e-3);
}
