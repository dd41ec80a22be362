/*
 * Tests the lo-fi effect and its parts: the sample-rate reducer VxSrr, the bit crusher
 * VxBitCrusher with its delta-sigma quantisers, and LofiFx, which joins them with high- and
 * low-pass filters and a dry/wet mixer. LofiHarness prepares a LofiFx with its own dry store.
 * settle repeats one update before checks, and crush runs a crusher over a whole buffer as one
 * block. The checks compare the rate, bit and gain curves with fixed numbers, and confirm that
 * quantised output lands on the expected grid. They also require the SSE4.1 and SSE2 quantisers to
 * agree bit for bit, and the whole effect to stay finite and bounded across rates, signals and
 * modes.
 */
#include <gtest/gtest.h>

#include "dsp/LofiFx.h"
#include "dsp/VxDeltaSigma.h"
#include "dsp/EffectTestSupport.h"

using effecttest::DryStore;
using effecttest::Signal;

namespace
{
    struct LofiHarness
    {
        // The dry store is sized to the prepared block length, so it holds one full host block per
        // channel.
        explicit LofiHarness (double rate = 48000.0, int block = 512) : store ((size_t) block)
        {
            fx.prepare (effecttest::spec (rate, (juce::uint32) block));
            fx.setDryBlock (store.block);
        }

        void settle (const LofiFx::Params& p)
        {
            // The same update is repeated a hundred times with no processing between, so checks
            // see the state after many updates rather than after the first.
            for (int i = 0; i < 100; ++i)
                fx.updateParams (p);
        }

        DryStore store;
        LofiFx fx;
    };

    /** Runs a one-block crusher over a signal with the given mode and bits, quality 1. */
    juce::AudioBuffer<float> crush (int mode, float bits, juce::AudioBuffer<float> b)
    {
        VxBitCrusher c;
        c.setQuantizeMode (mode);
        c.setBitFactor (bits);
        // Preparing for the whole buffer length lets runBlocks handle it as one block; the rate is
        // fixed at 44.1 kHz whatever the input.
        c.prepare (effecttest::spec (44100.0, (juce::uint32) b.getNumSamples(), (juce::uint32) b.getNumChannels()));
        c.setQualityFactor (1.0f);
        effecttest::runBlocks (c, b, b.getNumSamples());
        return b;
    }

    // True when v is a whole multiple of step, within 1e-5 of a step.
    bool isMultipleOf (float v, float step) { return std::abs (v / step - std::round (v / step)) < 1.0e-5f; }
}

TEST (VxSrr, RateCurve)
{
    struct Case { float factor; int rate; };
    // Factors 0 and 0.00001 both give the 100 Hz floor; the top of the curve is 44054 rather than
    // 44100.
    for (const auto& c : { Case { 0.0f, 100 }, Case { 0.00001f, 100 }, Case { 0.25f, 2681 }, Case { 0.5f, 8140 }, Case { 1.0f, 44054 } })
        EXPECT_EQ (VxSrr::rateForFactor (c.factor), c.rate) << c.factor;
}

TEST (VxSrr, HoldsEachSampleFor44100OverRateSamples)
{
    // 100 Hz against the 44.1 kHz reference: a new sample every 441 samples at any host rate.
    for (double rate : { 44100.0, 96000.0 })
    {
        VxSrr srr;
        srr.prepare (effecttest::spec (rate, 4096, 1));
        srr.setSrFactor (0.00001f);
        srr.reset(); // take the new rate at once
        EXPECT_EQ (srr.getCurrentRate(), 100);

        juce::AudioBuffer<float> b (1, 4096);
        for (int i = 0; i < 4096; ++i)
            b.setSample (0, i, (float) i);
        // The input is a ramp, so a sample equal to its own index marks where the reducer took a
        // new value; held samples keep an earlier index.
        effecttest::runBlocks (srr, b, 512);

        std::vector<int> takes;
        for (int i = 0; i < 4096; ++i)
            if (b.getSample (0, i) == (float) i)
                takes.push_back (i);
        ASSERT_GE (takes.size(), 5u);
        EXPECT_EQ (takes[0], 0);
        // Gaps are checked from the second interval on; the first gap, takes[1] - takes[0], is not
        // tested.
        for (size_t k = 2; k < takes.size(); ++k)
            EXPECT_EQ (takes[k] - takes[k - 1], 441) << rate;
    }
}

