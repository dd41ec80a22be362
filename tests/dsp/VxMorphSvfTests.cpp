/*
 * Checks a state-variable filter with two channels. Its output crossfades from low-pass through
 * band-pass to high-pass as the morph goes from 0 to 1. Channel 1 runs at an offset cutoff,
 * cutoff·2^offset, held to [20 Hz, min(rate/2, 22 kHz)]. The tests read the public coefficient and
 * state fields directly. They check g = tan(π·fc/rate), k as the inverse of the resonance, and h =
 * 1/(g² + k·g + 1). The update and setter paths, process with and without bypass, channel
 * clamping, denormal flushing and the fallback at low sample rates are covered too.
 */
#include <gtest/gtest.h>

#include "dsp/VxMorphSvf.h"

#include <cmath>
#include <random>
#include <stdexcept>

namespace
{
    // Runs the filter through a replacing context on the whole buffer. A bypassed context must
    // leave the buffer and the state untouched.
    void process (VxMorphSvf& filter, juce::AudioBuffer<float>& buffer, bool bypassed = false)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        juce::dsp::ProcessContextReplacing<float> context (block);
        context.isBypassed = bypassed;
        filter.process (context);
    }

    // Returns the filter by value after prepare, with 512-sample blocks and stereo by default.
    VxMorphSvf prepared (double rate, juce::uint32 channels = 2)
    {
        VxMorphSvf filter;
        filter.prepare ({ rate, 512, channels });
        return filter;
    }
}

TEST (MorphSvf, MorphWeights)
{
    struct Case { float morph, low, band, high; };
    // Between the anchors the weights crossfade linearly: 0.25 is half low-pass and half
    // band-pass. Morphs outside [0, 1] take the nearest end.
    const Case cases[] { { 0.0f, 1, 0, 0 }, { 0.25f, 0.5f, 0.5f, 0 }, { 0.5f, 0, 1, 0 }, { 0.75f, 0, 0.5f, 0.5f },
                         { 1.0f, 0, 0, 1 }, { 1.5f, 0, 0, 1 }, { -0.25f, 1, 0, 0 } };
    VxMorphSvf filter;
    for (const auto& c : cases)
    {
        filter.setMorphFactor (c.morph);
        EXPECT_FLOAT_EQ (filter.lowPassWeight, c.low) << c.morph;
        EXPECT_FLOAT_EQ (filter.bandPassWeight, c.band) << c.morph;
        EXPECT_FLOAT_EQ (filter.highPassWeight, c.high) << c.morph;
    }
}

TEST (MorphSvf, OffsetCutoffIsBoundedAndFollowsTheRightSetters)
{
    struct Case { double rate; float cutoff, offset, expected; };
    // 1000 Hz at +1 becomes 2000. 100 Hz at -6 becomes 1.5625, which is raised to 20. 15000 Hz at
    // +1 becomes 30000, which is cut to 22000. At 32 kHz, 10000 Hz at +1 becomes 20000, which is
    // held at rate/2 = 16000.
    const Case cases[] { { 48000.0, 1000.0f, 1.0f, 2000.0f }, { 48000.0, 100.0f, -6.0f, 20.0f },
                         { 48000.0, 15000.0f, 1.0f, 22000.0f }, { 48000.0, 1000.0f, -10.0f, 20.0f },
                         { 32000.0, 10000.0f, 1.0f, 16000.0f } };
    for (const auto& c : cases)
    {
        auto filter = prepared (c.rate);
        filter.setCutoffResoOffset (c.cutoff, 0.7071f, c.offset);
        EXPECT_FLOAT_EQ (filter.offsetCutoff, c.expected) << c.cutoff << " " << c.offset;
        EXPECT_FLOAT_EQ (filter.g[1], std::tan (juce::MathConstants<float>::pi * c.expected / (float) c.rate));
    }

    auto filter = prepared (48000.0);
    filter.setCutoff (1000.0f);
    filter.setOffset (1.0f);
    // setCutoff alone leaves offsetCutoff at 2000. It changes only after updateOffsrCf recomputes
    // it from the new cutoff: 4000·2 = 8000.
    filter.setCutoff (4000.0f); // keeps the old second-channel cutoff
    EXPECT_FLOAT_EQ (filter.offsetCutoff, 2000.0f);
    filter.updateOffsrCf();
    EXPECT_FLOAT_EQ (filter.offsetCutoff, 8000.0f);

    // Offset 0: both channels share the first channel's coefficients.
    filter.setCutoffResoOffset (3000.0f, 2.0f, 0.0f);
    // With offset 0, update copies channel 0's coefficients and ignores the stale offsetCutoff
    // written here.
    filter.offsetCutoff = 123.0f;
    filter.update();
    EXPECT_EQ (filter.g[1], filter.g[0]);
    EXPECT_EQ (filter.h[1], filter.h[0]);
    // A resonance of 2 gives k = 0.5.
    EXPECT_FLOAT_EQ (filter.k[0], 0.5f);
    EXPECT_FLOAT_EQ (filter.h[0], 1.0f / (filter.g[0] * filter.g[0] + 0.5f * filter.g[0] + 1.0f));
}

TEST (MorphSvf, LowRateCoefficientsUseOneKilohertz)
{
    // Below 1 kHz the coefficients are computed as if the rate were 1 kHz, so 100 Hz gives
    // tan(0.1π). maxCutoff still comes from the real rate: 500/2 = 250.
    auto filter = prepared (500.0);
    EXPECT_FLOAT_EQ (filter.inverseRate, 1.0f / 1000.0f);
    EXPECT_FLOAT_EQ (filter.maxCutoff, 250.0f);
    filter.setCutoff (100.0f);
    EXPECT_FLOAT_EQ (filter.g[0], std::tan (juce::MathConstants<float>::pi * 0.1f));
}

