/*
 * Checks the compressor core and its two effect wrappers against models of the same maths written
 * out in the test. The helpers rebuild the gain curve from a fourth-order Padé form of exp.
 * referenceCompress replays one block sample by sample, so a processed block can be compared bit
 * for bit, with the envelope and gain state carried from block to block. SettledCore and FxHarness
 * prepare an object, then push the same settings before every block, so parameter ramps have
 * reached their targets before the measured samples come out. Later tests cover makeup, dry mix,
 * metering while another thread holds the meter lock, and finite output across rates and signals.
 */
#include <gtest/gtest.h>

#include "dsp/VxCompressor.h"
#include "dsp/VxShaperSimd.h"
#include "dsp/EffectTestSupport.h"

#include <chrono>
#include <random>
#include <vector>
#include <future>
#include <thread>

using effecttest::DryStore;
using effecttest::Signal;

namespace
{
    // Padé approximant of exp, four over four. padeExp (0) is exactly 1, and accuracy falls off as
    // |y| grows: at y = ln 20 it returns about 19.98 instead of 20.
    constexpr double padeExp (double y)
    {
        return (1680 + 840 * y + 180 * y * y + 20 * y * y * y + y * y * y * y)
             / (1680 - 840 * y + 180 * y * y - 20 * y * y * y + y * y * y * y);
    }

    // (20^x - 1) / 19 through the Padé exp. It is 0 at x = 0 and 0.99896 at x = 1 because of the
    // shortfall at 20. The tests treat it as the exact curve the core must follow to within 2e-4.
    double exactCurve (double x) { return (padeExp (x * std::log (20.0)) - 1.0) / 19.0; }

    // Two-channel buffer of n samples holding one constant value per channel, for tests that need
    // a detector level that holds still.
    juce::AudioBuffer<float> constantStereo (float left, float right, int n)
    {
        juce::AudioBuffer<float> b (2, n);
        for (int i = 0; i < n; ++i)
        {
            b.setSample (0, i, left);
            b.setSample (1, i, right);
        }
        return b;
    }

    /** A prepared core fed the same settings every block until its ramps have settled. */
    struct SettledCore
    {
        SettledCore (double rate, float t, float r, float a, float rel)
            : threshold (t), ratio (r), attack (a), release (rel)
        {
            // The 512-sample maximum block matches the block size that run hands to runBlocks.
            core.prepare (effecttest::spec (rate, 512));
        }

        void run (juce::AudioBuffer<float>& buffer)
        {
            // setParams runs before every block, not once, so ramps that step once per block keep
            // moving toward the same settings until they settle.
            effecttest::runBlocks (core, buffer, 512, [this] { core.setParams (threshold, ratio, attack, release); });
        }

        VxCompressor core;
        float threshold, ratio, attack, release;
    };
}

TEST (VxCompressor, CurvePointsMatchThePadeForm)
{
    VxCompressor c;
    // Sample points at 0, a quarter, a half and 1. The last is 0.99896, not 1, because of the Padé
    // exp.
    const std::pair<float, double> points[] = { { 0.0f, 0.0 }, { 0.25f, 0.058671 }, { 0.5f, 0.182744 }, { 1.0f, 0.998960 } };
    for (const auto& [x, expected] : points)
        EXPECT_NEAR (c.curve (x), expected, 1.0e-4) << x;

    // Every hundredth of the range is compared against the double-precision model.
    for (float x = 0.0f; x <= 1.0f; x += 0.01f)
        ASSERT_NEAR (c.curve (x), exactCurve (x), 2.0e-4) << x;

    // Inputs outside 0..1 are expected to clamp, so -1 reads like 0 and 2 reads like 1.
    EXPECT_EQ (c.curve (-1.0f), c.curve (0.0f));
    EXPECT_EQ (c.curve (2.0f), c.curve (1.0f));
}

