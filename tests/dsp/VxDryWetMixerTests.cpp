/*
 * Checks the dry/wet mixer: the gain targets for each mixing rule, and the dry ring held in
 * external memory handed over with setDryBlock. It also covers whole and fractional latency on the
 * dry path, linear smoothing of proportion changes, and a split mix that holds its gains until an
 * offset. Further cases share one store between two mixers, run with no store at all, reset, and
 * use the double instantiation. Each test pushes dry samples before mixing the wet block in place,
 * and most set smoothing to 0 so expected samples can be written out directly.
 */
#include <gtest/gtest.h>

#include "dsp/VxDryWetMixer.h"
#include "dsp/EffectTestSupport.h"

using Rule = juce::dsp::DryWetMixingRule;
using effecttest::DryStore;

namespace
{
    // Expected dry and wet gain for one rule at one proportion.
    struct GainCase { Rule rule; float wet; float dryGain; float wetGain; };

    // Linear gives dry 1 - w and wet w. The balanced cases fit dry = min (1, 2 (1 - w)) and wet =
    // min (1, 2w), so wet 0.8 leaves dry 0.4. Square-root 3 dB at 0.35355 gives wet ≈ sqrt 0.35355
    // ≈ 0.5946 and dry ≈ sqrt 0.64645 ≈ 0.8040.
    const GainCase gainCases[] = {
        { Rule::linear,          0.25f, 0.75f,    0.25f },
        { Rule::balanced,        0.5f,  1.0f,     1.0f },
        { Rule::balanced,        0.0f,  1.0f,     0.0f },
        { Rule::balanced,        0.8f,  0.4f,     1.0f },
        { Rule::sin3dB,          0.5f,  0.70711f, 0.70711f },
        { Rule::sin4p5dB,        0.5f,  0.59460f, 0.59460f },
        { Rule::sin6dB,          0.5f,  0.5f,     0.5f },
        { Rule::squareRoot3dB,   0.5f,  0.70711f, 0.70711f },
        // the lo-fi and clipper pass mix^1.5: mix 0.5 -> 0.35355
        { Rule::squareRoot3dB,   0.35355f, 0.80399f, 0.59460f },
        { Rule::squareRoot4p5dB, 0.5f,  0.59460f, 0.59460f },
        { Rule::squareRoot3dB,   1.5f,  0.0f,     1.0f },   // clamped to 1
    };

    // Dry goes in first so the mix has it to read; the wet block is overwritten with the mix.
    void pushAndMix (VxDryWetMixer<float>& m, juce::AudioBuffer<float>& dry, juce::AudioBuffer<float>& wet)
    {
        juce::dsp::AudioBlock<float> dryBlock (dry), wetBlock (wet);
        m.pushDrySamples (juce::dsp::AudioBlock<const float> (dryBlock));
        m.mixWetSamples (wetBlock);
    }

    // A rising ramp of 0.001 per sample, with the second channel 1 above the first, so a misplaced
    // or swapped sample shows.
    juce::AudioBuffer<float> ramp (int n, float offset = 0.0f)
    {
        juce::AudioBuffer<float> b (2, n);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                b.setSample (ch, i, offset + 0.001f * (float) i + (float) ch);
        return b;
    }
}

TEST (VxDryWetMixer, GainTargetsFollowTheRuleTable)
{
    for (const auto& c : gainCases)
    {
        VxDryWetMixer<float> m;
        m.setMixingRule (c.rule);
        m.setWetMixProportion (c.wet);
        EXPECT_NEAR (m.getDryGainTarget(), c.dryGain, 1.0e-4f) << "rule " << (int) c.rule << " wet " << c.wet;
        EXPECT_NEAR (m.getWetGainTarget(), c.wetGain, 1.0e-4f) << "rule " << (int) c.rule << " wet " << c.wet;
    }
}

TEST (VxDryWetMixer, NewMixerPassesWetAndConsumesDry)
{
    VxDryWetMixer<float> m;
    m.prepare (effecttest::spec (44100.0, 64));
    DryStore store (64);
    m.setDryBlock (store.block);

    auto dry = ramp (64, 5.0f);
    auto wet = ramp (64);
    const auto expected = wet;
    // A fresh mixer is expected to leave the wet block untouched and still consume the pushed dry,
    // leaving nothing readable.
    pushAndMix (m, dry, wet);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            ASSERT_FLOAT_EQ (wet.getSample (ch, i), expected.getSample (ch, i));
    EXPECT_EQ (m.getNumReadable(), 0u);
}