TEST (VxSrr, NewRateGlidesOverFiftyMilliseconds)
{
    VxSrr srr;
    srr.prepare (effecttest::spec (48000.0, 2400, 1));
    // There is no reset here, so the new rate glides. 1200 samples at 48 kHz is 25 ms, midway
    // through the 50 ms glide; after 2400 samples it has reached 44054.
    srr.setSrFactor (1.0f);
    juce::AudioBuffer<float> b (1, 1200);
    b.clear();
    effecttest::runBlocks (srr, b, 1200);
    EXPECT_GT (srr.getCurrentRate(), 2);
    EXPECT_LT (srr.getCurrentRate(), 44054);
    effecttest::runBlocks (srr, b, 1200);
    EXPECT_EQ (srr.getCurrentRate(), 44054);
}

TEST (VxBitCrusher, BitCurvesAndQualityGains)
{
    VxBitCrusher c;
    // The steps match 1 / (2 * levels): 1 level gives 0.5 and 32768 levels give 1/65536.
    EXPECT_FLOAT_EQ (c.levelsFor (0.0f), 1.0f);
    EXPECT_FLOAT_EQ (c.stepFor (0.0f), 0.5f);
    EXPECT_FLOAT_EQ (c.levelsFor (0.5f), 128.0f);
    EXPECT_FLOAT_EQ (c.levelsFor (1.0f), 32768.0f);
    EXPECT_FLOAT_EQ (c.stepFor (1.0f), 1.0f / 65536.0f);

    struct Case { float q; int mode; float gain; };
    // Quality 1 gives unity in modes 0 and 2. Quality 0 gives 0.33 in modes 0 and 1 and 0.85 in
    // mode 2. Quality 0.5 in mode 0 lies between, at 0.5669.
    for (const auto& k : { Case { 1.0f, 0, 1.0f }, Case { 1.0f, 2, 1.0f }, Case { 0.0f, 0, 0.33f },
                           Case { 0.0f, 1, 0.33f }, Case { 0.0f, 2, 0.85f }, Case { 0.5f, 0, 0.5668772f } })
        EXPECT_NEAR (VxBitCrusher::qualityGain (k.q, k.mode), k.gain, 1.0e-5f) << k.q << " mode " << k.mode;

    c.setQuantizeMode (2);
    c.setQualityFactor (0.0f);
    EXPECT_NEAR (c.getPreGainTarget(), 0.85f, 1.0e-5f);
    // The post gain is the reciprocal of the pre gain, so apart from quantisation the crusher's
    // level change cancels.
    EXPECT_NEAR (c.getPostGainTarget(), 1.0f / 0.85f, 1.0e-5f);
}

TEST (VxBitCrusher, OneBitQuantisesToWholeNumbersOrHalves)
{
    // An amplitude of 2.3 lets the quantised output pass 1, which the peak check below requires.
    auto sine = effecttest::makeSine (440.0, 44100.0, 2048, 2.3f);

    for (int mode : { 0, 1 })
    {
        const auto out = crush (mode, 0.0f, sine);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_TRUE (isMultipleOf (out.getSample (ch, i), 1.0f)) << "mode " << mode << " " << out.getSample (ch, i);
        EXPECT_GT (effecttest::peak (out), 1.0f);
    }

    // At one bit, mode 2 lands on multiples of 0.5 instead of whole numbers; only channel 0 is
    // checked.
    const auto halves = crush (2, 0.0f, sine);
    for (int i = 0; i < halves.getNumSamples(); ++i)
        ASSERT_TRUE (isMultipleOf (halves.getSample (0, i), 0.5f)) << halves.getSample (0, i);

    // 16 bits with rounding: within one step of the input.
    const auto fine = crush (2, 1.0f, sine);
    for (int i = 0; i < fine.getNumSamples(); ++i)
        ASSERT_NEAR (fine.getSample (0, i), sine.getSample (0, i), 1.0f / 65536.0f);
}

TEST (VxBitCrusher, GatedLowLevelSettlesToSilence)
{
    VxBitCrusher c;
    c.setQuantizeMode (0);
    c.setBitFactor (0.2f);
    c.prepare (effecttest::spec (44100.0, 256));
    c.setQualityFactor (1.0f);

    // A quiet sine runs for 400 blocks. The last block must be exactly zero and both channels'
    // first integrators exactly 0, so no residue is left circulating.
    auto quiet = effecttest::makeSine (300.0, 44100.0, 256 * 400, 0.004f);
    effecttest::runBlocks (c, quiet, 256);
    EXPECT_EQ (effecttest::peak (quiet, quiet.getNumSamples() - 256), 0.0f);
    EXPECT_EQ (c.getIntegrator1 (0), 0.0f);
    EXPECT_EQ (c.getIntegrator1 (1), 0.0f);
}