TEST (VxCompressor, ThresholdAndRatioMappings)
{
    struct Case { float t; double db; };
    // Threshold control to dB: about -60 at the bottom, -19.37 at 0.5, roughly 0 dB at 0.8728 and
    // +6 dB at the top. The top threshold therefore sits above full scale.
    for (const auto& c : { Case { 0.00001f, -59.9791 }, Case { 0.5f, -19.3722 }, Case { 0.8728f, 0.00456 }, Case { 0.999999f, 6.0 } })
        EXPECT_NEAR (juce::Decibels::gainToDecibels ((double) VxCompressor::thresholdToGain (c.t)), c.db, 1.0e-3) << c.t;

    // Through setParams: the first call after prepare recomputes T and R at once (force update).
    struct RatioCase { float r; double expected; };
    for (const auto& c : { RatioCase { 0.00001f, 1.0000142 }, RatioCase { 0.552f, 3.00177 }, RatioCase { 0.999999f, 9.99061 } })
    {
        VxCompressor core;
        core.setParams (0.5f, c.r, 0.0f, 0.0f); // before prepare: no steps, values taken at once
        EXPECT_NEAR (core.getRatio(), c.expected, 2.0e-3) << c.r;
        // A pending ramp would leave the last ratio behind getRatio; the test expects them equal
        // after the first call.
        EXPECT_NEAR (core.getLastRatio(), core.getRatio(), 0.0f);
        // The gain law uses exponent 1/R - 1 and scale T^(1 - 1/R), so gain = (env / T)^(1/R - 1).
        // For R = 3.00177 the exponent is about -0.667.
        EXPECT_NEAR (core.getGainExponent(), 1.0 / core.getRatio() - 1.0, 1.0e-6);
        EXPECT_NEAR (core.getGainScale(), std::pow (0.107495, 1.0 - 1.0 / core.getRatio()), 1.0e-4);
        // 0.107495 is the linear gain of -19.3722 dB, the mapping of the threshold control 0.5
        // passed to setParams.
        EXPECT_NEAR (core.getLastThresholdGain(), 0.107495f, 1.0e-5f);
    }
}

TEST (VxCompressor, TimeCoefficientsAndRateFloor)
{
    // Attack 0 = 1 ms: 8 samples at the 8 kHz floor, whatever lower rate is asked for.
    for (double rate : { 8000.0, 4000.0 })
    {
        VxCompressor core;
        core.prepare (effecttest::spec (rate, 64));
        // A 4 kHz request is raised to the 8 kHz floor, so the 1 ms base still spans 8 samples.
        EXPECT_EQ (core.getSampleRate(), 8000.0f);
        EXPECT_EQ (core.getRampSteps(), 8);
        // The attack coefficient is padeExp of -1.00239348 divided by the attack length in
        // samples, here 8.
        EXPECT_NEAR (core.getAttackCoef(), padeExp (-1.00239348 / 8.0), 1.0e-6);
    }

    VxCompressor core;
    core.prepare (effecttest::spec (48000.0, 64));
    // 48 samples is 1 ms at 48 kHz.
    EXPECT_EQ (core.getRampSteps(), 48);
    // Release 0 = 8.5 ms = 408 samples; the envelope uses a quarter of that time.
    EXPECT_NEAR (core.getReleaseCoef(), 0.9975462, 1.0e-6);
    EXPECT_NEAR (core.getEnvReleaseCoef(), 0.9902207, 1.0e-6);

    // Attack control 0.15 stretches the 48-sample base by 1 + 499 · curve (0.15). curve (0.15) ≈
    // 0.0299, so the attack is about 15.9 × 48 ≈ 763 samples.
    core.calcAtkCoef (0.15f);
    EXPECT_NEAR (core.getAttackCoef(), padeExp (-1.00239348 / (48.0 * (1.0 + 499.0 * exactCurve (0.15)))), 2.0e-6);
}

