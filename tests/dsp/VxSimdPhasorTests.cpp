/*
 * Checks VxSimdPhasor, which writes a 0-to-1 ramp to channel 0 in groups of four followed by a
 * scalar tail. It covers golden ramps and the stored phase, an exact 1 kept in a group but wrapped
 * for a single sample, that only the requested samples of channel 0 are written, setter limits,
 * the 5 ms increment glide at six rates, that the ramp stays in [0, 1], and that advance lands on
 * the same phase as process. Golden increments are given per sample and turned into Hz at the
 * unprepared rate.
 */
#include <gtest/gtest.h>

#include "dsp/VxSimdPhasor.h"

#include <cmath>
#include <vector>

namespace
{
    // An unprepared phasor has no increment ramp, so setFrequency jumps at once.
    constexpr float unpreparedRate = 48000.0f;

    // Sizes the buffer to n unless a block length is given, expects process to return true, and
    // returns the whole of channel 0.
    std::vector<float> run (VxSimdPhasor& phasor, int n, int blockLength = -1)
    {
        juce::AudioBuffer<float> buffer (1, blockLength < 0 ? n : blockLength);
        buffer.clear();
        juce::dsp::AudioBlock<float> block (buffer);
        EXPECT_TRUE (phasor.process (block, n));
        return { buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples() };
    }

    struct SteadyCase
    {
        float startPhase, increment, offset;
        std::vector<float> expected;
        // Phase expected after the run, without the offset.
        float storedPhase;
    };

    class SimdPhasorSteady : public ::testing::TestWithParam<SteadyCase> {};
}

