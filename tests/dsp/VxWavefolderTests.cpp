/*
 * Tests the wavefolder at several levels: the pure per-sample fold function, how the fold setting
 * maps to per-channel smoothed fold amounts and how long that ramp takes, and the whole processor.
 * The processor checks cover output before any setting, bypass and unprepared passthrough, and
 * bounded finite output for blocks larger and wider than prepared. The local helpers wrap a buffer
 * in a replacing context, fill every channel with the same sine, and measure RMS from a start
 * sample.
 */
#include <gtest/gtest.h>

#include "dsp/VxWavefolder.h"

#include <cmath>
#include <random>

namespace
{
    // The bypass flag is set on the context itself, so the folder sees it through the same call as
    // normal processing.
    void process (VxWavefolder& folder, juce::AudioBuffer<float>& buffer, bool bypassed = false)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        juce::dsp::ProcessContextReplacing<float> context (block);
        context.isBypassed = bypassed;
        folder.process (context);
    }

    void fillSine (juce::AudioBuffer<float>& buffer, double rate, double hz, float amplitude, int offset = 0)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * (i + offset) / rate));
    }

    // Averages over the samples from start to the end. start must be below the sample count, or
    // the division is by zero.
    double rms (const juce::AudioBuffer<float>& buffer, int channel, int start)
    {
        double sum = 0.0;
        for (int i = start; i < buffer.getNumSamples(); ++i)
            sum += (double) buffer.getSample (channel, i) * buffer.getSample (channel, i);
        return std::sqrt (sum / (buffer.getNumSamples() - start));
    }
}

TEST (Wavefolder, TriangleFoldGoldenValues)
{
    struct Case { float x, fold, expected; };
    // The cases agree with folding x times fold on a triangle of period 4. For example 0.25 × 10 =
    // 2.5 lies halfway down from 1 at 1.0 to −1 at 3.0, giving −0.5, and 3 × 1 sits at the trough
    // −1.
    const Case cases[] { { 0.5f, 1.0f, 0.5f }, { 1.5f, 1.0f, 0.5f }, { 2.0f, 1.0f, 0.0f }, { 3.0f, 1.0f, -1.0f },
                         { -1.0f, 1.0f, -1.0f }, { 5.0f, 1.0f, 1.0f }, { 0.25f, 10.0f, -0.5f }, { 0.0f, 0.0f, 0.0f } };
    for (const auto& c : cases)
        EXPECT_NEAR (VxWavefolder::foldSample (c.x, c.fold), c.expected, 1.0e-6f) << c.x << " x " << c.fold;
}

TEST (Wavefolder, SilentUntilTheFirstFoldSetting)
{
    VxWavefolder folder;
    folder.prepare ({ 48000.0, 256, 2 });
    juce::AudioBuffer<float> buffer (2, 256);
    fillSine (buffer, 48000.0, 440.0, 0.8f);
    process (folder, buffer);
    // The two-argument getMagnitude spans every channel. A prepared folder fed a 0.8 sine still
    // outputs exact zeros until setFoldVal is first called.
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
}

TEST (Wavefolder, SettingZeroPassesLowLevelsAndSettingOneFolds)
{
    VxWavefolder folder;
    folder.setFoldVal (0.0f); // before prepare: the ramp length is 0, so it applies at once
    folder.prepare ({ 48000.0, 2048, 2 });
    // A setting of 0 gives a fold of 1.
    EXPECT_FLOAT_EQ (folder.leftFold.getCurrentValue(), 1.0f);

    juce::AudioBuffer<float> buffer (2, 2048);
    fillSine (buffer, 48000.0, 500.0, 0.5f);
    const double inputRms = rms (buffer, 0, 512);
    process (folder, buffer);
    // Amplitude 0.5 times fold 1 stays inside the triangle's linear part, so the RMS must match
    // within 2%. Skipping the first 512 samples leaves start-up out of both measurements.
    EXPECT_NEAR (rms (buffer, 0, 512), inputRms, 0.02 * inputRms);

    folder.setFoldVal (1.0f);
    EXPECT_FLOAT_EQ (folder.leftFold.getTargetValue(), 10.0f);
    EXPECT_FLOAT_EQ (folder.rightFold.getTargetValue(), 10.0f);
}