namespace
{
    /** The core's block, one sample at a time through envelope, curve and ballistics, with
        the same rounding: the power in groups of four up to the block's last whole group. */
    void referenceCompress (const VxCompressor& core, float& env, float& state, juce::AudioBuffer<float>& io)
    {
        const auto n = io.getNumSamples();
        std::vector<float> gain ((size_t) n);
        // The coefficients are read after the caller's setParams, so the model uses the values the
        // core holds for this block.
        const auto t = core.getThresholdGain(), exponent = core.getGainExponent(), scale = core.getGainScale();
        const auto envRel = core.getEnvReleaseCoef(), atk = core.getAttackCoef(), rel = core.getReleaseCoef();
        for (int i = 0; i < n; ++i)
        {
            // The detector takes the larger magnitude of the two channels, so a negative peak
            // counts the same as a positive one.
            const auto x = std::max (std::abs (io.getSample (0, i)), std::abs (io.getSample (1, i)));
            // Instant attack, one-pole release: the envelope jumps straight up to a louder input
            // and otherwise decays by envRel per sample, never dropping below the current input.
            const auto decayed = env * envRel + x * (1.0f - envRel);
            env = decayed > x ? decayed : x;
            gain[(size_t) i] = env;
        }
        // Only whole groups of four take the vector power. For n = 31, samples 0..27 use it and
        // 28..30 use std::pow; for n = 1 or 3 only the tail runs.
        const auto grouped = n & ~3;
        for (int i = 0; i < grouped; i += 4)
        {
            // anyAbove is a whole-group test. Any lane above t also sets it, so the values chosen
            // equal a per-lane test, and a group with no lane above t gets unity gain throughout.
            bool anyAbove = false;
            for (int l = 0; l < 4; ++l)
                anyAbove = anyAbove || gain[(size_t) (i + l)] > t;
            alignas (16) float p[4];
            // The power is computed on all four lanes, including lanes below threshold whose
            // result is then replaced by 1.
            _mm_store_ps (p, vx::shaper::pow (_mm_loadu_ps (gain.data() + i), _mm_set1_ps (exponent)));
            for (int l = 0; l < 4; ++l)
            {
                auto& v = gain[(size_t) (i + l)];
                // Above threshold the gain is env^(1/R - 1) · T^(1 - 1/R); at or below it there is
                // no reduction.
                v = anyAbove && v > t ? p[l] * scale : 1.0f;
            }
        }
        for (int i = grouped; i < n; ++i)
            gain[(size_t) i] = gain[(size_t) i] > t ? std::pow (gain[(size_t) i], exponent) * scale : 1.0f;
        for (int i = 0; i < n; ++i)
        {
            const auto target = gain[(size_t) i];
            // A target below the current gain means more reduction and moves with the attack
            // coefficient; any other target moves with release. The one state scales both
            // channels.
            state = state > target ? state * atk + target * (1.0f - atk) : state * rel + target * (1.0f - rel);
            for (int ch = 0; ch < 2; ++ch)
                io.setSample (ch, i, io.getSample (ch, i) * state);
        }
        // After the block, an envelope within ±snapLevel is set to exactly 0, so silence ends the
        // decay instead of leaving tiny values. Because the test is negated, a NaN envelope is
        // also set to 0.
        if (! (env < -VxCompressor::snapLevel || env > VxCompressor::snapLevel))
            env = 0.0f;
    }
}