TEST (VxBitCrusher, FloorInstructionVariantsAgree)
{
    // The SSE4.1 quantisers (chosen at run time) give exactly what the SSE2 ones give.
    if (! vx::deltasigma::hasSse41())
        GTEST_SKIP() << "no SSE4.1 on this processor";

    namespace ds = vx::deltasigma;
    // 999 is odd, so any processing in groups of 2 or 4 leaves a remainder that is compared too.
    auto input = effecttest::makeSignal (Signal::noise, 999, 44100.0);
    // The gain of 1.7 pushes the noise past ±1.
    input.applyGain (1.7f);
    std::vector<float> dither (999);
    juce::Random rng (3);
    for (auto& d : dither)
        d = (rng.nextFloat() - 0.5f) * 3.0e-5f;

    for (float levels : { 1.0f, 12.5f, 128.0f, 32768.0f })
    {
        auto a = input, b = input;
        // Both paths start from identical nonzero state, so the comparison covers state carried
        // into each routine and not just a zero start.
        float ia[2] = { 0.1f, -0.2f }, qa[2] = { 0.0f, 0.5f }, ja[2] = { 0.3f, 0.0f };
        float ib[2] = { 0.1f, -0.2f }, qb[2] = { 0.0f, 0.5f }, jb[2] = { 0.3f, 0.0f };
        float* pa[2] = { a.getWritePointer (0), a.getWritePointer (1) };
        float* pb[2] = { b.getWritePointer (0), b.getWritePointer (1) };

        // Each stage works on the previous stage's output in the same order on both paths, so a
        // difference at any stage reaches the final comparison.
        ds::firstOrder<ds::FloorSse2> (pa, 2, dither.data(), 999, levels, 1.0f / levels, ia, qa);
        ds::firstOrderSse41 (pb, 2, dither.data(), 999, levels, 1.0f / levels, ib, qb);
        ds::secondOrder<ds::FloorSse2> (pa, 2, 999, levels, 1.0f / levels, ja, ia, qa);
        ds::secondOrderSse41 (pb, 2, 999, levels, 1.0f / levels, jb, ib, qb);
        // roundWithDither runs on channel 0 only.
        ds::roundWithDither<ds::FloorSse2> (pa[0], dither.data(), 999, 1.0f / levels);
        ds::roundWithDitherSse41 (pb[0], dither.data(), 999, 1.0f / levels);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 999; ++i)
                ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << levels << " " << ch << " " << i;
        // Besides the samples, selected state entries must match exactly after the run.
        EXPECT_EQ (ia[0], ib[0]);
        EXPECT_EQ (ja[1], jb[1]);
        EXPECT_EQ (qa[1], qb[1]);
    }
}

//==============================================================================
TEST (LofiFx, ToneFiltersFollowTheirValuesFromTheStart)
{
    // After prepare the high-pass sits at its construction value 0.1 (about 31 Hz), not at
    // the filter's default cutoff, and the low-pass at 0.99 of its range.
    LofiHarness h (48000.0);
    EXPECT_TRUE (h.fx.isHighPassOn());
    // The high-pass at 0.1 gives 20 * 75^0.1, about 30.8 Hz, and the low-pass at 0.99 gives 100 *
    // 200^0.99, about 18.97 kHz.
    EXPECT_NEAR (h.fx.getHighPassCutoff(), 20.0f * std::pow (75.0f, 0.1f), 0.01f);
    EXPECT_NEAR (h.fx.getLowPassCutoff(), 100.0f * std::pow (200.0f, 0.99f), 0.5f);

    struct Case { float high; float low; bool highOn; bool lowOn; float highHz; float lowHz; };
    // A high setting of 0 turns the high-pass off, and a low setting of 1 turns the low-pass off.
    // At 0.5 the cutoffs are geometric midpoints: sqrt(20 * 1500) = 173.2 Hz and sqrt(100 * 20000)
    // = 1414.2 Hz.
    for (const auto& c : { Case { 0.0f, 1.0f, false, false, 0.0f, 0.0f },
                           Case { 1.0f, 0.0f, true, true, 1500.0f, 100.0f },
                           Case { 0.5f, 0.5f, true, true, 173.205f, 1414.21f } })
    {
        LofiHarness k (48000.0);
        k.settle ({ 0, 1.0f, 1.0f, 1.0f, 1.0f, c.high, c.low });
        EXPECT_EQ (k.fx.isHighPassOn(), c.highOn);
        EXPECT_EQ (k.fx.isLowPassOn(), c.lowOn);
        if (c.highOn)
        {
            EXPECT_NEAR (k.fx.getHighPassCutoff(), c.highHz, c.highHz * 1.0e-4f);
        }
        if (c.lowOn)
        {
            EXPECT_NEAR (k.fx.getLowPassCutoff(), c.lowHz, c.lowHz * 1.0e-4f);
        }
    }
}