TEST (Wavefolder, FoldRampTakesTwentyFiveMillisecondsAtEveryRate)
{
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        VxWavefolder folder;
        folder.setFoldVal (0.0f);
        // Worked: at 48 kHz, floor(2400) / 2 = 1200 samples, which is 25 ms. At 44.1 kHz, 2205 / 2
        // truncates to 1102. The prepared block is ten longer so neither call exceeds it.
        const int realSamples = (int) std::floor (0.05 * rate) / 2; // the ramp advances at twice the rate
        folder.prepare ({ rate, (juce::uint32) realSamples + 10, 2 });
        folder.setFoldVal (1.0f);

        juce::AudioBuffer<float> buffer (2, realSamples - 1);
        fillSine (buffer, rate, 300.0, 0.3f);
        process (folder, buffer);
        // One sample short of the ramp, the fold must not yet have reached its target of 10.
        EXPECT_LT (folder.leftFold.getCurrentValue(), 10.0f) << rate;

        juce::AudioBuffer<float> rest (2, 2);
        fillSine (rest, rate, 300.0, 0.3f);
        process (folder, rest);
        EXPECT_FLOAT_EQ (folder.leftFold.getCurrentValue(), 10.0f) << rate;
        EXPECT_FLOAT_EQ (folder.rightFold.getCurrentValue(), 10.0f) << rate;
    }
}

TEST (Wavefolder, BypassAndUnpreparedPassThrough)
{
    VxWavefolder folder;
    juce::AudioBuffer<float> buffer (2, 64);
    fillSine (buffer, 48000.0, 440.0, 0.5f);
    juce::AudioBuffer<float> original (buffer);

    process (folder, buffer); // no oversampler yet
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (buffer.getSample (0, i), original.getSample (0, i));

    folder.prepare ({ 48000.0, 64, 2 });
    folder.setFoldVal (1.0f);
    // Passthrough must be exact even with fold set to 1. The buffer already went through the
    // unprepared call unchanged, so it still equals the original.
    process (folder, buffer, true);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (buffer.getSample (1, i), original.getSample (1, i));
}

class WavefolderSignals : public ::testing::TestWithParam<double> {};

TEST_P (WavefolderSignals, FiniteBoundedOutputForAnyBlockShape)
{
    const double rate = GetParam();
    // A fixed seed keeps the noise, and so any failure, repeatable.
    std::mt19937 rng (11);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (juce::uint32 channels : { 1u, 2u })
    {
        VxWavefolder folder;
        folder.prepare ({ rate, 512, channels });
        folder.setFoldVal (0.7f);

        // Longer than the prepared block size and wider than prepared: processed in pieces.
        for (int kind = 0; kind < 3; ++kind)
        {
            juce::AudioBuffer<float> buffer (3, 1500);
            for (int ch = 0; ch < 3; ++ch)
                for (int i = 0; i < 1500; ++i)
                    buffer.setSample (ch, i, kind == 0 ? 0.0f : kind == 1 ? noise (rng) : 1.0e-39f * noise (rng));

            process (folder, buffer);
            for (int ch = 0; ch < 3; ++ch)
                for (int i = 0; i < 1500; ++i)
                {
                    const float y = buffer.getSample (ch, i);
                    ASSERT_TRUE (std::isfinite (y));
                    // 2.0 is the bound asserted for any folded output here, loose enough to allow
                    // overshoot.
                    ASSERT_LE (std::abs (y), 2.0f);
                }
            if (kind == 0)
            {
                EXPECT_EQ (buffer.getMagnitude (0, 1500), 0.0f);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (SampleRates, WavefolderSignals, ::testing::Values (44100.0, 48000.0, 96000.0, 192000.0));