TEST (VxCompressor, PipelinedBlockMatchesTheSampleBySampleFormBitForBit)
{
    // A fixed seed keeps the noise, and so any failing block, reproducible.
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    VxCompressor core;
    core.prepare (effecttest::spec (48000.0, 512));
    // Fifteen lengths six times each give 90 blocks. block keeps counting across lengths, so the
    // settings and level keep cycling.
    int block = 0;
    // Odd, short and full lengths; settings that move every few blocks, so ramps run; loud,
    // quiet and silent passages, so the envelope attacks, releases and snaps.
    for (int length : { 1, 3, 31, 32, 33, 64, 65, 100, 511, 512, 7, 96, 2, 512, 129 })
        for (int repeat = 0; repeat < 6; ++repeat, ++block)
        {
            // phase steps through sevenths, so the settings change each block and repeat every
            // seven blocks.
            const auto phase = (float) (block % 7) / 7.0f;
            core.setParams (0.2f + 0.6f * phase, phase, 0.1f + 0.3f * phase, 0.9f - 0.5f * phase);
            // Every fifth block is silent. Of the rest, every third runs at 1.5, above full scale,
            // and the others at 0.3. The right channel is 0.6 times the left.
            const auto level = block % 5 == 4 ? 0.0f : (block % 3 == 0 ? 1.5f : 0.3f);
            juce::AudioBuffer<float> io (2, length);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < length; ++i)
                    io.setSample (ch, i, level * noise (rng) * (ch == 0 ? 1.0f : 0.6f));
            juce::AudioBuffer<float> expected (io);
            // The core's envelope and gain state are copied before processing so the model starts
            // where the core does. Afterwards both must agree exactly.
            auto env = core.getEnvelope(), state = core.getGainState();
            referenceCompress (core, env, state, expected);

            juce::dsp::AudioBlock<float> blk (io);
            core.process (juce::dsp::ProcessContextReplacing<float> (blk));
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ (io.getSample (ch, i), expected.getSample (ch, i))
                        << "block " << block << " length " << length << " ch " << ch << " i " << i;
            // Carried state is checked as well, since a drift here would only show in later
            // blocks.
            ASSERT_EQ (core.getEnvelope(), env) << "block " << block;
            ASSERT_EQ (core.getGainState(), state) << "block " << block;
        }
}

TEST (VxCompressor, VectorGainCurveMatchesThePowerFunction)
{
    // The gain computer's four-lane power against std::pow over detector levels from the
    // lowest threshold to far above full scale and every exponent a ratio can give.
    double worst = 0.0;
    // Exponent 0 is ratio 1. -0.8999 is near 1/R - 1 for the top ratio of about 9.99.
    for (float exponent : { -0.8999f, -0.75f, -0.5f, -0.2f, -0.0001f, 0.0f })
        for (float x = 0.001f; x < 40.0f; x *= 1.013f)
        {
            alignas (16) float out[4];
            _mm_store_ps (out, vx::shaper::pow (_mm_set1_ps (x), _mm_set1_ps (exponent)));
            const auto expected = std::pow ((double) x, (double) exponent);
            // All four lanes carry the same input, so lane 0 is enough. The error is taken
            // relative to the expected value.
            worst = std::max (worst, std::abs (out[0] - expected) / expected);
        }
    EXPECT_LT (worst, 1.0e-6);
}

TEST (VxCompressor, StaticCurveAboveThreshold)
{
    // Settled on a constant 0.5: output = T (in / T)^(1/R).
    SettledCore s (48000.0, 0.5f, 0.552f, 0.0f, 0.5f);
    auto buffer = constantStereo (0.5f, 0.5f, 512 * 300);
    s.run (buffer);

    const auto t = 0.107495, r = 3.00177;
    // 0.5 / T ≈ 4.65; to the power 1/3.00177 that is ≈ 1.669, and times T the output is about
    // 0.179.
    const auto expected = t * std::pow (0.5 / t, 1.0 / r);
    EXPECT_NEAR (buffer.getSample (0, buffer.getNumSamples() - 1), expected, expected * 0.01);
    EXPECT_NEAR (buffer.getSample (1, buffer.getNumSamples() - 1), expected, expected * 0.01);
    // The input peak reports the detector level, 0.5.
    EXPECT_NEAR (s.core.getInputPeak(), 0.5f, 1.0e-6f);
}

