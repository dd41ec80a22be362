/*
 * Tests the diffuser through `runBlocks`, which cuts a signal into blocks of at most 512 frames
 * and processes each in place as a one- or two-channel block. The tests check how stereo input is
 * summed and that a low sine keeps its level. They also check that allpass lengths and the
 * low-pass cutoff follow the sample rate. Finally, they check that the pre-delay glides to its
 * mapped length and keeps its setting across a reset and a new rate.
 */
#include <gtest/gtest.h>

#include "dsp/DattoroDiffuser.h"
#include "dsp/VxSendFxMapping.h"

#include <cmath>
#include <vector>

namespace
{
    constexpr int maxBlock = 512;

    void runBlocks (DattoroDiffuser& d, std::vector<float>& l, std::vector<float>* r)
    {
        for (size_t s = 0; s < l.size(); s += maxBlock)
        {
            const auto n = std::min<size_t> (maxBlock, l.size() - s);
            // With no right channel the block is given one channel, so the second pointer is never
            // read.
            float* ch[] = { l.data() + s, r != nullptr ? r->data() + s : nullptr };
            juce::dsp::AudioBlock<float> block (ch, r != nullptr ? 2u : 1u, n);
            d.process (juce::dsp::ProcessContextReplacing<float> (block));
        }
    }

    int firstNonZero (const std::vector<float>& v)
    {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] != 0.0f)
                return (int) i;
        // -1 means every sample is zero.
        return -1;
    }
}

TEST (DattoroDiffuser, StereoSumFeedsBothChannelsMonoIsNotScaled)
{
    DattoroDiffuser stereo, mono;
    stereo.prepare ({ 44100.0, maxBlock, 2 });
    mono.prepare ({ 44100.0, maxBlock, 1 });
    stereo.setPreDelay (0.00001f);
    mono.setPreDelay (0.00001f);

    juce::Random rng (11);
    std::vector<float> l (4000), r, m (4000);
    for (size_t i = 0; i < l.size(); ++i)
        l[i] = rng.nextFloat() - 0.5f;
    r = l;
    for (size_t i = 0; i < l.size(); ++i)
        m[i] = (l[i] + r[i]) * 0.707f;

    runBlocks (stereo, l, &r);
    runBlocks (mono, m, nullptr);
    for (size_t i = 0; i < l.size(); ++i)
    {
        ASSERT_EQ (l[i], r[i]) << i;
        ASSERT_NEAR (l[i], m[i], 1e-5f) << i;
    }
}

TEST (DattoroDiffuser, PassesALowSineAtUnitLevel)
{
    DattoroDiffuser d;
    d.prepare ({ 44100.0, maxBlock, 1 });
    d.setPreDelay (0.00001f);
    std::vector<float> x (44100);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = 0.5f * std::sin (2.0 * juce::MathConstants<double>::pi * 500.0 * (double) i / 44100.0);
    runBlocks (d, x, nullptr);
    double sum = 0;
    // The first half second is skipped so only settled output counts; a sine of amplitude 0.5 has
    // an RMS of 0.5/√2, about 0.354.
    for (size_t i = 22050; i < x.size(); ++i)
        sum += (double) x[i] * x[i];
    EXPECT_NEAR (std::sqrt (sum / 22050.0), 0.5 / std::sqrt (2.0), 0.005);
}

TEST (DattoroDiffuser, AllpassLengthsScaleWithTheRate)
{
    const int at441[] = { 139, 107, 379, 277 };
    for (double rate : { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        DattoroDiffuser d;
        d.prepare ({ rate, maxBlock, 2 });
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ (d.getAllpassLength (i), juce::roundToInt (at441[i] * rate / 44100.0)) << rate;
        EXPECT_LT (d.getLowPassCutoff(), 0.5f * (float) rate);
    }
    DattoroDiffuser low;
    low.prepare ({ 22050.0, maxBlock, 2 });
    EXPECT_LT (low.getLowPassCutoff(), 11025.0f);
}

TEST (DattoroDiffuser, PreDelayMappingAndGlide)
{
    DattoroDiffuser d;
    d.prepare ({ 44100.0, maxBlock, 1 });
    d.setPreDelay (0.5f);
    const auto expected = VxSendFxMapping::preDelaySeconds (0.5f) * 44100.0f;
    EXPECT_NEAR (VxSendFxMapping::preDelaySeconds (0.5f), 0.0914f, 0.0005f);
    EXPECT_FLOAT_EQ (d.getPreDelayTarget(), expected);
    // A new value only moves the target; the current length starts from 0 and glides toward it.
    EXPECT_EQ (d.getPreDelaySamples(), 0.0f);   // glides from where it was

    std::vector<float> x (1322, 0.0f);
    runBlocks (d, x, nullptr);
    // The glide takes 1323 samples at 44.1 kHz, so after 1322 it is still short, and one more
    // frame lands it on the target.
    EXPECT_LT (d.getPreDelaySamples(), expected);
    std::vector<float> one (1, 0.0f);
    runBlocks (d, one, nullptr);
    EXPECT_FLOAT_EQ (d.getPreDelaySamples(), expected);   // 30 ms = 1323 samples

    // The same value again restarts nothing.
    d.setPreDelay (0.5f);
    EXPECT_FLOAT_EQ (d.getPreDelaySamples(), expected);
}

// After a reset (every transport start) the pre-delay must keep its setting, even though
// the bus hands over the same value as before.
TEST (DattoroDiffuser, ResetKeepsThePreDelaySetting)
{
    DattoroDiffuser d;
    d.prepare ({ 48000.0, maxBlock, 1 });
    d.setPreDelay (0.3f);
    std::vector<float> settle (4000, 0.0f);
    runBlocks (d, settle, nullptr);

    d.reset();
    d.setPreDelay (0.3f);
    // The impulse must first appear within one sample of the mapped length. The setting must
    // therefore stay in force after the reset, even though the value handed over is unchanged.
    const auto expectedSamples = (int) (VxSendFxMapping::preDelaySeconds (0.3f) * 48000.0f);
    std::vector<float> x (8000, 0.0f);
    x[0] = 1.0f;
    runBlocks (d, x, nullptr);
    const auto first = firstNonZero (x);
    EXPECT_GE (first, expectedSamples - 1);
    EXPECT_LE (first, expectedSamples + 1);

    // A new rate keeps the same setting in seconds.
    d.prepare ({ 96000.0, maxBlock, 1 });
    d.setPreDelay (0.3f);
    // At twice the rate, the same number of seconds gives twice the samples.
    EXPECT_NEAR (d.getPreDelaySamples(), VxSendFxMapping::preDelaySeconds (0.3f) * 96000.0f, 1.0f);
}
