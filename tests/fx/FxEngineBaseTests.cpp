/*
 * Checks the block gate that every effect engine inherits, and two static helpers of the engine
 * base. GateProbe calls gateIn before its effect and gateOut after it, and the effect either
 * clears the block or passes it unchanged. Feeding it a buffer of ones therefore shows the gains
 * directly: with the silent effect, only what the dry path kept comes out. GateRig owns the host,
 * data model, undo manager and scratch buffers the probe needs, prepares it for 48 kHz stereo and
 * settles it with two off blocks. The last test checks that NaN settings in a slot's record leave
 * the delay engine's previous value in place.
 */
#include "fx/FxTestSupport.h"

using namespace fxtest;

namespace
{
/** An engine whose effect is silence (or the identity): its output shows the gate's gains. */
struct GateProbe : VxFxEngineBase
{
    GateProbe (MasterData& md, bool identity) : VxFxEngineBase (0, fxNone, md), passEffect (identity) {}
    void prepare (const juce::dsp::ProcessSpec& s) override
    {
        spec = s;
        prepareSliders();
        reset();
    }
    void process (const Context& c) override
    {
        // The effect acts between gateIn and gateOut. Clearing the block there leaves only the dry
        // share, so the output samples trace the dry gain.
        auto& b = c.getOutputBlock();
        gateIn (b);
        if (! passEffect)
            b.clear();
        gateOut (b);
    }
    bool passEffect;
};

struct GateRig
{
    FakeHost host;
    juce::UndoManager um;
    MasterData md { host, um };
    // The scratch blocks match prepare's largest block of 512 samples and its two channels.
    juce::AudioBuffer<float> scratchA { 2, 512 }, scratchB { 2, 512 };
    GateProbe probe;

    explicit GateRig (bool identity = false) : probe (md, identity)
    {
        probe.prepare ({ 48000.0, 512, 2 });
        probe.setScratchBlocks (juce::dsp::AudioBlock<float> (scratchA), juce::dsp::AudioBlock<float> (scratchB));
        // Settle with the step off: the dry path at 1.
        run (512, -1, false);
        run (512, -1, false);
    }

    // Builds a fresh stereo buffer of n ones, sets this block's change point and state, and
    // processes it in place. A negative offset places the change at sample 0, as the clamping test
    // expects.
    juce::AudioBuffer<float> run (int n, int offset, bool on)
    {
        juce::AudioBuffer<float> b (2, n);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), 1.0f, n);
        probe.setBlockGate ({ offset, on });
        juce::dsp::AudioBlock<float> blk (b);
        probe.process (juce::dsp::ProcessContextReplacing<float> (blk));
        return b;
    }
};

constexpr int rampSteps = 24; // floor(0.0005 x 48000)
} // namespace

// With the silent effect the output is the dry gain. Samples 0..99 stay at 1. The ramp then reads
// 1 - 1/24 ≈ 0.9583 at sample 100 and reaches 0 at sample 123. Every sample from 124 to 511 is 0.
TEST (StepGate, AnOnChangeAtOffset100KeepsTheOldGainsBeforeItThenFadesOverHalfAMillisecond)
{
    GateRig rig;
    auto out = rig.run (512, 100, true);
    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ (out.getSample (ch, i), 1.0f) << i;
        for (int i = 0; i < rampSteps; ++i)
            EXPECT_NEAR (out.getSample (ch, 100 + i), 1.0f - (float) (i + 1) / rampSteps, 1e-5f) << i;
        for (int i = 100 + rampSteps; i < 512; ++i)
            ASSERT_EQ (out.getSample (ch, i), 0.0f) << i;
    }
}

TEST (StepGate, DryAndWetCrossFadeComplementarilySoAnIdentityEffectStaysUnchanged)
{
    GateRig rig (true);
    // Each case must keep a unity effect at 1.0 on every sample, which holds only if dry and wet
    // gains sum to one throughout. The cases include a change at sample 0 and one with offset -1.
    for (auto [offset, on] : { std::pair { 10, true }, { 300, false }, { -1, true }, { 0, false } })
    {
        auto out = rig.run (512, offset, on);
        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR (out.getSample (1, i), 1.0f, 1e-6f) << offset << " " << i;
    }
}

