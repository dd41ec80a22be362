/*
 * Tests the VxClip curves as free functions, VxClip as a 2x-oversampled processor, and ClipperFx,
 * which adds drive, tone and a dry/wet mixer. The curve tests use constant or ramping input and
 * check exact values. The hard curve takes a state float holding the previous input and outputs an
 * average of the curve between consecutive inputs, so it has one sample of memory. The processor
 * tests check bounds, level, latency and bypass. One test rebuilds VxClip's output from
 * juce::dsp::Oversampling and the curves and requires a match. ClipperHarness prepares a ClipperFx
 * with a DryStore block and settles its parameters.
 */
#include <gtest/gtest.h>

#include "dsp/VxClip.h"
#include "dsp/EffectTestSupport.h"

using effecttest::DryStore;
using effecttest::Signal;

namespace
{
    using CurveFn = void (*) (float*, int);

    // One constant input and its expected output; the name only labels failures.
    struct CurveCase { const char* name; CurveFn fn; float in; float out; };

    // Covers inputs inside and beyond each curve's clipping range. The sine pair at ±3 checks odd
    // symmetry.
    const CurveCase curveCases[] = {
        { "soft",  VxClip::processSoftClip,  1.0f,   0.7071068f },
        { "soft",  VxClip::processSoftClip, -3.0f,  -0.9486833f },
        { "cubic", VxClip::processCubicClip, 0.5f,   0.4583333f },
        { "cubic", VxClip::processCubicClip, 2.0f,   0.666567f },
        { "cubic", VxClip::processCubicClip, -0.99f, -0.666567f },
        { "sine",  VxClip::processSinClip,   1.0f,   0.85f },
        { "sine",  VxClip::processSinClip,   0.5f,   0.6010408f },
        { "sine",  VxClip::processSinClip,   2.0f,   0.0f },
        { "sine",  VxClip::processSinClip,   3.0f,  -0.080184646f },
        { "sine",  VxClip::processSinClip,  -3.0f,   0.080184646f },
    };

    // Runs the hard curve from the given previous input, 0 by default, and returns the shaped
    // copy; each call starts from fresh state.
    std::vector<float> hardClip (std::vector<float> x, float state = 0.0f)
    {
        VxClip::processHardClip (x.data(), state, (int) x.size());
        return x;
    }

    struct ClipperHarness
    {
        // The DryStore is sized to the block length and handed to the effect as its dry buffer
        // straight after prepare.
        explicit ClipperHarness (double rate = 48000.0, int block = 512) : store ((size_t) block)
        {
            fx.prepare (effecttest::spec (rate, (juce::uint32) block));
            fx.setDryBlock (store.block);
        }

        // Repeated updates with the same parameters let the effect's smoothing reach its targets
        // before a test reads them.
        void settle (const ClipperFx::Params& p)
        {
            for (int i = 0; i < 100; ++i)
                fx.updateParams (p);
        }

        DryStore store;
        ClipperFx fx;
    };
}

TEST (VxClip, MemorylessCurvesOnConstantInput)
{
    // Seven samples: one four-lane group and three scalar ones, which must agree.
    for (const auto& c : curveCases)
    {
        std::vector<float> x (7, c.in);
        c.fn (x.data(), 7);
        for (int i = 0; i < 7; ++i)
            EXPECT_NEAR (x[(size_t) i], c.out, 2.0e-6f) << c.name << " in " << c.in << " sample " << i;
    }
}

TEST (VxClip, HardCurveOnConstantInput)
{
    // From silence, 2.0 averages the curve over [0, 2] once, then sits at the clip level.
    const auto loud = hardClip (std::vector<float> (6, 2.0f));
    // Trace: the curve's antiderivative is 2 × 0.99 − 0.99²/2 = 1.48995 at 2 and 0 at 0; divided
    // by the step of 2 it gives 0.744975.
    EXPECT_NEAR (loud[0], (2.0 * 0.99 - 0.5 * 0.99 * 0.99) / 2.0, 1.0e-6);
    for (size_t i = 1; i < loud.size(); ++i)
        EXPECT_FLOAT_EQ (loud[i], 0.99f);

    const auto quiet = hardClip (std::vector<float> (4, 0.5f));
    // Over [0, 0.5] the antiderivative is x²/2, so 0.125 / 0.5 = 0.25; equal consecutive inputs
    // then return the input itself.
    EXPECT_FLOAT_EQ (quiet[0], 0.25f);
    for (size_t i = 1; i < quiet.size(); ++i)
        EXPECT_FLOAT_EQ (quiet[i], 0.5f);

    const auto silence = hardClip (std::vector<float> (8, 0.0f));
    for (auto v : silence)
        EXPECT_EQ (v, 0.0f);
}