TEST (VxDryWetMixer, DryRingWrapsAcrossBlocksOfAnotherLength)
{
    // Capacity 100 with 64-sample blocks: reads and writes wrap at different places.
    VxDryWetMixer<float> m;
    m.prepare (effecttest::spec (44100.0, 64));
    m.setSmthSec (0.0);
    m.setWetMixProportion (0.0f); // linear: dry 1, wet 0
    // With capacity 100 and 64-sample blocks, the second block's write wraps after 36 samples, and
    // later blocks wrap at other points.
    DryStore store (100);
    m.setDryBlock (store.block);

    for (int b = 0; b < 7; ++b)
    {
        auto dry = ramp (64, (float) b);
        auto wet = ramp (64, 100.0f);
        const auto expected = dry;
        // With no smoothing and proportion 0 under the linear rule, the output is exactly the dry
        // signal.
        pushAndMix (m, dry, wet);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_FLOAT_EQ (wet.getSample (ch, i), expected.getSample (ch, i)) << "block " << b << " sample " << i;
    }
}

TEST (VxDryWetMixer, WetBlockLongerThanStoreGetsDryOnlyOnItsCapacity)
{
    VxDryWetMixer<float> m;
    m.prepare (effecttest::spec (44100.0, 64));
    m.setSmthSec (0.0);
    m.setMixingRule (Rule::balanced);
    m.setWetMixProportion (0.5f); // dry 1, wet 1
    // Only 40 of the 64 dry samples fit in this store.
    DryStore store (40);
    m.setDryBlock (store.block);

    juce::AudioBuffer<float> dry (2, 64), wet (2, 64);
    dry.clear();
    wet.clear();
    for (int i = 0; i < 64; ++i)
        dry.setSample (0, i, 1.0f);
    pushAndMix (m, dry, wet);

    // Under balanced 0.5 both gains are 1, so the first 40 outputs are dry 1 plus wet 0 and the
    // rest carry no dry.
    for (int i = 0; i < 64; ++i)
        EXPECT_FLOAT_EQ (wet.getSample (0, i), i < 40 ? 1.0f : 0.0f) << i;
}

TEST (VxDryWetMixer, LatencyDelaysTheDrySignal)
{
    VxDryWetMixer<float> m;
    m.prepare (effecttest::spec (44100.0, 64));
    m.setSmthSec (0.0);
    m.setWetMixProportion (0.0f);
    // With latency 3, the first three outputs are zeros and then comes dry shifted by three
    // samples.
    m.setWetLatency (3.0f);
    DryStore store (64);
    m.setDryBlock (store.block);

    auto dry = ramp (64, 1.0f);
    auto wet = dry;
    pushAndMix (m, dry, wet);

    for (int i = 0; i < 64; ++i)
        EXPECT_FLOAT_EQ (wet.getSample (0, i), i < 3 ? 0.0f : dry.getSample (0, i - 3)) << i;
}

TEST (VxDryWetMixer, WholeLatencyHoldsAcrossBlocksAndSmallMaximums)
{
    // Latency 3 with a maximum of 2 (the line still takes 3), in blocks shorter than the
    // latency and across the ring's wrap: the dry signal is the input 3 samples late.
    VxDryWetMixer<float> m (2);
    m.prepare (effecttest::spec (44100.0, 64));
    m.setSmthSec (0.0);
    m.setWetMixProportion (0.0f);
    m.setWetLatency (3.0f);
    EXPECT_EQ (m.getWetLatency(), 3.0f);
    DryStore store (50);
    m.setDryBlock (store.block);

    auto input = ramp (200, 1.0f);
    auto output = input;
    juce::dsp::AudioBlock<float> in (input), out (output);
    size_t start = 0;
    // Lengths 2 and 1 are shorter than the latency, and 200 samples through a 50-sample store wrap
    // the ring several times.
    for (size_t len : { 2u, 1u, 40u, 50u, 7u, 50u, 50u })
    {
        auto dry = in.getSubBlock (start, len);
        auto wet = out.getSubBlock (start, len);
        m.pushDrySamples (juce::dsp::AudioBlock<const float> (dry));
        m.mixWetSamples (wet);
        start += len;
    }
    ASSERT_EQ (start, 200u);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 200; ++i)
            ASSERT_FLOAT_EQ (output.getSample (ch, i), i < 3 ? 0.0f : input.getSample (ch, i - 3)) << ch << " " << i;
}

