/*
 * Tests SinDrive, a sine waveshaper with one smoothed drive ramp per channel. Per the reference
 * below, each sample becomes sin(driveToAngle * d * x) * normaliser(d). processBlock shapes groups
 * of four samples and then single tail samples, stepping the ramp once per group and once per tail
 * sample, and a bypassed context leaves audio and ramps alone. The tests cover the single-sample
 * form, golden values, ramp stepping, per-channel drives, mono input, a bit-exact match with a
 * reference block, and finite output at several rates.
 */
#include <gtest/gtest.h>

#include "dsp/SinDrive.h"
#include "dsp/BiPhasor.h"

#include <cmath>
#include <random>

namespace
{
    // Builds a two-channel buffer carrying the same samples in both channels.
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
        // The bypass flag travels on the context that processBlock reads.
        context.isBypassed = bypassed;
        drive.processBlock (context);
    }
}

TEST (SinDrive, SingleSampleForm)
{
    // processSample(input, drive): drive 5 maps 1 to 1, and drive 0 gives silence for any input.
    EXPECT_NEAR (SinDrive::processSample (1.0f, 5.0f), 1.0f, 1.0e-4f);
    EXPECT_NEAR (SinDrive::processSample (0.5f, 1.0f), 0.5062f, 1.0e-4f);
    for (float x : { -1.0f, 0.3f, 1.0f })
        EXPECT_EQ (SinDrive::processSample (x, 0.0f), 0.0f);
}

TEST (SinDrive, BlockShapingGoldenValues)
{
    struct Case { float drive, input, expected, tolerance; };
    // The expected values fit an angle of pi/2 at drive 5 for input 1. Input 0.5 gives sin(pi/4) =
    // 0.7071, and drive 10 folds input 1 to sin(pi) = 0.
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
        // Resetting to the drive leaves both ramps settled there, so all seven samples expect the
        // same value.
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

    // A 13-step ramp from 1 to 14 moves by 1 per step. One group of four is one step (value 2),
    // and three tail samples are three more (value 5).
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
    // Drive 5 keeps input 1 at 1 on the left, while drive 10 folds it to 0 on the right.
    drive.leftDrive.setCurrentAndTargetValue (5.0f);
    drive.rightDrive.setCurrentAndTargetValue (10.0f);

    auto buffer = stereoOf ({ 1.0f, 1.0f, 1.0f, 1.0f, 1.0f });
    process (drive, buffer);
    EXPECT_NEAR (buffer.getSample (0, 4), 1.0f, 1.0e-6f);
    EXPECT_NEAR (buffer.getSample (1, 4), 0.0f, 1.0e-6f);

    // A mono block shapes its only channel instead of reading past it.
    juce::AudioBuffer<float> mono (1, 6);
    // The mono block uses the left ramp, still at 5, so input 1 stays 1.
    mono.clear();
    mono.setSample (0, 5, 1.0f);
    process (drive, mono);
    EXPECT_NEAR (mono.getSample (0, 5), 1.0f, 1.0e-6f);
}

namespace
{
    /** The block form before its short sine path: one Cephes sine per group of four. */
    void referenceBlock (SinDrive& drive, juce::AudioBuffer<float>& buffer)
    {
        const int n = buffer.getNumSamples();
        // Rounds the length down to a multiple of four, e.g. 7 gives 4 grouped samples and one
        // tail of 3.
        const int grouped = n & ~3;
        SinDrive::Ramp* ramps[] = { &drive.leftDrive, &drive.rightDrive };
        for (int ch = 0; ch < juce::jmin (2, buffer.getNumChannels()); ++ch)
        {
            auto& ramp = *ramps[ch];
            auto* data = buffer.getWritePointer (ch);
            // A settled ramp uses its target drive and one precomputed gain; otherwise each group
            // takes one ramp step shared by its four samples.
            const bool settled = ! ramp.isSmoothing();
            const float settledDrive = ramp.getTargetValue();
            const float settledGain = settled ? SinDrive::normaliser (settledDrive) : 0.0f;
            for (int i = 0; i < grouped; i += 4)
            {
                const float d = settled ? settledDrive : ramp.getNextValue();
                const float w = SinDrive::driveToAngle * d;
                const float g = settled ? settledGain : SinDrive::normaliser (d);
                float arg[4];
                for (int l = 0; l < 4; ++l)
                    arg[l] = w * data[i + l];
                // Four angles go through the vector sine in place.
                vxsimd::sin_ps (arg, arg);
                for (int l = 0; l < 4; ++l)
                    data[i + l] = arg[l] * g;
            }
            // Tail samples each take their own ramp step and the scalar std::sin.
            for (int i = grouped; i < n; ++i)
            {
                const float d = ramp.getNextValue();
                data[i] = std::sin (SinDrive::driveToAngle * d * data[i]) * SinDrive::normaliser (d);
            }
        }
    }
}

TEST (SinDrive, BlockMatchesTheFullSineFormBitForBit)
{
    std::mt19937 rng (5);
    // Quiet to hot inputs and drives from transparent to folding: both sine paths and mixed groups.
    for (float level : { 0.05f, 0.4f, 1.0f, 3.0f })
    {
        std::uniform_real_distribution<float> noise (-level, level);
        for (int blockSize : { 1, 3, 4, 7, 64, 509, 512 })
        {
            SinDrive fast, reference;
            fast.setSampleRate (48000.0f);
            reference.setSampleRate (48000.0f);
            // Left and right target pairs, chosen by (b / 3) % 5 and set on blocks 0, 3, 6 and so
            // on.
            const float drives[][2] { { 1.0f, 1.0f }, { 4.3f, 2.0f }, { 0.01f, 9.0f }, { 21.0f, 4.3f }, { 4.3f, 4.3f } };
            for (int b = 0; b < 40; ++b)
            {
                // New targets every few blocks, so ramps run inside blocks and across them.
                if (b % 3 == 0)
                    for (auto* d : { &fast, &reference })
                    {
                        d->leftDrive.setTargetValue (drives[(size_t) (b / 3) % 5][0]);
                        d->rightDrive.setTargetValue (drives[(size_t) (b / 3) % 5][1]);
                    }
                juce::AudioBuffer<float> a (2, blockSize);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        a.setSample (ch, i, noise (rng));
                // The reference gets an identical copy; the comparison below is bit for bit.
                juce::AudioBuffer<float> r (a);
                process (fast, a);
                referenceBlock (reference, r);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        ASSERT_EQ (a.getSample (ch, i), r.getSample (ch, i))
                            << "level " << level << " block " << blockSize << " #" << b << " ch " << ch << " i " << i;
            }
        }
    }
}

class SinDriveSignals : public ::testing::TestWithParam<double> {};

TEST_P (SinDriveSignals, FiniteOutputForSilenceNoiseAndDenormals)
{
    const double rate = GetParam();
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    // 515 samples are 128 groups plus a tail of three. Each drive sees silence, full-scale noise
    // and noise scaled to 1e-38.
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
                        // Silence must come out as exact zero.
                        ASSERT_EQ (y, 0.0f);
                    }
                }
        }
    }
}

// Each rate runs the whole signal test once.
INSTANTIATE_TEST_SUITE_P (SampleRates, SinDriveSignals, ::testing::Values (44100.0, 48000.0, 96000.0, 192000.0));
