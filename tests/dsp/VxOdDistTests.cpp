/*
 * Checks a drive effect with three static shaping curves: overdrive, saturation, and distortion,
 * which also takes the dry sample. The block routines work in groups of four samples with a scalar
 * tail, and the tests require them to match the scalar curves. The parameter struct's first three
 * fields are mode, drive and level. A level of 0.5 maps to unity gain. Drive glides one step per
 * group of four after prepare. Unknown modes pass audio unshaped, bypass leaves audio as it was,
 * and output stays bounded and finite.
 */
#include <gtest/gtest.h>

#include "dsp/VxOdDist.h"
#include "dsp/EffectTestSupport.h"

using effecttest::DryStore;
using effecttest::Signal;

namespace
{
    // Bundles the effect with a dry-sample store and points the effect at the store's block after
    // prepare.
    struct DriveHarness
    {
        /** Settings given before prepare are taken at once, so the drive starts settled. */
        DriveHarness (const VxOdDist::Params& p, double rate = 48000.0, int block = 512) : store ((size_t) block)
        {
            fx.updateParams (p);
            fx.prepare (effecttest::spec (rate, (juce::uint32) block));
            fx.setDryBlock (store.block);
        }

        DryStore store;
        VxOdDist fx;
    };

    // These inputs span both signs, the overdrive peak and fold points, and values past ±1.
    std::vector<float> inputs()
    {
        // Eleven samples: two four-lane groups and three scalar ones.
        return { -2.5f, -1.0f, -0.7f, -0.2f, 0.0f, 0.1f, 0.413f, 0.826f, 1.0f, 1.7f, -0.05f };
    }
}