TEST (VxCompressor, DetectorSeesTheLargerMagnitudeOfTheTwoChannels)
{
    // A loud negative left channel against a quiet right one must be compressed exactly like
    // its mirror image; the signed maximum would see only the quiet 0.05.
    SettledCore negative (48000.0, 0.5f, 0.552f, 0.0f, 0.5f);
    SettledCore positive (48000.0, 0.5f, 0.552f, 0.0f, 0.5f);
    auto a = constantStereo (-0.5f, 0.05f, 512 * 300);
    auto b = constantStereo (0.5f, 0.05f, 512 * 300);
    negative.run (a);
    positive.run (b);

    const auto last = a.getNumSamples() - 1;
    EXPECT_NEAR (negative.core.getInputPeak(), 0.5f, 1.0e-6f);
    // The loud channel ends near 0.179, under 0.2.
    EXPECT_LT (std::abs (a.getSample (0, last)), 0.2f);
    // Signs differ but gains match, so the outputs are mirror images. The quiet right channel gets
    // the same gain in both runs.
    EXPECT_FLOAT_EQ (a.getSample (0, last), -b.getSample (0, last));
    EXPECT_FLOAT_EQ (a.getSample (1, last), b.getSample (1, last));

    // Both channels negative: the larger magnitude (0.9) drives it.
    SettledCore both (48000.0, 0.5f, 0.552f, 0.0f, 0.5f);
    // Four blocks are enough here, since only the peak is checked.
    auto c = constantStereo (-0.9f, -0.5f, 512 * 4);
    both.run (c);
    EXPECT_NEAR (both.core.getInputPeak(), 0.9f, 1.0e-6f);
}

TEST (VxCompressor, FullScaleIsNeverReducedAtTheTopThreshold)
{
    // The threshold control near 1 is +6 dB, a gain of about 2, so the detector would have to pass
    // 2 before any reduction. Ratio 1.0 is the top ratio.
    SettledCore s (44100.0, 0.999999f, 1.0f, 0.0f, 0.0f);
    auto buffer = effecttest::makeSignal (Signal::noise, 512 * 100, 44100.0);
    const auto input = buffer;
    s.run (buffer);

    // A block gain of exactly 1 and an untouched last block show that no sample got into the
    // reduction path.
    EXPECT_FLOAT_EQ (s.core.getBlockGain(), 1.0f);
    for (int i = buffer.getNumSamples() - 512; i < buffer.getNumSamples(); ++i)
        ASSERT_FLOAT_EQ (buffer.getSample (0, i), input.getSample (0, i));
}

TEST (VxCompressor, UnityRatioBarelyReducesFortyDecibelsAboveThreshold)
{
    // T = 0.001 (-60 dB) and R = 1.0000142. For a 0.1 input the gain is 100^(1/R - 1) =
    // 100^-0.0000142 ≈ 0.99993, inside the bounds below.
    SettledCore s (44100.0, 0.00001f, 0.00001f, 0.0f, 0.0f);
    auto buffer = constantStereo (0.1f, 0.1f, 512 * 100);
    s.run (buffer);
    EXPECT_GT (s.core.getGainState(), 0.9999f);
    EXPECT_LT (s.core.getGainState(), 1.0f);
}

TEST (VxCompressor, EnvelopeSnapsToZeroAndGainRecoversInSilence)
{
    // Threshold 0.3 and ratio 0.8 against a 0.9 input are expected to pull the gain under 0.5.
    SettledCore s (48000.0, 0.3f, 0.8f, 0.0f, 0.0f);
    auto loud = constantStereo (0.9f, 0.9f, 512 * 100);
    s.run (loud);
    EXPECT_LT (s.core.getGainState(), 0.5f);

    auto silence = constantStereo (0.0f, 0.0f, 512 * 40);
    // 40 blocks of silence, 20480 samples at 48 kHz, give the envelope time to release and snap
    // and the gain time to return near 1.
    s.run (silence);
    EXPECT_EQ (s.core.getEnvelope(), 0.0f);
    EXPECT_GT (s.core.getGainState(), 0.999f);
    // Silence times any gain stays silence.
    EXPECT_EQ (effecttest::peak (silence), 0.0f);
}