TEST (MorphSvf, LowPassKeepsDcAndHighPassRemovesIt)
{
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (float morph : { 0.0f, 1.0f })
        {
            auto filter = prepared (rate);
            filter.setCutoffReso (1000.0f, 0.70710677f);
            filter.setMorphFactor (morph);

            juce::AudioBuffer<float> buffer (2, 512);
            // 40 blocks of 512 samples of DC at 0.5 let the filter settle. Low-pass (morph 0)
            // should pass 0.5, and high-pass (morph 1) should remove it.
            for (int block = 0; block < 40; ++block)
            {
                for (int ch = 0; ch < 2; ++ch)
                    juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 512);
                process (filter, buffer);
            }

            const float expected = morph == 0.0f ? 0.5f : 0.0f;
            EXPECT_NEAR (buffer.getSample (0, 511), expected, 1.0e-4f) << rate << " morph " << morph;
            EXPECT_NEAR (buffer.getSample (1, 511), expected, 1.0e-4f);
        }
    }
}

TEST (MorphSvf, SilenceAfterNoiseDecaysToExactZeros)
{
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    auto filter = prepared (48000.0);
    filter.setCutoffResoOffset (2000.0f, 4.0f, 0.5f);
    filter.setMorphFactor (0.4f);

    juce::AudioBuffer<float> buffer (2, 256);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            buffer.setSample (ch, i, noise (rng));
    process (filter, buffer);

    // 400 silent blocks at resonance 4 after the noise. Both states must reach exact zeros rather
    // than lingering denormals.
    for (int block = 0; block < 400; ++block)
    {
        buffer.clear();
        process (filter, buffer);
    }

    for (float s : filter.s1)
        EXPECT_EQ (s, 0.0f);
    for (float s : filter.s2)
        EXPECT_EQ (s, 0.0f);
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
}

TEST (MorphSvf, BypassLeavesAudioAndStateAlone)
{
    auto filter = prepared (48000.0);
    // reset seeds every state value with 0.25, so bypass can be seen leaving them alone.
    filter.reset (0.25f);
    juce::AudioBuffer<float> buffer (2, 32);
    buffer.clear();
    buffer.setSample (0, 3, 0.9f);
    process (filter, buffer, true);
    EXPECT_EQ (buffer.getSample (0, 3), 0.9f);
    EXPECT_EQ (filter.s1[0], 0.25f);
    EXPECT_EQ (filter.s2[1], 0.25f);
}

TEST (MorphSvf, ChannelLimits)
{
    // A channel out of range is taken as the nearest one, never thrown out of the audio thread.
    {
        // Channel 2 is clamped to 1 and channel -3 to 0. The twin runs the clamped channels
        // directly, so outputs and states must match.
        auto filter = prepared (48000.0);
        auto twin = prepared (48000.0);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (filter.processSample (2, 0.5f), twin.processSample (1, 0.5f));
            EXPECT_EQ (filter.processSample (-3, 0.25f), twin.processSample (0, 0.25f));
        }
        EXPECT_EQ (filter.s1, twin.s1);
        // This shows that the clamped channel 2 really reached channel 1's state.
        EXPECT_NE (filter.s1[1], 0.0f);
    }

    // A three-channel block filters channels 0 and 1 and leaves the third as it was.
    auto filter = prepared (48000.0);
    // Only two channels are filtered, so channel 2 must keep its 0.5 fill.
    juce::AudioBuffer<float> buffer (3, 16);
    for (int ch = 0; ch < 3; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, 16);
    process (filter, buffer);
    EXPECT_NE (buffer.getSample (0, 0), 0.5f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (buffer.getSample (2, i), 0.5f);

    // A mono preparation filters one channel only.
    auto mono = prepared (48000.0, 1);
    juce::AudioBuffer<float> two (2, 8);
    two.clear();
    two.setSample (1, 0, 1.0f);
    process (mono, two);
    EXPECT_EQ (two.getSample (1, 0), 1.0f);

    // An unprepared filter has a state of its own for each of two channels: the second channel
    // answers as the first did and leaves the first one's state alone.
    VxMorphSvf fresh, reference;
    const float first = reference.processSample (0, 0.1f);
    EXPECT_EQ (fresh.processSample (1, 0.1f), first);
    ASSERT_EQ (fresh.s1.size(), 2u);
    EXPECT_EQ (fresh.s1[0], 0.0f);
    EXPECT_EQ (fresh.s1[1], reference.s1[0]);
}

TEST (MorphSvf, FiniteOutputForNoiseAndDenormalsAcrossRates)
{
    std::mt19937 rng (5);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (double rate : { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        auto filter = prepared (rate);
        for (float morph : { 0.0f, 0.3f, 0.5f, 0.9f })
        {
            // This stresses the filter with high resonance (8), a negative offset and several
            // morphs, without resetting between passes.
            filter.setCutoffResoOffset (5000.0f, 8.0f, -2.0f);
            filter.setMorphFactor (morph);
            juce::AudioBuffer<float> buffer (2, 512);
            for (int kind = 0; kind < 2; ++kind)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 512; ++i)
                        buffer.setSample (ch, i, kind == 0 ? noise (rng) : 1.0e-39f * noise (rng));
                process (filter, buffer);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 512; ++i)
                        ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
            }
        }
    }
}