TEST (StepGate, ChangePointIsClampedAndOneSampleBlocksStepTheRampEachSample)
{
    struct Case { int n, offset, firstRampSample; };
    // The change point is clamped to n - 2: offset 1000 in a 512-sample block ramps from 510,
    // offset 1 in a 2-sample block ramps from 0, and a negative offset ramps from 0.
    for (auto c : { Case { 512, 1000, 510 }, Case { 512, -5, 0 }, Case { 2, 1, 0 } })
    {
        GateRig rig;
        auto out = rig.run (c.n, c.offset, true);
        // k is where the first ramp value must land. The sample before it, when there is one, must
        // still carry the old gain of 1.
        const int k = c.offset < 0 ? 0 : c.firstRampSample;
        if (k > 0)
        {
            EXPECT_EQ (out.getSample (0, k - 1), 1.0f) << c.offset;
        }
        EXPECT_NEAR (out.getSample (0, k), 1.0f - 1.0f / rampSteps, 1e-5f) << c.offset;
    }

    GateRig rig;
    std::vector<float> values;
    // One-sample blocks advance the ramp one step each. The first reads 1 - 1/24, the 24th reads
    // 0, and the 26th value checks that it stays there.
    values.push_back (rig.run (1, 0, true).getSample (0, 0));
    for (int i = 1; i < rampSteps + 2; ++i)
        values.push_back (rig.run (1, -1, true).getSample (0, 0));
    for (int i = 0; i < rampSteps; ++i)
        EXPECT_NEAR (values[(size_t) i], 1.0f - (float) (i + 1) / rampSteps, 1e-5f) << i;
    EXPECT_EQ (values.back(), 0.0f);
}

TEST (StepGate, ResetSettlesBothGainsOnTheirTargets)
{
    GateRig rig;
    rig.run (512, 500, true); // ramp still running at the block's end
    // Reset while mid-ramp jumps both gains to their targets. With the gate on, the next whole
    // block is 0 from its first sample.
    rig.probe.reset();
    auto out = rig.run (64, -1, true);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (out.getSample (0, i), 0.0f);
}

TEST (EngineBase, TapOutReadsThroughTheAllpassInterpolation)
{
    // Each slot holds ten times its index, so each expected value shows which slots were read.
    std::array<float, 8> ring { 0.0f, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f, 70.0f };
    struct Case { int writeIndex, delay; float fraction, state, expected; };
    // Every expectation fits out = x[r] + (1 - fraction)(x[r+1] - state), with r = writeIndex -
    // delay - 1 wrapped into eight slots. For example, writeIndex 1 and delay 2 give r = 6, so 60
    // + 0.5 x (70 - 0) = 95. The updated state must equal the output.
    for (auto c : { Case { 4, 0, 1.0f, 0.0f, 30.0f },          // the sample before the write position
                    Case { 4, 0, 0.0f, 5.0f, 30.0f + 40.0f - 5.0f },
                    Case { 1, 2, 0.5f, 0.0f, 60.0f + 0.5f * 70.0f }, // read position wraps to the end
                    Case { 0, 0, 1.0f, 0.0f, 70.0f } })
    {
        float out = -1.0f, state = c.state;
        VxFxEngineBase::getTapOut (out, c.fraction, state, ring.data() + c.writeIndex, ring.data(), c.delay, 8);
        EXPECT_FLOAT_EQ (out, c.expected) << c.writeIndex << " " << c.delay;
        EXPECT_FLOAT_EQ (state, c.expected);
    }
}

TEST (EngineBase, CreateDelayLineGivesZeroedAlignedChannelsWithTheirEndPointers)
{
    juce::dsp::AudioBlock<float> block;
    juce::HeapBlock<char> store;
    float* begins[2] {};
    float* lasts[2] {};
    float* beforeLasts[2] {};
    // A delay of 100 on 2 channels yields 101 zeroed samples per channel, packed back to back. The
    // first channel starts on a 16-byte boundary, with last at begin + 100 and beforeLast at begin
    // + 99. The later call with 0 channels must give an empty block.
    VxFxEngineBase::createDelayLine (block, store, begins, lasts, beforeLasts, 100, 2);
    ASSERT_EQ (block.getNumChannels(), 2u);
    ASSERT_EQ (block.getNumSamples(), 101u);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (begins[c], block.getChannelPointer ((size_t) c));
        EXPECT_EQ (lasts[c], begins[c] + 100);
        EXPECT_EQ (beforeLasts[c], begins[c] + 99);
        for (int i = 0; i <= 100; ++i)
            ASSERT_EQ (begins[c][i], 0.0f);
    }
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (begins[0]) % 16, 0u);
    EXPECT_EQ (begins[1], begins[0] + 101);
    VxFxEngineBase::createDelayLine (block, store, begins, lasts, beforeLasts, 10, 0);
    EXPECT_EQ (block.getNumChannels(), 0u);
}

TEST (EngineBase, ANaNSettingKeepsThePreviousValue)
{
    SlotRig rig;
    rig.knobs ({ 0.3f, 0.4f, 0.5f, 0.6f }, 0.7f);
    rig.switchTo (2);
    // Slot type 2 is cast to VxSmpDlEngine. Its first delay time is read before the NaN knob and
    // mix are written and compared after one block.
    auto& dl = static_cast<VxSmpDlEngine&> (rig.engine());
    const auto before = dl.getDelaySec (0);
    rig.rec().knobs[0] = std::nanf ("");
    rig.rec().mix = std::nanf ("");
    juce::AudioBuffer<float> b (2, 512);
    b.clear();
    rig.run (b, 0, 512);
    EXPECT_EQ (dl.getDelaySec (0), before);
    EXPECT_TRUE (effecttest::allFinite (b));
}