TEST (VxCompressor, BypassLeavesAudioAndMeterSourcesAlone)
{
    SettledCore s (48000.0, 0.3f, 0.8f, 0.0f, 0.0f);
    auto loud = constantStereo (0.9f, 0.9f, 512 * 10);
    s.run (loud);
    const auto peakBefore = s.core.getInputPeak();
    const auto gainBefore = s.core.getBlockGain();

    auto other = constantStereo (0.2f, -0.3f, 512);
    juce::dsp::AudioBlock<float> block (other);
    juce::dsp::ProcessContextReplacing<float> ctx (block);
    // With isBypassed set, the core must leave the samples and both meter sources unchanged.
    ctx.isBypassed = true;
    s.core.process (ctx);

    EXPECT_EQ (other.getSample (0, 100), 0.2f);
    EXPECT_EQ (other.getSample (1, 100), -0.3f);
    EXPECT_EQ (s.core.getInputPeak(), peakBefore);
    EXPECT_EQ (s.core.getBlockGain(), gainBefore);
}

//==============================================================================
namespace
{
    struct FxHarness
    {
        // The dry store is sized to the maximum block and handed to the effect after prepare.
        explicit FxHarness (double rate = 48000.0, int block = 512) : store ((size_t) block)
        {
            fx.prepare (effecttest::spec (rate, (juce::uint32) block));
            fx.setDryBlock (store.block);
        }

        /** Lets the once-per-block ramps reach the settings before any audio runs. */
        void settle (const VxCompressorFxBase::Params& params)
        {
            // 200 parameter updates with no audio step the once-per-block ramps to their targets.
            for (int i = 0; i < 200; ++i)
                fx.updateParams (params);
        }

        void run (juce::AudioBuffer<float>& buffer, VxCompressorFxBase::Params params, int block = 512)
        {
            // params is captured by value, so each block gets the same settings.
            effecttest::runBlocks (fx, buffer, block, [this, params] { fx.updateParams (params); });
        }

        CompMeter meter;
        DryStore store;
        // Members are built in declaration order and fx takes meter at construction, so meter must
        // come first.
        CompressorFx fx { meter };
    };

    // By how the tests use the positions: threshold 0.3, ratio 0.8, attack 0, release 0.3, makeup
    // 0.5 (unity), 1 in the sixth slot and automatic makeup off.
    const VxCompressorFxBase::Params squashing { 0.3f, 0.8f, 0.0f, 0.3f, 0.5f, 1.0f, false };
}

TEST (CompressorFx, MakeupGainAndAutomaticMakeup)
{
    FxHarness h;
    struct Case { float makeup; float gain; };
    // The makeup control maps 0 to -12 dB (0.251189), 0.5 to unity and 1 to +12 dB (3.981072).
    for (const auto& c : { Case { 0.5f, 1.0f }, Case { 0.0f, 0.251189f }, Case { 1.0f, 3.981072f } })
    {
        h.fx.updateParams ({ 0.5f, 0.5f, 0.2f, 0.2f, c.makeup, 1.0f, false });
        EXPECT_NEAR (h.fx.getMakeupTarget(), c.gain, 1.0e-4f) << c.makeup;
    }

    struct AutoCase { float ratio; float threshold; float factor; };
    // Ratio 1 gives a factor of 1 at any threshold. The other cases pin the formula at three more
    // points.
    for (const auto& c : { AutoCase { 4.0f, 0.1f, 3.75f }, AutoCase { 2.0f, 0.5f, 1.0f }, AutoCase { 10.0f, 0.001f, 20.0f },
                           AutoCase { 1.0f, 0.001f, 1.0f } })
        EXPECT_NEAR (VxCompressorFxBase::autoMakeupFactor (c.ratio, c.threshold), c.factor, 1.0e-5f);

    // With automatic makeup the target grows by the factor of the core's current T and R.
    FxHarness a;
    a.settle ({ 0.3f, 0.8f, 0.2f, 0.2f, 0.5f, 1.0f, true });
    const auto& core = a.fx.getCompressor();
    // The expected factor comes from the core's last ramped T and R, so the wrapper must read the
    // core's current values.
    EXPECT_NEAR (a.fx.getMakeupTarget(), VxCompressorFxBase::autoMakeupFactor (core.getLastRatio(), core.getLastThresholdGain()), 1.0e-5f);
    EXPECT_GT (a.fx.getMakeupTarget(), 2.0f);
}

