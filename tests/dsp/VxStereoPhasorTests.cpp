/*
 * Drives VxStereoPhasor, and the channel-0-only VxSmoothPhasor beside it, through hand-written
 * ramps, channel layouts, clamping setters and prepared smoothing lengths, then checks
 * VxTrapezoid's shaping of a ramp. Unprepared phasors take frequency and offsets at once, which
 * lets golden ramps be written by hand; prepared ones glide them in over a rate-dependent number
 * of samples. Every run goes through runStereo, which clears a fresh buffer so untouched channels
 * read zero.
 */
#include <gtest/gtest.h>

#include "dsp/VxStereoPhasor.h"

#include <cmath>
#include <vector>

namespace
{
    // An unprepared phasor turns Hz into a per-sample increment at this rate, so increment × 48000
    // gives the frequency for each golden step.
    constexpr float unpreparedRate = 48000.0f;

    struct RampCase
    {
        float startPhase, increment;
        std::vector<float> expected;
        // Phase held after the run; it can differ from the last output, which may be exactly 1.0
        // while the stored phase has wrapped to 0.
        float storedPhase;
    };

    class StereoPhasorRamp : public ::testing::TestWithParam<RampCase> {};

    juce::AudioBuffer<float> runStereo (VxStereoPhasor& phasor, int channels, int n)
    {
        juce::AudioBuffer<float> buffer (channels, n);
        buffer.clear();
        juce::dsp::AudioBlock<float> block (buffer);
        EXPECT_TRUE (phasor.process (block, n));
        return buffer;
    }
}