TEST (VxDryWetMixer, FractionalLatencySettlesOnAConstant)
{
    VxDryWetMixer<float> m;
    m.prepare (effecttest::spec (44100.0, 64));
    m.setSmthSec (0.0);
    m.setWetMixProportion (0.0f);
    // A half-sample delay: a constant 0.5 input must settle to 0.5 by the fourth block, whatever
    // the interpolation does on the way.
    m.setWetLatency (2.5f);
    DryStore store (64);
    m.setDryBlock (store.block);

    juce::AudioBuffer<float> dry (2, 64), wet (2, 64);
    for (int b = 0; b < 4; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                dry.setSample (ch, i, 0.5f);
        wet.clear();
        pushAndMix (m, dry, wet);
    }
    EXPECT_NEAR (wet.getSample (0, 63), 0.5f, 1.0e-5f);
    EXPECT_NEAR (wet.getSample (1, 0), 0.5f, 1.0e-5f);
}

TEST (VxDryWetMixer, ProportionChangeRampsLinearlyOverTheSmoothingTime)
{
    VxDryWetMixer<float> m;
    // Set before prepare; the test expects the mix to start at 0 with no ramp, and only the change
    // after prepare ramps.
    m.setWetMixProportion (0.0f);
    m.prepare (effecttest::spec (44100.0, 4096));
    DryStore store (4096);
    m.setDryBlock (store.block);

    m.setWetMixProportion (1.0f); // 0.05 s at 44.1 kHz: 2205 steps
    juce::AudioBuffer<float> dry (2, 4096), wet (2, 4096);
    dry.clear();
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4096; ++i)
            wet.setSample (ch, i, 1.0f);
    pushAndMix (m, dry, wet);

    // Dry is silent and wet is 1, so each output is the wet gain. Sample i carries (i + 1) / 2205,
    // reaching 1 at sample 2204.
    EXPECT_NEAR (wet.getSample (0, 0), 1.0f / 2205.0f, 1.0e-6f);
    EXPECT_NEAR (wet.getSample (0, 1102), 1103.0f / 2205.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (wet.getSample (0, 2204), 1.0f);
    EXPECT_FLOAT_EQ (wet.getSample (1, 3000), 1.0f);
    EXPECT_FALSE (m.isSmoothing());
}

TEST (VxDryWetMixer, SplitMixHoldsGainsUntilTheOffset)
{
    auto run = [] (bool split, int offset)
    {
        VxDryWetMixer<float> m;
        m.setWetMixProportion (0.0f);
        m.prepare (effecttest::spec (44100.0, 256));
        m.setSmthSec (0.001); // 44 steps
        DryStore store (256);
        m.setDryBlock (store.block);
        m.setWetMixProportion (1.0f);
        // The offset of 100 is where mixWetSamples2 starts the gain ramp.
        m.setOffset (offset);
        auto dry = ramp (256, 2.0f);
        auto wet = ramp (256, -1.0f);
        juce::dsp::AudioBlock<float> dryBlock (dry), wetBlock (wet);
        m.pushDrySamples (juce::dsp::AudioBlock<const float> (dryBlock));
        if (split)
            m.mixWetSamples2 (wetBlock);
        else
            m.mixWetSamples (wetBlock);
        return wet;
    };

    const auto plain = run (false, 0);
    const auto zeroSplit = run (true, 0);
    // With offset 0 the split mix must equal the plain mix.
    for (int i = 0; i < 256; ++i)
        ASSERT_FLOAT_EQ (plain.getSample (0, i), zeroSplit.getSample (0, i));

    // Held at dry 1, wet 0 up to the offset, then the ramp starts there.
    const auto split = run (true, 100);
    const auto dry = ramp (256, 2.0f);
    for (int i = 0; i < 100; ++i)
        ASSERT_FLOAT_EQ (split.getSample (0, i), dry.getSample (0, i)) << i;
    // First ramp step at sample 100 (linear rule over 44 steps): wet 1/44, dry 43/44.
    const auto wetIn = ramp (256, -1.0f);
    EXPECT_NEAR (split.getSample (0, 100), wetIn.getSample (0, 100) / 44.0f + dry.getSample (0, 100) * 43.0f / 44.0f, 1.0e-5f);
}