TEST (CompressorFx, NearlyDryMixReturnsTheInput)
{
    FxHarness h;
    auto buffer = effecttest::makeSignal (Signal::noise, 512 * 30, 48000.0);
    const auto input = buffer;
    // With 0 in the sixth slot and unity makeup, the output is expected within 1e-3 of the input.
    h.run (buffer, { 0.2f, 0.9f, 0.0f, 0.3f, 0.5f, 0.0f, false });

    for (int i = buffer.getNumSamples() - 512; i < buffer.getNumSamples(); ++i)
        ASSERT_NEAR (buffer.getSample (0, i), input.getSample (0, i), 1.0e-3f);
}

TEST (CompressorFx, MeterReceivesLevelsAndGainReductionEvery1024Samples)
{
    FxHarness h;
    // Settle, then drain the list, so only levels from the following blocks are counted.
    h.settle (squashing);
    std::vector<float> levels;
    h.meter.takeLevels (levels);

    auto block = constantStereo (0.8f, -0.9f, 512);
    h.run (block, squashing);
    h.meter.takeLevels (levels);
    ASSERT_EQ (levels.size(), 1u);
    // The 512-sample block posts one level: its larger magnitude, 0.9, times 0.65.
    EXPECT_NEAR (levels[0], 0.65f * 0.9f, 1.0e-6f);
    // The first block always writes the reduction.
    EXPECT_NEAR (h.meter.gainReduction.load(), 1.0 - h.fx.getCompressor().getBlockGain(), 1.0e-9);

    // The countdown started at 0: 512 left after the first block, so the second one writes
    // too, and from then on every 1024 samples.
    block = constantStereo (0.8f, -0.9f, 512);
    h.run (block, squashing);
    // -1 is a sentinel that the third block would overwrite if it wrote.
    h.meter.gainReduction = -1.0;
    block = constantStereo (0.8f, -0.9f, 512);
    h.run (block, squashing);
    EXPECT_EQ (h.meter.gainReduction.load(), -1.0);
    block = constantStereo (0.8f, -0.9f, 512);
    h.run (block, squashing);
    // The fourth block ends 1024 samples after the second, so it writes again.
    EXPECT_GT (h.meter.gainReduction.load(), 0.0);

    // reset must clear both the queued levels and the gain reduction.
    h.fx.reset();
    h.meter.takeLevels (levels);
    EXPECT_TRUE (levels.empty());
    EXPECT_EQ (h.meter.gainReduction.load(), 0.0);
}

TEST (CompressorFx, MeterListStaysBoundedWithoutAReader)
{
    // No editor draining the list: it must neither grow without bound nor reallocate.
    FxHarness h (48000.0, 64);
    // The pointer and capacity are recorded to show that the list never reallocates while
    // processing.
    const auto* storage = h.meter.levels.data();
    const auto capacity = h.meter.levels.capacity();

    auto buffer = effecttest::makeSignal (Signal::noise, 64 * 3000, 48000.0);
    // 3000 blocks of 64 samples post far more levels than the list may hold.
    h.run (buffer, squashing, 64);

    // The list may hold at most one entry past maxLevels and must not be empty.
    EXPECT_LE (h.meter.levels.size(), CompMeter::maxLevels + 1);
    EXPECT_GT (h.meter.levels.size(), 0u);
    EXPECT_EQ (h.meter.levels.data(), storage);
    EXPECT_EQ (h.meter.levels.capacity(), capacity);
}