TEST_P (StereoPhasorRamp, SteadyRampOfBothPhasors)
{
    const auto& c = GetParam();
    const int n = (int) c.expected.size();

    VxStereoPhasor stereo;
    stereo.setFrequency (c.increment * unpreparedRate);
    stereo.phase = c.startPhase;
    const auto out = runStereo (stereo, 1, n);

    VxSmoothPhasor smooth;
    smooth.setFrequency (c.increment * unpreparedRate);
    smooth.phase = c.startPhase;
    juce::AudioBuffer<float> smoothOut (2, n);
    smoothOut.clear();
    juce::dsp::AudioBlock<float> block (smoothOut);
    EXPECT_TRUE (smooth.process (block, n));

    for (int i = 0; i < n; ++i)
    {
        EXPECT_NEAR (out.getSample (0, i), c.expected[(size_t) i], 1.0e-6f) << "sample " << i;
        // Bitwise equal, not near: both phasors must do the same arithmetic on channel 0.
        EXPECT_EQ (smoothOut.getSample (0, i), out.getSample (0, i));
        EXPECT_EQ (smoothOut.getSample (1, i), 0.0f); // the smooth phasor writes channel 0 only
    }

    EXPECT_NEAR (stereo.phase, c.storedPhase, 1.0e-6f);
    EXPECT_NEAR (smooth.phase, c.storedPhase, 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (Golden, StereoPhasorRamp, ::testing::Values (
    RampCase { 0.95f, 0.1f, { 0.05f, 0.15f, 0.25f, 0.35f }, 0.35f },
    RampCase { 0.0f, 0.25f, { 0.25f, 0.5f, 0.75f, 1.0f }, 0.0f },
    RampCase { 0.75f, 0.25f, { 1.0f, 0.25f, 0.5f, 0.75f }, 0.75f },
    // Fewer than four samples: the fmod path.
    RampCase { 0.9f, 0.25f, { 0.15f, 0.4f, 0.65f }, 0.65f }));

TEST (StereoPhasor, StereoOffsetLeadsChannelOneAfterThePhaseOffset)
{
    VxStereoPhasor phasor;
    phasor.setFrequency (0.01f * unpreparedRate);
    phasor.setPhaseOffset (0.5f);
    phasor.setStereoOffset (0.25f);
    EXPECT_EQ (phasor.stereoOffsetValue, 0.25f);

    const auto out = runStereo (phasor, 2, 32);
    for (int i = 0; i < 32; ++i)
    {
        // Each output is the phase after its step, so the ramp starts one increment in; channel 0
        // adds the phase offset and channel 1 adds the stereo offset to channel 0.
        const float ramp = std::fmod (0.01f * (float) (i + 1), 1.0f);
        EXPECT_NEAR (out.getSample (0, i), std::fmod (ramp + 0.5f, 1.0f), 1.0e-5f);
        EXPECT_NEAR (out.getSample (1, i), std::fmod (out.getSample (0, i) + 0.25f, 1.0f), 1.0e-6f);
    }
}

TEST (StereoPhasor, ChannelLayoutRules)
{
    VxStereoPhasor phasor;
    phasor.setFrequency (0.03f * unpreparedRate);

    // Two channels with stereo target 0: an exact copy.
    const auto copy = runStereo (phasor, 2, 17);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ (copy.getSample (1, i), copy.getSample (0, i));

    // One-channel block of a two-channel buffer: no stereo processing.
    phasor.setStereoOffset (0.4f);
    juce::AudioBuffer<float> buffer (2, 9);
    buffer.clear();
    juce::dsp::AudioBlock<float> mono = juce::dsp::AudioBlock<float> (buffer).getSingleChannelBlock (0);
    phasor.process (mono, 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (buffer.getSample (1, i), 0.0f);

    // A sample count below 1 changes nothing.
    const float before = phasor.phase;
    EXPECT_TRUE (phasor.process (mono, 0));
    EXPECT_EQ (phasor.phase, before);
}

TEST (StereoPhasor, PreparedRampLengths)
{
    struct Case { double rate; int frequencySteps; int offsetSteps; };
    // Counts scale with rate: frequency glides for about 0.3 ms (14 samples at 48 kHz, 28 at 96
    // kHz), both offsets for one sample less than 10 ms (479 at 48 kHz).
    for (const auto& c : { Case { 48000.0, 14, 479 }, Case { 44100.0, 13, 440 }, Case { 96000.0, 28, 959 } })
    {
        VxStereoPhasor phasor;
        phasor.prepare ({ c.rate, 1024, 2 });
        EXPECT_TRUE (phasor.initialized);

        phasor.setFrequency (100.0f);
        phasor.setStereoOffset (0.25f);
        phasor.setPhaseOffset (0.5f);

        // Stopping one sample short shows smoothing still running; the single next sample must end
        // it, pinning the length exactly.
        runStereo (phasor, 2, c.frequencySteps - 1);
        EXPECT_TRUE (phasor.frequency.isSmoothing()) << c.rate;
        runStereo (phasor, 2, 1);
        EXPECT_FALSE (phasor.frequency.isSmoothing()) << c.rate;

        runStereo (phasor, 2, c.offsetSteps - c.frequencySteps - 1);
        EXPECT_TRUE (phasor.stereoOffset.isSmoothing()) << c.rate;
        EXPECT_TRUE (phasor.phaseOffset.isSmoothing()) << c.rate;
        runStereo (phasor, 2, 1);
        EXPECT_FALSE (phasor.stereoOffset.isSmoothing()) << c.rate;
        EXPECT_FALSE (phasor.phaseOffset.isSmoothing()) << c.rate;
    }
}

TEST (StereoPhasor, SettersAndReset)
{
    VxStereoPhasor phasor;
    phasor.setPhaseOffset (1.5f);
    // Clamped to 0.9999 above and 0 below, so 1.5 does not wrap round to 0.5.
    EXPECT_EQ (phasor.phaseOffsetValue, 0.9999f);
    EXPECT_EQ (phasor.phaseOffset.getTargetValue(), 0.9999f);
    phasor.setPhaseOffset (-3.0f);
    EXPECT_EQ (phasor.phaseOffset.getTargetValue(), 0.0f);

    phasor.setBpm (1.0f);
    EXPECT_EQ (phasor.bpm, 10.0f);
    phasor.setFrequency (-480.0f);
    // A negative frequency is taken by magnitude: 480 Hz at the unprepared 48 kHz is 0.01 cycles
    // per sample.
    EXPECT_FLOAT_EQ (phasor.frequency.getTargetValue(), 0.01f);

    phasor.prepare ({ 48000.0, 64, 2 });
    phasor.setFrequency (960.0f);
    phasor.phase = 0.4f;
    phasor.reset();
    EXPECT_EQ (phasor.phase, 0.0f);
    EXPECT_FALSE (phasor.frequency.isSmoothing());
    // reset zeroes the phase and jumps the frequency smoother to its target, 960 / 48000 = 0.02,
    // with no glide.
    EXPECT_FLOAT_EQ (phasor.frequency.getCurrentValue(), 0.02f);
}

TEST (StereoPhasor, OutputStaysWithinZeroToOneAtEveryRate)
{
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        VxStereoPhasor phasor;
        phasor.prepare ({ rate, 512, 2 });
        phasor.setPhaseOffset (0.7f);
        phasor.setStereoOffset (0.6f);
        // The last frequency equals the rate, a whole cycle per sample; 511 is not a multiple of
        // four, so every block ends with a short tail.
        for (float hz : { 0.1f, 7.0f, 3000.0f, (float) rate })
        {
            phasor.setFrequency (hz);
            for (int b = 0; b < 6; ++b)
            {
                const auto out = runStereo (phasor, 2, 511);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 511; ++i)
                    {
                        const float v = out.getSample (ch, i);
                        ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << rate << " " << hz << " " << v;
                    }
            }
        }
    }
}

TEST (Trapezoid, RiseHoldFall)
{
    VxTrapezoid trapezoid;
    trapezoid.riseEnd = 0.25f;
    trapezoid.fallStart = 0.5f;

    const float inputs[] { 0.1f, 0.3f, 0.75f, 1.0f, 1.2f, 0.0f, 0.25f, 0.5f };
    // riseEnd 0.25, fallStart 0.5: 0.1 rises to 0.1/0.25 = 0.4, 0.3 holds at 1, 0.75 falls to (1 -
    // 0.75)/(1 - 0.5) = 0.5, and 1.2 goes on below zero to -0.4 unclamped.
    const float expected[] { 0.4f, 1.0f, 0.5f, 0.0f, -0.4f, 0.0f, 1.0f, 1.0f };

    juce::AudioBuffer<float> in (1, 8), out (1, 8);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_NEAR (trapezoid.processSample (inputs[i]), expected[i], 1.0e-6f) << inputs[i];
        in.setSample (0, i, inputs[i]);
    }

    juce::dsp::AudioBlock<float> inBlock (in), outBlock (out);
    trapezoid.processBlock (inBlock, outBlock);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR (out.getSample (0, i), expected[i], 1.0e-6f);

    VxTrapezoid degenerate;
    EXPECT_EQ (degenerate.processSample (0.3f), 1.0f);  // fall start 0: stays 1
    degenerate.riseEnd = 0.0f;
    EXPECT_EQ (degenerate.processSample (-0.1f), 0.0f); // rise end 0: no division
}