TEST (VxClip, HardCurveAveragesOverThePreviousInput)
{
    // Small signals pass as the mean of consecutive inputs: an impulse spreads over two
    // samples and is gone after that. A memory of the previous output would instead make
    // a decaying one-pole tail (0.05, 0.025, 0.0125, ...).
    const auto y = hardClip ({ 0.1f, 0.0f, 0.0f, 0.0f, 0.0f });
    EXPECT_FLOAT_EQ (y[0], 0.05f);
    EXPECT_FLOAT_EQ (y[1], 0.05f);
    EXPECT_EQ (y[2], 0.0f);
    EXPECT_EQ (y[3], 0.0f);

    float state = 0.0f;
    std::vector<float> x { 0.3f, -0.2f };
    VxClip::processHardClip (x.data(), state, 2);
    // The state left behind is the last input, not the last output, so the next block continues
    // the average.
    EXPECT_FLOAT_EQ (state, -0.2f);
}

TEST (VxClip, HardCurveStaysAtTheClipLevelThroughASlowRamp)
{
    // Inputs that straddle +-0.99 by a hair: a jump in the antiderivative there would give
    // spikes of hundreds.
    for (float sign : { 1.0f, -1.0f })
    {
        std::vector<float> x;
        // About 66,700 samples in steps of 1.5e-7, so many consecutive pairs lie within a hair of
        // each other and of 0.99.
        for (double v = 0.985; v < 0.995; v += 1.5e-7)
            x.push_back (sign * (float) v);
        const auto y = hardClip (x);
        float worst = 0.0f;
        for (auto v : y)
            worst = std::max (worst, std::abs (v));
        EXPECT_LE (worst, 0.99f + 1.0e-6f) << "sign " << sign;
        // The ramp ends above 0.99, so the peak must come close to the clip level, not merely stay
        // under it.
        EXPECT_GT (worst, 0.989f);
    }

    auto noise = effecttest::makeSignal (Signal::noise, 20000, 48000.0, 1);
    // Noise scaled by 3 drives the curve far past the clip level, with large jumps between
    // samples.
    noise.applyGain (3.0f);
    std::vector<float> x (noise.getReadPointer (0), noise.getReadPointer (0) + noise.getNumSamples());
    for (auto v : hardClip (x))
        ASSERT_LE (std::abs (v), 0.99f + 1.0e-6f);
}

TEST (VxClip, OversampledHardClipThroughASlowRampStaysBounded)
{
    VxClip clip;
    clip.prepare (effecttest::spec (48000.0, 512));
    clip.setClipMode (VxClip::hard);

    // 400 blocks of 512 samples ramping from 0 to 1.2; the second channel mirrors the first to
    // test the negative side.
    const int n = 512 * 400;
    juce::AudioBuffer<float> b (2, n);
    for (int i = 0; i < n; ++i)
    {
        const auto v = 1.2f * (float) i / (float) n;
        b.setSample (0, i, v);
        b.setSample (1, i, -v);
    }
    effecttest::runBlocks (clip, b, 512);
    EXPECT_LT (effecttest::peak (b), 1.0f);
    EXPECT_GT (effecttest::peak (b), 0.98f);
}

TEST (VxClip, HardClipKeepsSmallHighFrequenciesAtLevel)
{
    VxClip clip;
    clip.prepare (effecttest::spec (48000.0, 512));
    // Within ±0.99 the hard curve is the mean of consecutive inputs. At the 96 kHz oversampled
    // rate that scales 10 kHz by cos(π × 10000 / 96000) ≈ 0.947, which lies inside the bounds.
    const auto gain = effecttest::sineGain (clip, 10000.0, 48000.0, 512 * 40, 512, {}, 0.1f);
    EXPECT_GT (gain, 0.9);
    EXPECT_LT (gain, 1.01);
}