TEST (VxDryWetMixer, MixersSharingOneStoreMatchSeparateStores)
{
    auto run = [] (bool shared)
    {
        VxDryWetMixer<float> a, b;
        for (auto* m : { &a, &b })
        {
            m->setMixingRule (Rule::squareRoot3dB);
            m->prepare (effecttest::spec (48000.0, 128));
        }
        a.setWetMixProportion (0.3f);
        b.setWetMixProportion (0.7f);

        DryStore one (128), two (128);
        a.setDryBlock (one.block);
        // With shared set, b writes into the same memory that a has just read from.
        b.setDryBlock (shared ? one.block : two.block);

        auto signal = effecttest::makeSignal (effecttest::Signal::noise, 128 * 5, 48000.0);
        juce::dsp::AudioBlock<float> all (signal);
        for (int s = 0; s < 5; ++s)
        {
            auto block = all.getSubBlock ((size_t) s * 128, 128);
            for (auto* m : { &a, &b })
            {
                m->pushDrySamples (juce::dsp::AudioBlock<const float> (block));
                // The wet signal is the dry block halved in place, and b's dry is a's output, so
                // the two mixers are chained.
                block.multiplyBy (0.5f);
                m->mixWetSamples (block);
            }
        }
        return signal;
    };

    const auto shared = run (true);
    const auto separate = run (false);
    // One store serves both mixers only if each consumes its dry before the next push, so the
    // outputs must match exactly.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < shared.getNumSamples(); ++i)
            ASSERT_FLOAT_EQ (shared.getSample (ch, i), separate.getSample (ch, i));
}

TEST (VxDryWetMixer, WithoutDryStoragePassesTheSignalThrough)
{
    // Used before its owner handed over dry memory: no ring arithmetic on a capacity of 0.
    for (const auto* rule : { "linear", "squareRoot3dB" })
    {
        VxDryWetMixer<float> m;
        m.setMixingRule (std::string (rule) == "linear" ? Rule::linear : Rule::squareRoot3dB);
        m.prepare (effecttest::spec (44100.0, 64));
        m.setWetMixProportion (0.5f);

        auto dry = ramp (64, 3.0f);
        auto wet = ramp (64, -2.0f);
        const auto expected = wet;
        pushAndMix (m, dry, wet);
        // With no store, the split mix is also expected to pass the signal through unchanged.
        m.mixWetSamples2 (juce::dsp::AudioBlock<float> (wet));

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_FLOAT_EQ (wet.getSample (ch, i), expected.getSample (ch, i)) << rule;
        EXPECT_EQ (m.getNumReadable(), 0u);
    }
}

TEST (VxDryWetMixer, ResetDiscardsStoredDry)
{
    VxDryWetMixer<float> m;
    m.prepare (effecttest::spec (44100.0, 64));
    m.setSmthSec (0.0);
    m.setWetMixProportion (0.0f);
    DryStore store (64);
    m.setDryBlock (store.block);

    auto dry = ramp (64, 1.0f);
    juce::dsp::AudioBlock<float> dryBlock (dry);
    m.pushDrySamples (juce::dsp::AudioBlock<const float> (dryBlock));
    // reset drops the pushed dry, so a wet block of zeros under dry gain 1 stays silent.
    m.reset();

    juce::AudioBuffer<float> wet (2, 64);
    wet.clear();
    m.mixWetSamples (juce::dsp::AudioBlock<float> (wet));
    EXPECT_EQ (effecttest::peak (wet), 0.0f);
}

TEST (VxDryWetMixer, DoubleVariantMixes)
{
    VxDryWetMixer<double> m;
    m.setMixingRule (Rule::squareRoot3dB);
    m.prepare (effecttest::spec (44100.0, 8));
    m.setSmthSec (0.0);
    m.setWetMixProportion (0.5);
    juce::HeapBlock<char> mem;
    // A one-channel, eight-sample block backed by mem serves as the dry storage.
    juce::dsp::AudioBlock<double> store (mem, 1, 8);
    m.setDryBlock (store);

    juce::AudioBuffer<double> dry (1, 8), wet (1, 8);
    for (int i = 0; i < 8; ++i)
    {
        dry.setSample (0, i, 1.0);
        wet.setSample (0, i, 2.0);
    }
    juce::dsp::AudioBlock<double> dryBlock (dry), wetBlock (wet);
    m.pushDrySamples (juce::dsp::AudioBlock<const double> (dryBlock));
    m.mixWetSamples (wetBlock);
    // Square-root 3 dB at 0.5 gives sqrt 0.5 to both sides, so the output is (1 + 2) × 0.7071 ≈
    // 2.1213.
    EXPECT_NEAR (wet.getSample (0, 5), 3.0 * std::sqrt (0.5), 1.0e-12);
}
