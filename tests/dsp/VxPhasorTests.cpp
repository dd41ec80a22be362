/*
 * Checks VxPhasor, a 0-to-1 ramp generator. It covers samples written from phase zero, the phase
 * offset, a second channel shifted by width, the wrap flag returned by process, the 10 ms
 * frequency glide, blocks longer than the prepared size, three host-sync variants and setter
 * limits. Channel 0 carries the ramp with offset added. Channel 1 carries the same ramp shifted by
 * width times half a cycle, or a copy when width is 0.
 */
#include <gtest/gtest.h>

#include "dsp/VxPhasor.h"

#include <cmath>

using vx::vxdsp::VxPhasor;

namespace
{
    // Prepares at 48 kHz on construction, since the glide length depends on the rate.
    struct PreparedPhasor : VxPhasor<float>
    {
        PreparedPhasor()    { prepare ({ 48000.0, 512, 2 }); }
    };
}

TEST (Phasor, SteadyRampFromPhaseZero)
{
    PreparedPhasor phasor;
    phasor.setFrequencyWithoutSmooth (1.0f);

    juce::AudioBuffer<float> buffer (1, 4);
    juce::dsp::AudioBlock<float> block (buffer);
    // At 1 Hz, four samples never wrap, so process returns false. The first written sample is 0,
    // which is the phase before it advances.
    EXPECT_FALSE (phasor.process (block, 4));

    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (buffer.getSample (0, i), (float) i / 48000.0f);
    EXPECT_FLOAT_EQ (phasor.getCurPhasePos(), 4.0f / 48000.0f);
}

