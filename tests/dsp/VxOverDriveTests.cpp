/*
 * Checks an overdrive built on a soft clip curve that is odd and reaches ±1 from an input of 3
 * onward. Drive sets an input gain and an output gain. Before prepare, a drive change takes effect
 * at once. After prepare, it ramps one step per chunk of up to 64 samples, and the gains move only
 * while audio is processed. Blocks with more than two channels, and bypassed contexts, are left
 * untouched.
 */
#include <gtest/gtest.h>

#include "dsp/VxOverDrive.h"
#include "dsp/EffectTestSupport.h"

using effecttest::Signal;

namespace
{
    // Expected input and output gains at drive 0 and at drive 1.
    constexpr float gainInAt0 = 0.3256f, gainOutAt0 = 3.1565f;
    constexpr float gainInAt08 = 11.215f, gainOutAt08 = 1.0f;
}

TEST (VxOverDrive, CurveGoldenValues)
{
    EXPECT_FLOAT_EQ (VxOverDrive::softClip (0.0f), 0.0f);
    // softClip(1) is 28/36, and softLimit is its mirror for negative input.
    EXPECT_NEAR (VxOverDrive::softClip (1.0f), 28.0f / 36.0f, 1.0e-6f);
    EXPECT_FLOAT_EQ (VxOverDrive::softClip (3.0f), 1.0f);
    EXPECT_FLOAT_EQ (VxOverDrive::softClip (5.0f), 1.0f);
    EXPECT_FLOAT_EQ (VxOverDrive::softClip (-5.0f), -1.0f);
    EXPECT_NEAR (VxOverDrive::softLimit (-1.0f), -28.0f / 36.0f, 1.0e-6f);
}

TEST (VxOverDrive, GainsAtTheEndsOfTheDriveRange)
{
    VxOverDrive od;
    EXPECT_NEAR (od.getGainIn(), gainInAt0, 1.0e-4f);
    EXPECT_NEAR (od.getGainOut(), gainOutAt0, 1.0e-3f);

    // Small-signal gain of about 1.03 at drive 0.
    juce::AudioBuffer<float> b (1, 8);
    for (int i = 0; i < 8; ++i)
        b.setSample (0, i, 0.001f);
    od.processBlk (juce::dsp::AudioBlock<float> (b));
    // 0.3256 × 3.1565 ≈ 1.0278, so the curve's slope near zero is 1 and the small-signal gain is
    // the product of the two gains.
    EXPECT_NEAR (b.getSample (0, 7) / 0.001f, 1.0278f, 1.0e-3f);

    od.setDrive (1.0f); // before prepare: taken at once
    EXPECT_NEAR (od.getGainIn(), gainInAt08, 2.0e-3f);
    EXPECT_FLOAT_EQ (od.getGainOut(), gainOutAt08);
}

TEST (VxOverDrive, DriveGlidesInChunksOf64Samples)
{
    // 44.1 kHz: 22 steps, one per chunk of up to 64 samples.
    VxOverDrive od;
    od.prepare (effecttest::spec (44100.0, 4096, 2));
    od.setDrive (1.0f);
    EXPECT_TRUE (od.isRamping());
    EXPECT_NEAR (od.getGainIn(), gainInAt0, 1.0e-4f); // gains follow only while processing

    // At 44.1 kHz the ramp takes 22 chunks. 21 chunks of 64 samples leave it one short, and the
    // next chunk completes it.
    juce::AudioBuffer<float> b (2, 21 * 64);
    b.clear();
    od.processBlk (juce::dsp::AudioBlock<float> (b));
    EXPECT_TRUE (od.isRamping());
    EXPECT_LT (od.getGainIn(), gainInAt08 - 0.1f);

    juce::AudioBuffer<float> c (2, 64);
    c.clear();
    od.processBlk (juce::dsp::AudioBlock<float> (c));
    EXPECT_FALSE (od.isRamping());
    EXPECT_NEAR (od.getGainIn(), gainInAt08, 2.0e-3f);

    // An unchanged value with no ramp recomputes the same gains.
    const auto before = od.getGainIn();
    od.setDrive (1.0f);
    EXPECT_EQ (od.getGainIn(), before);
}

TEST (VxOverDrive, BeyondTheClipTheOutputIsTheOutputGain)
{
    VxOverDrive od;
    od.setDrive (1.0f);
    // Seven samples: one vector group and three scalar ones.
    juce::AudioBuffer<float> b (1, 7);
    for (int i = 0; i < 7; ++i)
        b.setSample (0, i, i % 2 == 0 ? 0.5f : -0.9f);
    od.processBlk (juce::dsp::AudioBlock<float> (b));
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR (b.getSample (0, i), i % 2 == 0 ? od.getGainOut() : -od.getGainOut(), 1.0e-6f) << i;

    // Vector and scalar shaping agree inside the curve too.
    VxOverDrive soft;
    juce::AudioBuffer<float> c (1, 7);
    for (int i = 0; i < 7; ++i)
        c.setSample (0, i, 0.8f);
    soft.processBlk (juce::dsp::AudioBlock<float> (c));
    // Drive 0 keeps 0.3256 · 0.8 well inside the curve, so this compares the vector and scalar
    // paths where the curve still bends.
    const auto expected = soft.getGainOut() * VxOverDrive::softClip (soft.getGainIn() * 0.8f);
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR (c.getSample (0, i), expected, 2.0e-6f) << i;
}

TEST (VxOverDrive, LeavesBypassedAndWideBlocksAlone)
{
    VxOverDrive od;
    od.setDrive (1.0f);

    // A three-channel block is returned unchanged even at drive 1.
    auto three = effecttest::makeSignal (Signal::noise, 64, 48000.0, 3);
    const auto in = three;
    od.processBlk (juce::dsp::AudioBlock<float> (three));
    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (three.getSample (ch, i), in.getSample (ch, i));

    auto two = effecttest::makeSignal (Signal::noise, 64, 48000.0, 2);
    const auto twoIn = two;
    juce::dsp::AudioBlock<float> block (two);
    juce::dsp::ProcessContextReplacing<float> ctx (block);
    ctx.isBypassed = true;
    od.process (ctx);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (two.getSample (0, i), twoIn.getSample (0, i));
}

TEST (VxOverDrive, OutputStaysFiniteAndBounded)
{
    for (double rate : effecttest::sampleRates)
        for (auto kind : { Signal::silence, Signal::noise, Signal::denormal })
        {
            VxOverDrive od;
            od.prepare (effecttest::spec (rate, 512, 2));
            auto b = effecttest::makeSignal (kind, 512 * 8, rate);
            b.applyGain (kind == Signal::noise ? 10.0f : 1.0f);
            float x = 0.0f;
            // The drive rises 0.125 per block through eight blocks. softClip never exceeds 1 in
            // magnitude, so the peak stays within the drive-0 output gain.
            effecttest::runBlocks (od, b, 512, [&] { od.setDrive (x); x += 0.125f; });
            EXPECT_TRUE (effecttest::allFinite (b)) << rate << " " << effecttest::signalName (kind);
            EXPECT_LE (effecttest::peak (b), gainOutAt0 + 1.0e-3f);
        }
}