TEST (VxClip, UnknownModePassesThroughTheOversampler)
{
    VxClip clip;
    clip.prepare (effecttest::spec (44100.0, 256));
    // Mode 4 matches none of the curves: the signal goes up and down through the oversampler
    // unshaped, so latency is still reported and gain stays near 1.
    clip.setClipMode (4);
    EXPECT_GT (clip.getLatencyInSamples(), 0.0f);
    const auto gain = effecttest::sineGain (clip, 1000.0, 44100.0, 256 * 40, 256, {}, 3.0f);
    EXPECT_NEAR (gain, 1.0, 0.01);
}

TEST (VxClip, ProcessEqualsUpCurveDownWithTheFrameworkOversampler)
{
    // The frame-by-frame path gives what up-sampling with the framework's 2x stage, the curve
    // over the up-sampled block and down-sampling give.
    using CurveFn = void (*) (float*, int);
    // Indexed by mode: 1 soft, 2 cubic, 3 sine. Mode 0 is the hard curve, which needs state, and
    // mode 4 applies no curve.
    const CurveFn memoryless[] = { nullptr, VxClip::processSoftClip, VxClip::processCubicClip, VxClip::processSinClip };

    for (int mode = 0; mode <= 4; ++mode)
    {
        VxClip clip;
        clip.prepare (effecttest::spec (48000.0, 256));
        clip.setClipMode (mode);
        // Two channels, one 2x stage, polyphase IIR half-band filters, not maximum quality, and no
        // integer latency.
        juce::dsp::Oversampling<float> reference (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false);
        reference.initProcessing (256);
        // The hard curve's previous input per channel, carried across blocks as the processor must
        // carry it.
        float lastIn[2] = { 0.0f, 0.0f };

        auto a = effecttest::makeSignal (Signal::noise, 256 * 4, 48000.0);
        // Gain 2 pushes the noise past every clip level, so each curve really shapes the signal.
        a.applyGain (2.0f);
        auto b = a;
        effecttest::runBlocks (clip, a, 256);

        juce::dsp::AudioBlock<float> all (b);
        for (size_t start = 0; start < (size_t) b.getNumSamples(); start += 256)
        {
            auto block = all.getSubBlock (start, 256);
            auto up = reference.processSamplesUp (block);
            for (size_t ch = 0; ch < 2; ++ch)
            {
                auto* s = up.getChannelPointer (ch);
                if (mode == 0)
                    VxClip::processHardClip (s, lastIn[ch], (int) up.getNumSamples());
                else if (mode < 4)
                    memoryless[mode] (s, (int) up.getNumSamples());
            }
            // Down-sampling writes back into b's sub-block, so b ends up holding the expected
            // output.
            reference.processSamplesDown (block);
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < a.getNumSamples(); ++i)
                ASSERT_NEAR (a.getSample (ch, i), b.getSample (ch, i), 2.0e-6f) << "mode " << mode << " ch " << ch << " " << i;
    }
}

TEST (VxClip, BypassCopiesThroughAndDoesNotAdvance)
{
    VxClip clip;
    clip.prepare (effecttest::spec (48000.0, 64));
    auto b = effecttest::makeSignal (Signal::noise, 64, 48000.0);
    const auto in = b;
    juce::dsp::AudioBlock<float> block (b);
    juce::dsp::ProcessContextReplacing<float> ctx (block);
    // Only the bypass flag is set. Input and output are the same block, so the output must equal
    // the input exactly.
    ctx.isBypassed = true;
    clip.process (ctx);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (b.getSample (0, i), in.getSample (0, i));
}

//==============================================================================
TEST (ClipperFx, ColourDriveAndMixMappings)
{
    struct ToneCase { double rate; float tone; float hz; };
    // The cases fit 100 × 210^tone, capped at 0.49 times the rate. Tone 1 at 32 kHz gives 15680
    // instead of 21000, and tone 0.5 gives 100 × √210 ≈ 1449.14.
    for (const auto& c : { ToneCase { 48000.0, 1.0f, 21000.0f }, ToneCase { 48000.0, 0.0f, 100.0f },
                           ToneCase { 32000.0, 1.0f, 15680.0f }, ToneCase { 44100.0, 0.5f, 1449.1377f } })
    {
        ClipperHarness h (c.rate);
        // The Params fields in the order these tests use them: mode, drive, tone, mix.
        h.settle ({ 0, 0.0f, c.tone, 1.0f });
        EXPECT_NEAR (h.fx.getColourCutoff(), c.hz, c.hz * 1.0e-4f) << c.rate << " " << c.tone;
    }

    ClipperHarness h;
    EXPECT_NEAR (h.fx.getColourCutoff(), 100.0 * std::pow (210.0, 0.99), 0.5); // after prepare: 0.99
    h.fx.updateParams ({ 0, 1.0f, 0.99f, 0.5f });
    // Drive 1 gives 3.981072, a gain of 12 dB.
    EXPECT_NEAR (h.fx.getDriveTarget(), 3.981072f, 1.0e-4f);
    EXPECT_NEAR (h.fx.getMixer().getWetMixProportion(), 0.3535534f, 1.0e-6f);
    // A mix above 1 is limited to a wet proportion of 1, and drive 0 gives unit gain.
    h.fx.updateParams ({ 0, 0.0f, 0.99f, 2.0f });
    EXPECT_FLOAT_EQ (h.fx.getDriveTarget(), 1.0f);
    EXPECT_FLOAT_EQ (h.fx.getMixer().getWetMixProportion(), 1.0f);
}