TEST (LofiFx, ParameterHandOver)
{
    LofiHarness h;
    h.fx.updateParams ({ 2, 0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f });
    // The rate factor 0.5 gives 8140 Hz as on the rate curve, and mode 2 with quality 0 gives the
    // 0.85 pre gain from qualityGain.
    EXPECT_EQ (h.fx.getReducer().getTargetRate(), 8140);
    EXPECT_EQ (h.fx.getCrusher().getQuantizeMode(), 2);
    EXPECT_NEAR (h.fx.getCrusher().getPreGainTarget(), 0.85f, 1.0e-4f);
    // The wet proportion 0.3536 equals 0.5^1.5. The two gains form an equal-power pair: 0.80399² +
    // 0.59460² ≈ 1, with the wet gain squared equal to the proportion.
    EXPECT_NEAR (h.fx.getMixer().getWetMixProportion(), 0.3535534f, 1.0e-6f);
    EXPECT_NEAR (h.fx.getMixer().getDryGainTarget(), 0.80399f, 1.0e-4f);
    EXPECT_NEAR (h.fx.getMixer().getWetGainTarget(), 0.59460f, 1.0e-4f);

    h.fx.updateParams ({ 0, -2.0f, 3.0f, -1.0f, 7.0f, 0.0f, 1.0f }); // clamped
    // The negative rate factor gives the 100 Hz floor, and the pre gain of 0.33 is the quality-0
    // value for mode 0. The mix of 7 gives a wet proportion of exactly 1.
    EXPECT_EQ (h.fx.getReducer().getTargetRate(), 100);
    EXPECT_NEAR (h.fx.getCrusher().getPreGainTarget(), 0.33f, 1.0e-4f);
    EXPECT_FLOAT_EQ (h.fx.getMixer().getWetMixProportion(), 1.0f);
}

TEST (LofiFx, DryMixReturnsTheInput)
{
    LofiHarness h;
    // A mix of 0 must leave pure dry signal; ASSERT_EQ means even a rounding change in the dry
    // path fails. Only channel 1 is checked.
    const LofiFx::Params p { 1, 0.1f, 0.0f, 0.2f, 0.0f, 0.5f, 0.2f };
    h.settle (p);
    auto b = effecttest::makeSignal (Signal::noise, 512 * 10, 48000.0);
    const auto in = b;
    effecttest::runBlocks (h.fx, b, 512, [&] { h.fx.updateParams (p); });
    for (int i = 2400; i < b.getNumSamples(); ++i) // after the mixer's 50 ms glide
        ASSERT_EQ (b.getSample (1, i), in.getSample (1, i)) << i;
}

TEST (LofiFx, FullWetCrushesTheSignal)
{
    LofiHarness h;
    const LofiFx::Params p { 2, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f }; // 1 bit, filters off
    h.settle (p);
    auto b = effecttest::makeSine (440.0, 48000.0, 512 * 20, 0.9f);
    effecttest::runBlocks (h.fx, b, 512, [&] { h.fx.updateParams (p); });
    // From block 10 on, after the glides, every sample of channel 0 must lie on the half-unit grid
    // of one-bit mode 2.
    for (int i = 512 * 10; i < b.getNumSamples(); ++i)
        ASSERT_TRUE (isMultipleOf (b.getSample (0, i), 0.5f)) << b.getSample (0, i);
}

// Each parameter is a (rate, signal) pair.
class LofiSignals : public ::testing::TestWithParam<std::tuple<double, Signal>> {};

TEST_P (LofiSignals, OutputStaysFiniteInEveryMode)
{
    const auto [rate, kind] = GetParam();
    // Each mode gets a fresh harness, so one mode's state cannot carry into the next.
    for (int mode = 0; mode <= 3; ++mode)
    {
        LofiHarness h (rate);
        auto b = effecttest::makeSignal (kind, 512 * 10, rate);
        effecttest::runBlocks (h.fx, b, 512, [&] { h.fx.updateParams ({ mode, 0.3f, 0.2f, 0.0f, 0.8f, 0.3f, 0.7f }); });
        EXPECT_TRUE (effecttest::allFinite (b)) << "mode " << mode;
        // 8 is a loose bound on the output; silent input must stay exactly zero, so no stage may
        // add output of its own.
        EXPECT_LT (effecttest::peak (b), 8.0f) << "mode " << mode;
        if (kind == Signal::silence)
        {
            EXPECT_EQ (effecttest::peak (b), 0.0f) << "mode " << mode;
        }
    }
}

// Five rates times four signals give 20 instances, and each one runs all four modes.
INSTANTIATE_TEST_SUITE_P (Rates, LofiSignals,
                          ::testing::Combine (::testing::ValuesIn (effecttest::sampleRates),
                                              ::testing::Values (Signal::silence, Signal::noise, Signal::sine, Signal::denormal)));