TEST_P (SimdPhasorSteady, RampValuesAndStoredPhase)
{
    const auto& c = GetParam();
    VxSimdPhasor phasor;
    // Increment times rate gives Hz, for example 0.25 * 48000 = 12000 Hz.
    phasor.setFrequency (c.increment * unpreparedRate);
    phasor.setPos (c.startPhase);
    phasor.setPhaseOffset (c.offset);

    const auto out = run (phasor, (int) c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_NEAR (out[i], c.expected[i], 1.0e-6f) << "sample " << i;

    EXPECT_NEAR (phasor.getCurPhasePos(), c.storedPhase, 1.0e-6f);
}

// Outputs follow each advance, so the first sample is start plus increment. In the offset case,
// 0.625 + 0.125 + 0.5 wraps to 0.25, while the stored phase 0.625 + 4 * 0.125 wraps to 0.125.
INSTANTIATE_TEST_SUITE_P (Golden, SimdPhasorSteady, ::testing::Values (
    // Three samples: only the scalar path.
    SteadyCase { 0.0f, 0.25f, 0.0f, { 0.25f, 0.5f, 0.75f }, 0.75f },
    // A lane landing exactly on 1 keeps 1 in the grouped path.
    SteadyCase { 0.75f, 0.125f, 0.0f, { 0.875f, 1.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f }, 0.75f },
    // Offset added after the lane wrap.
    SteadyCase { 0.625f, 0.125f, 0.5f, { 0.25f, 0.375f, 0.5f, 0.625f }, 0.125f },
    // Grouped samples followed by a scalar tail.
    SteadyCase { 0.0f, 0.1f, 0.0f, { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f }, 0.6f }));

TEST (SimdPhasor, ExactLaneValueOfOneIsKeptButScalarSampleWraps)
{
    VxSimdPhasor phasor;
    phasor.setFrequency (0.25f * unpreparedRate);
    const auto grouped = run (phasor, 4);
    // From 0, steps of 0.25 give 0.25, 0.5, 0.75 and 1.0. The last lane keeps 1, yet the stored
    // phase wraps to 0.
    EXPECT_EQ (grouped[3], 1.0f);
    EXPECT_EQ (phasor.getCurPhasePos(), 0.0f);

    VxSimdPhasor scalar;
    scalar.setFrequency (0.25f * unpreparedRate);
    scalar.setPos (0.75f);
    // A single sample takes the scalar path, so 0.75 + 0.25 wraps to 0.
    EXPECT_EQ (run (scalar, 1)[0], 0.0f);
}

TEST (SimdPhasor, WritesOnlyTheRequestedSamplesOfChannelZero)
{
    VxSimdPhasor phasor;
    phasor.setFrequency (0.01f * unpreparedRate);

    juce::AudioBuffer<float> buffer (2, 16);
    buffer.clear();
    juce::dsp::AudioBlock<float> block (buffer);
    // Asks for 10 of the 16 samples. Samples 10 to 15 and all of channel 1 must stay zero.
    phasor.process (block, 10);

    EXPECT_GT (buffer.getSample (0, 9), 0.0f);
    for (int i = 10; i < 16; ++i)
        EXPECT_EQ (buffer.getSample (0, i), 0.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (buffer.getSample (1, i), 0.0f);

    // More samples than the block holds: only the block is written.
    juce::AudioBuffer<float> small (1, 8);
    juce::dsp::AudioBlock<float> smallBlock (small);
    // 1000 samples asked of an 8-sample block writes only the 8 and still returns true.
    EXPECT_TRUE (phasor.process (smallBlock, 1000));

    const float before = phasor.getCurPhasePos();
    // Zero samples leaves the phase unchanged.
    EXPECT_TRUE (phasor.process (smallBlock, 0));
    EXPECT_EQ (phasor.getCurPhasePos(), before);
}

TEST (SimdPhasor, SettersLimitTheirValues)
{
    VxSimdPhasor phasor;
    phasor.setBpm (5.0f);
    EXPECT_EQ (phasor.bpm, 10.0f);
    // BPM is raised to 10. At the unprepared 48000 rate that is 288000 samples per beat.
    EXPECT_FLOAT_EQ (phasor.getSamplesPerBeat(), 60.0f * 48000.0f / 10.0f);

    phasor.setPhaseOffset (1.5f);
    // The offset is clamped to the range 0 to 0.9999.
    EXPECT_EQ (phasor.phaseOffset, 0.9999f);
    phasor.setPhaseOffset (-0.2f);
    EXPECT_EQ (phasor.phaseOffset, 0.0f);

    // Sync switches on only above 0.5.
    phasor.setSyncedState (0.6f);
    EXPECT_TRUE (phasor.getSyncedState());
    phasor.setSyncedState (0.5f);
    EXPECT_FALSE (phasor.getSyncedState());

    juce::dsp::ProcessSpec spec { 500.0, 64, 1 };
    phasor.prepare (spec);
    // A 500 Hz rate is raised to 1000.
    EXPECT_EQ (phasor.sampleRate, 1000.0f);

    phasor.setFrequency (-100.0f);
    const float negativeTarget = phasor.phaseInc.getTargetValue();
    phasor.setFrequency (100.0f);
    EXPECT_EQ (phasor.phaseInc.getTargetValue(), negativeTarget);
    // The magnitude is used, so -100 and 100 Hz both give 100/1000 = 0.1.
    EXPECT_FLOAT_EQ (negativeTarget, 0.1f);

    // Non-finite rates are ignored rather than poisoning the phase.
    phasor.setFrequency (std::numeric_limits<float>::quiet_NaN());
    phasor.setFrequency (std::numeric_limits<float>::infinity());
    EXPECT_EQ (phasor.phaseInc.getTargetValue(), negativeTarget);
}

TEST (SimdPhasor, PhaseIncFactorIsCyclesPerBeatAndClearedByReset)
{
    VxSimdPhasor phasor;
    phasor.prepare ({ 48000.0, 512, 1 });
    phasor.setBpm (120.0f);
    // At 120 BPM a beat lasts 0.5 s, so 2 Hz is one cycle per beat.
    phasor.setFrequency (2.0f); // one cycle per beat at 120 BPM
    EXPECT_NEAR (phasor.getPhaseIncFactor(), 1.0f, 1.0e-5f);

    phasor.reset();
    EXPECT_EQ (phasor.getPhaseIncFactor(), 0.0f);
    EXPECT_EQ (phasor.getCurPhasePos(), 0.0f);
}

class SimdPhasorRates : public ::testing::TestWithParam<double> {};

TEST_P (SimdPhasorRates, IncrementGlidesOverFiveMilliseconds)
{
    const double rate = GetParam();
    // Five milliseconds, rounded down: 240 samples at 48000 and 220 at 44100.
    const int rampLength = (int) std::floor (rate * 0.005);

    VxSimdPhasor phasor;
    phasor.prepare ({ rate, 4096, 1 });
    phasor.setFrequency (440.0f);
    EXPECT_TRUE (phasor.phaseInc.isSmoothing());

    // The repeated target does not restart the glide.
    run (phasor, rampLength - 1);
    phasor.setFrequency (440.0f);
    EXPECT_TRUE (phasor.phaseInc.isSmoothing());
    // The final step ends the glide.
    run (phasor, 1);
    EXPECT_FALSE (phasor.phaseInc.isSmoothing());

    // Steady afterwards: consecutive samples differ by the target increment.
    const auto out = run (phasor, 64);
    const float inc = (float) (440.0 / rate);
    for (size_t i = 1; i < out.size(); ++i)
    {
        float diff = out[i] - out[i - 1];
        // Adding 1 undoes the wrap between two samples.
        if (diff < 0.0f)
            diff += 1.0f;
        EXPECT_NEAR (diff, inc, 1.0e-5f);
    }
}

TEST_P (SimdPhasorRates, RampStaysWithinZeroToOneForAnyFrequency)
{
    const double rate = GetParam();
    // Ranges from very slow up to 2.7 times the rate, which is 2.7 cycles per sample. Runs of 509
    // samples exercise the scalar tail on every block.
    for (float hz : { 0.01f, 3.0f, 440.0f, (float) rate * 0.3f, (float) rate * 2.7f })
    {
        VxSimdPhasor phasor;
        phasor.prepare ({ rate, 512, 1 });
        phasor.setPhaseOffset (0.3f);
        phasor.setFrequency (hz);
        for (int block = 0; block < 8; ++block)
            for (float v : run (phasor, 509))
                ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << hz << " Hz gave " << v;
    }
}

INSTANTIATE_TEST_SUITE_P (SampleRates, SimdPhasorRates,
                          ::testing::Values (44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0));

namespace
{
    struct AdvanceCase
    {
        const char* name;
        float hz, offset;
        bool ramped;     // the rate changes while prepared: the increment glides
    };

    class SimdPhasorAdvance : public ::testing::TestWithParam<AdvanceCase> {};
}

// A phasor moved on without output lands on the very phase of one that wrote its ramp, block
// after block, so a source switched back on carries on where it would have been.
TEST_P (SimdPhasorAdvance, LandsOnTheSamePhaseAsProcess)
{
    const auto& c = GetParam();
    VxSimdPhasor written, skipped;
    for (auto* p : { &written, &skipped })
    {
        p->prepare ({ 48000.0, 512, 1 });
        p->setFrequency (c.ramped ? 1.0f : c.hz);
        // Reset comes before the offset and position because it clears the phase. In ramped cases
        // the second setFrequency then starts a glide away from 1 Hz.
        p->reset();
        p->setPhaseOffset (c.offset);
        p->setPos (0.3f);
        if (c.ramped)
            p->setFrequency (c.hz);
    }

    juce::AudioBuffer<float> buffer (1, 512);
    juce::dsp::AudioBlock<float> block (buffer);
    // Full, short, odd and single-sample calls mix the grouped and scalar paths, with the phase
    // carried between calls.
    for (int n : { 512, 3, 509, 128, 1, 4, 255, 512, 512 })
    {
        auto sub = block.getSubBlock (0, (size_t) n);
        written.process (sub, n);
        skipped.advance (n);
        // Exact equality: advance must reach the very same float phase as process.
        ASSERT_EQ (written.getCurPhasePos(), skipped.getCurPhasePos()) << c.name << ", after a call of " << n;
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, SimdPhasorAdvance, ::testing::Values (
    AdvanceCase { "slow", 0.37f, 0.0f, false },
    AdvanceCase { "slow with offset", 2.3f, 0.4f, false },
    AdvanceCase { "audio rate, grouped", 9000.0f, 0.0f, false },
    AdvanceCase { "over a quarter cycle a sample", 15000.0f, 0.2f, false },
    AdvanceCase { "gliding", 7.0f, 0.0f, true },
    AdvanceCase { "gliding with offset", 3000.0f, 0.6f, true }));