TEST (CompressorFx, ProcessNeverWaitsForTheMeterReader)
{
    FxHarness h;
    std::vector<float> levels;
    h.meter.takeLevels (levels);

    // locked tells the test that the reader holds the lock; release lets the reader let go of it.
    std::promise<void> locked, release;
    std::thread reader ([&]
    {
        const juce::ScopedLock sl (h.meter.lock);
        locked.set_value();
        release.get_future().wait();
    });
    locked.get_future().wait();

    // Processing runs on its own thread, so waiting on the lock shows up as a timeout instead of
    // hanging the test.
    auto done = std::async (std::launch::async, [&]
    {
        auto buffer = effecttest::makeSignal (Signal::noise, 512 * 4, 48000.0);
        h.run (buffer, squashing);
    });
    const auto status = done.wait_for (std::chrono::seconds (5));
    // Releasing the reader before the joins lets both threads finish even if process did wait.
    release.set_value();
    reader.join();
    done.wait();

    ASSERT_EQ (status, std::future_status::ready) << "process waited on the meter lock";
    h.meter.takeLevels (levels);
    EXPECT_TRUE (levels.empty()); // posts were skipped while the reader held the list
}

TEST (MasterCompFx, SharesTheWrapperWithALongerMakeupRamp)
{
    CompMeter meter;
    DryStore store (512);
    MasterCompFx fx (meter);
    fx.prepare (effecttest::spec (44100.0, 512));
    fx.setDryBlock (store.block);
    for (int i = 0; i < 200; ++i)
        fx.updateParams (squashing);

    EXPECT_EQ (MasterCompFx::makeupRampSeconds, 0.008);
    EXPECT_EQ (CompressorFx::makeupRampSeconds, 0.005);

    auto buffer = effecttest::makeSignal (Signal::noise, 512 * 20, 44100.0);
    // Same settings each block; the master variant must still reduce gain and report it to the
    // meter.
    effecttest::runBlocks (fx, buffer, 512, [&] { fx.updateParams (squashing); });
    EXPECT_TRUE (effecttest::allFinite (buffer));
    EXPECT_LT (fx.getCompressor().getBlockGain(), 1.0f);
    EXPECT_GT (meter.gainReduction.load(), 0.0);
}

//==============================================================================
class CompressorSignals : public ::testing::TestWithParam<std::tuple<double, Signal>> {};

TEST_P (CompressorSignals, OutputStaysFinite)
{
    const auto [rate, kind] = GetParam();
    // Each rate and signal runs through both wrapper types.
    for (bool master : { false, true })
    {
        CompMeter meter;
        DryStore store (512);
        std::unique_ptr<VxCompressorFxBase> fx;
        if (master)
            fx = std::make_unique<MasterCompFx> (meter);
        else
            fx = std::make_unique<CompressorFx> (meter);
        fx->prepare (effecttest::spec (rate, 512));
        fx->setDryBlock (store.block);

        auto buffer = effecttest::makeSignal (kind, 512 * 40, rate);
        // Threshold 0.2, top ratio 1.0, attack and release 0, makeup 1 (+12 dB), 0.6 in the sixth
        // slot and automatic makeup on, so the gains run large.
        effecttest::runBlocks (*fx, buffer, 512, [&] { fx->updateParams ({ 0.2f, 1.0f, 0.0f, 0.0f, 1.0f, 0.6f, true }); });
        EXPECT_TRUE (effecttest::allFinite (buffer));
        if (kind == Signal::silence)
        {
            EXPECT_EQ (effecttest::peak (buffer), 0.0f);
        }
        // A loose ceiling that still catches runaway gain.
        EXPECT_LT (effecttest::peak (buffer), 100.0f);
    }
}

// Every rate in the shared list is crossed with four signal kinds, including denormal input.
INSTANTIATE_TEST_SUITE_P (Rates, CompressorSignals,
                          ::testing::Combine (::testing::ValuesIn (effecttest::sampleRates),
                                              ::testing::Values (Signal::silence, Signal::noise, Signal::sine, Signal::denormal)));