TEST (VxOdDist, CurveGoldenValues)
{
    struct Case { const char* what; float value; float expected; };
    // Golden values for each curve at the ends of the drive range. At drive 1, overdrive peaks at
    // 0.413 and folds back to 0 at about twice that input.
    const Case cases[] = {
        { "od d0 x1",        VxOdDist::overdrive (1.0f, 0.0f),    1.0f },
        { "od d0 x0.5",      VxOdDist::overdrive (0.5f, 0.0f),    0.49996f },
        { "od d1 peak",      VxOdDist::overdrive (0.413f, 1.0f),  1.0f },
        { "od d1 fold",      VxOdDist::overdrive (0.826446f, 1.0f), 0.0f },
        { "sat d0 inside",   VxOdDist::saturation (0.5f, 0.0f),   0.5f },
        { "sat d0 above",    VxOdDist::saturation (1.5f, 0.0f),   1.0f },
        { "sat d0 below",    VxOdDist::saturation (-1.5f, 0.0f), -1.0f },
        { "sat d1 knee",     VxOdDist::saturation (0.5f, 1.0f),   0.4f },
        { "sat d1 top",      VxOdDist::saturation (1.0f, 1.0f),   0.5f },
        { "sat d1 above",    VxOdDist::saturation (-3.0f, 1.0f), -0.5f },
        { "dist silence",    VxOdDist::distortion (0.0f, 0.0f, 0.5f), 0.0f },
        { "dist hard band",  VxOdDist::distortion (1.0f, 0.0f, 0.0f), 0.4787378f },
        { "dist bound",      VxOdDist::distortion (1.0f, 2.0f, 1.0f), 0.7f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.value, c.expected, 2.0e-4f) << c.what;
}

TEST (VxOdDist, VectorGroupsMatchTheScalarCurves)
{
    for (float d : { 0.0f, 0.3f, 0.7f, 1.0f })
    {
        // Level 0.5 is unity, so the processed values can be compared with the bare curves.
        DriveHarness h ({ 0, d, 0.5f, 1.0f });

        auto od = inputs();
        h.fx.processOd (od.data(), 0, (int) od.size());
        auto sat = inputs();
        h.fx.processSat (sat.data(), 1, (int) sat.size());
        auto dist = inputs();
        auto dry = inputs();
        // Reversing the dry copy makes each dry sample differ from its wet one, so a dry path that
        // reads the wrong sample would show.
        std::reverse (dry.begin(), dry.end());
        h.fx.processDist (dist.data(), dry.data(), 0, (int) dist.size());

        const auto in = inputs();
        for (size_t i = 0; i < in.size(); ++i)
        {
            EXPECT_NEAR (od[i], VxOdDist::overdrive (in[i], d), 2.0e-6f) << "od d " << d << " x " << in[i];
            EXPECT_NEAR (sat[i], VxOdDist::saturation (in[i], d), 2.0e-6f) << "sat d " << d << " x " << in[i];
            EXPECT_NEAR (dist[i], VxOdDist::distortion (in[i], dry[i], d), 2.0e-6f) << "dist d " << d << " x " << in[i];
        }
    }
}

TEST (VxOdDist, LevelMapping)
{
    struct Case { float level; float gain; };
    // Level maps to ±12 dB around unity: 10^(-12/20) ≈ 0.2511886 and 10^(12/20) ≈ 3.981072.
    for (const auto& c : { Case { 0.5f, 1.0f }, Case { 0.0f, 0.2511886f }, Case { 1.0f, 3.981072f } })
    {
        DriveHarness h ({ 0, 0.0f, c.level, 1.0f });
        EXPECT_NEAR (h.fx.getLevelTarget(), c.gain, 1.0e-5f) << c.level;
    }
}

TEST (VxOdDist, DriveGlidesOverGroupsOfFourSamples)
{
    // 352 steps at 44.1 kHz, one per group of four: 1408 samples from drive 0 to 1.
    DriveHarness h ({ 0, 0.0f, 0.5f, 1.0f }, 44100.0, 2048);
    // A change after prepare glides instead of jumping.
    h.fx.updateParams ({ 0, 1.0f, 0.5f, 1.0f });

    std::vector<float> x (2048, 0.413f);
    h.fx.processOd (x.data(), 0, (int) x.size());
    // The first group already uses the first step, drive 1/352.
    EXPECT_NEAR (x[0], VxOdDist::overdrive (0.413f, 1.0f / 352.0f), 1.0e-5f);
    EXPECT_LT (x[700], 0.99f);
    EXPECT_GT (x[700], 0.5f);
    // Sample 1404 starts group 351, the 352nd, so the drive has arrived there and stays there to
    // the end.
    EXPECT_NEAR (x[1404], VxOdDist::overdrive (0.413f, 1.0f), 1.0e-5f);
    EXPECT_NEAR (x[2047], VxOdDist::overdrive (0.413f, 1.0f), 1.0e-5f);
}

TEST (VxOdDist, DistortionIsBoundedAndSilentOnSilence)
{
    // 0.5 * 1.4 through a one-pole low-pass and 1.5: never beyond 0.525 at unity level.
    for (float d : { 0.0f, 1.0f })
    {
        DriveHarness h ({ 1, d, 0.5f, 1.0f });
        auto b = effecttest::makeSignal (Signal::noise, 512 * 10, 48000.0);
        b.applyGain (3.0f);
        // The lambda runs between blocks and resends the same settings, so every block sees an
        // unchanged target.
        effecttest::runBlocks (h.fx, b, 512, [&] { h.fx.updateParams ({ 1, d, 0.5f, 1.0f }); });
        EXPECT_LE (effecttest::peak (b), 0.525f + 1.0e-5f);
        EXPECT_GT (effecttest::peak (b), 0.1f);
    }
}

TEST (VxOdDist, SaturationNeverExceedsItsCeiling)
{
    DriveHarness h ({ 2, 0.6f, 0.5f, 1.0f });
    auto b = effecttest::makeSignal (Signal::noise, 512 * 10, 48000.0);
    // Noise scaled by 5 drives the saturation well past its knee, so the peak must sit exactly at
    // the ceiling.
    b.applyGain (5.0f);
    effecttest::runBlocks (h.fx, b, 512, [&] { h.fx.updateParams ({ 2, 0.6f, 0.5f, 1.0f }); });
    EXPECT_NEAR (effecttest::peak (b), 0.5f * (0.4f + 1.0f), 1.0e-5f);
}

TEST (VxOdDist, BypassAndUnknownModes)
{
    // Mode 7 is not one of the three curves, so the audio passes through only the unity level
    // gain.
    DriveHarness h ({ 7, 0.5f, 0.5f, 1.0f });
    auto b = effecttest::makeSignal (Signal::noise, 512, 48000.0);
    const auto in = b;
    effecttest::runBlocks (h.fx, b, 512);
    for (int i = 0; i < 512; ++i)
        ASSERT_FLOAT_EQ (b.getSample (0, i), in.getSample (0, i)); // unshaped at unity level

    // Drive and level at their maximums would change every sample if the bypass flag were ignored.
    DriveHarness k ({ 0, 1.0f, 1.0f, 1.0f });
    juce::dsp::AudioBlock<float> block (b);
    juce::dsp::ProcessContextReplacing<float> ctx (block);
    ctx.isBypassed = true;
    k.fx.process (ctx);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (b.getSample (1, i), in.getSample (1, i));
}

class DriveSignals : public ::testing::TestWithParam<std::tuple<double, Signal>> {};

TEST_P (DriveSignals, OutputStaysFiniteInEveryMode)
{
    // Each rate from effecttest::sampleRates is combined with each test signal.
    const auto [rate, kind] = GetParam();
    for (int mode = 0; mode <= 2; ++mode)
    {
        DriveHarness h ({ mode, 0.9f, 1.0f, 0.7f }, rate);
        auto b = effecttest::makeSignal (kind, 512 * 10, rate);
        // The drive moves from 0.9 to 0.2 between blocks, so the glide runs through the test.
        effecttest::runBlocks (h.fx, b, 512, [&] { h.fx.updateParams ({ mode, 0.2f, 1.0f, 0.7f }); });
        EXPECT_TRUE (effecttest::allFinite (b)) << "mode " << mode;
        EXPECT_LT (effecttest::peak (b), 5.0f) << "mode " << mode;
        if (kind == Signal::silence)
        {
            EXPECT_EQ (effecttest::peak (b), 0.0f) << "mode " << mode;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, DriveSignals,
                          ::testing::Combine (::testing::ValuesIn (effecttest::sampleRates),
                                              ::testing::Values (Signal::silence, Signal::noise, Signal::sine, Signal::denormal)));