TEST (Phasor, OffsetWidthAndWrapFlag)
{
    PreparedPhasor phasor;
    phasor.setFrequencyWithoutSmooth (4800.0f); // 0.1 cycle per sample
    phasor.setPos (0.9f);
    phasor.setPhaseOffset (0.25f);
    phasor.setWidth (1.0f); // half a cycle ahead

    juce::AudioBuffer<float> buffer (2, 3);
    juce::dsp::AudioBlock<float> block (buffer);
    // Phases 0.9, 1.0 and 0.1 plus the 0.25 offset give 0.15, 0.25 and 0.35 after the wrap. The
    // stored phase ends at 0.2.
    EXPECT_TRUE (phasor.process (block, 3)); // 0.9 wraps to 0.2

    EXPECT_NEAR (buffer.getSample (0, 0), 0.15f, 1.0e-6f);
    EXPECT_NEAR (buffer.getSample (0, 1), 0.25f, 1.0e-6f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR (buffer.getSample (1, i), std::fmod (buffer.getSample (0, i) + 0.5f, 1.0f), 1.0e-6f);
    EXPECT_NEAR (phasor.getCurPhasePos(), 0.2f, 1.0e-5f);
    // 0.95 is the stored 0.2 minus the 0.25 offset, wrapped back into range.
    EXPECT_NEAR (phasor.getNonOffsetCurPhasePos(), 0.95f, 1.0e-5f);

    phasor.setWidth2 (1.0f);
    // With width2 at 1, channel 1 follows channel 0 exactly. From 0.2, three steps of 0.1 reach
    // 0.5 without wrapping, hence false.
    EXPECT_FALSE (phasor.process (block, 3));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR (buffer.getSample (1, i), buffer.getSample (0, i), 1.0e-6f);

    // Nothing processed: false and nothing written.
    buffer.clear();
    EXPECT_FALSE (phasor.process (block, 0));
    EXPECT_EQ (buffer.getMagnitude (0, 3), 0.0f);
}

TEST (Phasor, FrequencyGlidesOverTenMilliseconds)
{
    PreparedPhasor phasor;
    phasor.setFrequencyWithoutSmooth (0.0f);
    // The glide starts from 0 Hz. Ten milliseconds at 48000 is 480 samples, so the first step uses
    // 1/480 of the target increment.
    phasor.setFrequency (2.0f);

    float previous = phasor.processSample (0.0f);
    float firstStep = phasor.getCurPhasePos() - previous;
    EXPECT_NEAR (firstStep, 2.0f / 480.0f / 48000.0f, 1.0e-10f);

    for (int i = 1; i < 479; ++i)
    {
        // Setting the same target again halfway must not restart the 480-step glide.
        if (i == 240)
            phasor.setFrequency (2.0f); // the same target again: no restart
        phasor.processSample (0.0f);
    }

    // The 480th step uses the target exactly, and so does every one after it.
    const float before = phasor.getCurPhasePos();
    phasor.processSample (0.0f);
    EXPECT_NEAR (phasor.getCurPhasePos() - before, 2.0f / 48000.0f, 1.0e-8f);
    EXPECT_EQ (phasor.getFrequency(), 2.0f);
    // The phase increment factor ends at the target increment, 2/48000 per sample.
    EXPECT_NEAR (phasor.getPhaseIncFactor(), 2.0f / 48000.0f, 1.0e-10f);
}

TEST (Phasor, GlidingBlockLongerThanAnyBufferStillRamps)
{
    PreparedPhasor phasor;
    phasor.setFrequency (100.0f);

    juce::AudioBuffer<float> buffer (2, 6000);
    juce::dsp::AudioBlock<float> block (buffer);
    // One call of 6000 samples outlasts both the 480-sample glide and the 512-sample block size
    // given to prepare.
    phasor.process (block, 6000);

    for (int i = 0; i < 6000; ++i)
    {
        const float v = buffer.getSample (0, i);
        ASSERT_TRUE (v >= 0.0f && v < 1.0f);
        EXPECT_EQ (buffer.getSample (1, i), v); // width 0: a copy
    }
}

TEST (Phasor, HostSyncVariants)
{
    PreparedPhasor phasor;
    phasor.setBpm (120.0f);
    phasor.setFrequencyWithoutSmooth (1.0f);

    phasor.setPos (0.3f);
    // Sync is off, so the position stays at 0.3.
    phasor.syncToHost (1.25f); // not synced: no change
    EXPECT_EQ (phasor.getCurPhasePos(), 0.3f);

    phasor.setSyncedState (1.0f);
    // With sync on, 1.25 beats at 120 BPM is 0.625 s, which is 0.625 cycles at 1 Hz.
    phasor.syncToHost (1.25f); // 1.25 beats = 0.625 s at 1 Hz
    EXPECT_NEAR (phasor.getCurPhasePos(), 0.625f, 1.0e-6f);

    phasor.setPos (0.63f);
    // From 0.63, which is 0.005 away, syncToHost2 snaps to 0.625.
    phasor.syncToHost2 (1.25f);
    EXPECT_NEAR (phasor.getCurPhasePos(), 0.625f, 1.0e-6f);

    phasor.setPos (0.725f);
    phasor.syncToHost2 (1.25f);
    // From 0.725, which is 0.1 away, it moves only 3 percent of the gap, to 0.722.
    EXPECT_NEAR (phasor.getCurPhasePos(), 0.725f - 0.03f * 0.1f, 1.0e-6f);

    phasor.setPos (0.6255f);
    phasor.syncToHost3 (1.25f);
    // syncToHost3 snaps from 0.6255 (0.0005 away) but leaves 0.63 (0.005 away) untouched.
    EXPECT_NEAR (phasor.getCurPhasePos(), 0.625f, 1.0e-6f);
    phasor.setPos (0.63f);
    phasor.syncToHost3 (1.25f);
    EXPECT_EQ (phasor.getCurPhasePos(), 0.63f);
}

TEST (Phasor, LimitsAndDoubleInstance)
{
    VxPhasor<double> phasor;
    EXPECT_FALSE (phasor.isInitialized());
    phasor.prepare ({ 200.0, 32, 1 });
    EXPECT_TRUE (phasor.isInitialized());
    phasor.setBpm (3.0);
    // BPM is raised to at least 10.
    EXPECT_EQ (phasor.getBpm(), 10.0);
    // The expected 6000 samples per beat uses a rate of 1000, not the 200 passed to prepare.
    EXPECT_DOUBLE_EQ (phasor.getSamplesPerBeat(), 60.0 * 1000.0 / 10.0);

    phasor.setPhaseOffset (2.0);
    // The offset is clamped to 0.9999.
    EXPECT_DOUBLE_EQ (phasor.getPhaseOffset(), 0.9999);
    phasor.setFrequency (-250.0);
    // A negative frequency is stored as its magnitude.
    EXPECT_EQ (phasor.getFrequency(), 250.0);
}