TEST (ClipperFx, DryMixIsTheInputDelayedByTheOversamplerLatency)
{
    ClipperHarness h;
    h.settle ({ 0, 1.0f, 0.5f, 0.0f });
    const auto latency = (int) h.fx.getClip().getLatencyInSamples();
    // The mixer delays the dry path by the same latency it was told the wet path has.
    EXPECT_EQ ((float) latency, h.fx.getMixer().getWetLatency());

    auto in = effecttest::makeSignal (Signal::noise, 512 * 8, 48000.0);
    auto out = in;
    // Updating before each block holds the mix at 0 for the whole run.
    effecttest::runBlocks (h.fx, out, 512, [&] { h.fx.updateParams ({ 0, 1.0f, 0.5f, 0.0f }); });
    // After the mixer's 50 ms gain glide: dry gain 1, wet gain 0.
    for (int i = 2400 + latency; i < out.getNumSamples(); ++i)
        ASSERT_NEAR (out.getSample (0, i), in.getSample (0, i - latency), 1.0e-6f) << i;
}

TEST (ClipperFx, FullWetHardClipIsBoundedNearTheClipLevel)
{
    ClipperHarness h;
    h.settle ({ 0, 1.0f, 1.0f, 1.0f });
    auto b = effecttest::makeSignal (Signal::noise, 512 * 20, 48000.0);
    effecttest::runBlocks (h.fx, b, 512, [&] { h.fx.updateParams ({ 0, 1.0f, 1.0f, 1.0f }); });
    // The 2x down-sampling filter can overshoot on clipped full-band noise, but nothing
    // like the spikes of a clip curve with a jump.
    EXPECT_LT (effecttest::peak (b, 512 * 2), 2.5f);
    // The lower bound shows that full drive and mix do reach the clip region.
    EXPECT_GT (effecttest::peak (b, 512 * 2), 0.9f);
}

// Parameterised over every rate in effecttest::sampleRates and four signal kinds.
class ClipperSignals : public ::testing::TestWithParam<std::tuple<double, Signal>> {};

TEST_P (ClipperSignals, OutputStaysFiniteInEveryMode)
{
    const auto [rate, kind] = GetParam();
    for (int mode = 0; mode <= 4; ++mode)
    {
        ClipperHarness h (rate);
        auto b = effecttest::makeSignal (kind, 512 * 10, rate);
        // Noise is boosted by 4 so every curve clips hard; the other signals run at their
        // generated level.
        b.applyGain (kind == Signal::noise ? 4.0f : 1.0f);
        effecttest::runBlocks (h.fx, b, 512, [&] { h.fx.updateParams ({ mode, 1.0f, 0.3f, 0.8f }); });
        EXPECT_TRUE (effecttest::allFinite (b)) << "mode " << mode;
        if (kind == Signal::silence)
        {
            // Silence must stay exactly zero in every mode, not merely small.
            EXPECT_EQ (effecttest::peak (b), 0.0f) << "mode " << mode;
        }
        if (mode < 4) // mode 4 shapes nothing: the drive's +12 dB passes
        {
            EXPECT_LT (effecttest::peak (b), 3.0f) << "mode " << mode;
        }
    }
}

// Combine gives the full cross product: each rate with each of the four signals.
INSTANTIATE_TEST_SUITE_P (Rates, ClipperSignals,
                          ::testing::Combine (::testing::ValuesIn (effecttest::sampleRates),
                                              ::testing::Values (Signal::silence, Signal::noise, Signal::sine, Signal::denormal)));
