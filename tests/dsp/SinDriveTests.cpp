#include <gtest/gtest.h>

#include "dsp/SinDrive.h"

#include <cmath>
#include <random>

namespace
{
    juce::AudioBuffer<float> stereoOf (std::initializer_list<float> samples)
    {
        juce::AudioBuffer<float> buffer (2, (int) samples.size());
        int i = 0;
        for (float s : samples)
        {
            buffer.setSample (0, i, s);
            buffer.setSample (1, i, s);
            ++i;
        }
        return buffer;
    }

    void process (SinDrive& drive, juce::AudioBuffer<float>& buffer, bool bypassed = false)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        juce::dsp::ProcessContextReplacing<float> context (block);
        context.isBypassed = bypassed;
        drive.processBlock (context);
    }
}

TEST (SinDrive, SingleSampleForm)
{
    EXPECT_NEAR (SinDrive::processSample (1.0f, 5.0f), 1.0f, 1.0e-4f);
    EXPECT_NEAR (SinDrive::processSample (0.5f, 1.0f), 0.5062f, 1.0e-4f);
    for (float x : { -1.0f, 0.3f, 1.0f })
        EXPECT_EQ (SinDrive::processSample (x, 0.0f), 0.0f);
}

TEST (SinDrive, BlockShapingGoldenValues)
{
    struct Case { float drive, input, expected, tolerance; };
    const Case cases[] {
        { 5.0f, 1.0f, 1.0f, 1.0e-6f },
        { 5.0f, 0.5f, 0.70710678f, 1.0e-6f },
        { 10.0f, 1.0f, 0.0f, 1.0e-6f },        // folded back to zero
        { 0.0f, 0.8f, 0.0f, 0.0f },            // no drive, silence
        { 1.0f / (10.0f * juce::MathConstants<float>::pi), 0.01f, 0.01f, 1.0e-5f }, // nearly transparent
        { 1.0f, 0.5f, 0.5062f, 1.0e-4f },
    };

    for (const auto& c : cases)
    {
        SinDrive drive;
        drive.setSampleRate (48000.0f);
        drive.reset (c.drive);

        // Seven samples: one group of four and three single samples must agree.
        auto buffer = stereoOf ({ c.input, c.input, c.input, c.input, c.input, c.input, c.input });
        process (drive, buffer);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 7; ++i)
                EXPECT_NEAR (buffer.getSample (ch, i), c.expected, c.tolerance)
                    << "drive " << c.drive << " input " << c.input << " sample " << i;
    }
}

TEST (SinDrive, RampStepsOncePerGroupOfFourAndOncePerTailSample)
{
    SinDrive drive;
    drive.setSampleRate (44100.0f); // 13 ramp steps
    EXPECT_EQ (drive.leftDrive.getCurrentValue(), 1.0f);

    drive.leftDrive.setTargetValue (1.0f + 13.0f);
    drive.rightDrive.setTargetValue (1.0f + 13.0f);

    auto four = stereoOf ({ 0.1f, 0.1f, 0.1f, 0.1f });
    process (drive, four);
    EXPECT_FLOAT_EQ (drive.leftDrive.getCurrentValue(), 2.0f);
    EXPECT_FLOAT_EQ (drive.rightDrive.getCurrentValue(), 2.0f);

    auto three = stereoOf ({ 0.1f, 0.1f, 0.1f });
    process (drive, three);
    EXPECT_FLOAT_EQ (drive.leftDrive.getCurrentValue(), 5.0f);

    // A bypassed block leaves both audio and ramps alone.
    auto bypassed = stereoOf ({ 0.3f, 0.3f, 0.3f, 0.3f });
    process (drive, bypassed, true);
    EXPECT_FLOAT_EQ (drive.leftDrive.getCurrentValue(), 5.0f);
    EXPECT_EQ (bypassed.getSample (0, 2), 0.3f);
}

TEST (SinDrive, ChannelsUseTheirOwnDrive)
{
    SinDrive drive;
    drive.setSampleRate (48000.0f);
    drive.leftDrive.setCurrentAndTargetValue (5.0f);
    drive.rightDrive.setCurrentAndTargetValue (10.0f);

    auto buffer = stereoOf ({ 1.0f, 1.0f, 1.0f, 1.0f, 1.0f });
    process (drive, buffer);
    EXPECT_NEAR (buffer.getSample (0, 4), 1.0f, 1.0e-6f);
    EXPECT_NEAR (buffer.getSample (1, 4), 0.0f, 1.0e-6f);

    // A mono block shapes its only channel instead of reading past it.
    juce::AudioBuffer<float> mono (1, 6);
    mono.clear();
    mono.setSample (0, 5, 1.0f);
    process (drive, mono);
    EXPECT_NEAR (mono.getSample (0, 5), 1.0f, 1.0e-6f);
}

class SinDriveSignals : public ::testing::TestWithParam<double> {};

TEST_P (SinDriveSignals, FiniteOutputForSilenceNoiseAndDenormals)
{
    const double rate = GetParam();
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (float d : { 0.0f, 0.02f, 1.0f, 5.0f, 12.0f })
    {
        SinDrive drive;
        drive.setSampleRate ((float) rate);
        drive.reset (d);

        juce::AudioBuffer<float> buffer (2, 515);
        for (int kind = 0; kind < 3; ++kind)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, kind == 0 ? 0.0f : kind == 1 ? noise (rng) : 1.0e-38f * noise (rng));

            process (drive, buffer);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                {
                    const float y = buffer.getSample (ch, i);
                    ASSERT_TRUE (std::isfinite (y));
                    ASSERT_LE (std::abs (y), 101.0f);
                    if (kind == 0)
                    {
                        ASSERT_EQ (y, 0.0f);
                    }
                }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (SampleRates, SinDriveSignals, ::testing::Values (44100.0, 48000.0, 96000.0, 192000.0));
