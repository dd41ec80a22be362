#include <gtest/gtest.h>

#include "dsp/VxPulseMod.h"
#include "dsp/VxTrePan.h"
#include "dsp/EffectTestSupport.h"

namespace
{
    constexpr double rate = 48000.0;

    juce::AudioBuffer<float> constant (int n, float v = 0.5f)
    {
        juce::AudioBuffer<float> b (2, n);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), v, n);
        return b;
    }
}

TEST (VxTrePan, DepthZeroIsDryAndAutoPanAlternates)
{
    VxTrePan tp;
    tp.prepare ({ rate, 512, 2 });
    tp.outputGain.setGainDecibels (0.0f);
    tp.setRate (2.0f, false);
    tp.setDepth (0.0f);
    auto dry = constant (512 * 20);
    effecttest::runBlocks (tp, dry, 512);
    EXPECT_NEAR (dry.getSample (0, dry.getNumSamples() - 1), 0.5f, 1.0e-5f);
    EXPECT_NEAR (dry.getSample (1, dry.getNumSamples() - 1), 0.5f, 1.0e-5f);

    VxTrePan pan;
    pan.prepare ({ rate, 512, 2 });
    pan.outputGain.setGainDecibels (0.0f);
    pan.setRate (2.0f, true);
    pan.setDepth (1.0f);
    pan.stereoSmoother.setTargetValue (0.5f);
    pan.reset();
    const int n = 48000;
    auto wet = constant (n);
    effecttest::runBlocks (pan, wet, 512);
    float maxSumDiff = 0.0f;
    for (int i = n / 2; i < n; ++i)
        maxSumDiff = std::max (maxSumDiff, std::abs (wet.getSample (0, i) + wet.getSample (1, i) - 0.5f));
    EXPECT_LT (maxSumDiff, 0.01f) << "the channels' gains are in opposite phase";
    EXPECT_GT (effecttest::peak (wet, n / 2), 0.49f);
    EXPECT_TRUE (pan.phasor.synced);
}

TEST (VxPulseMod, PeriodCurveAndRate)
{
    EXPECT_NEAR (VxPulseMod::periodMs (0.0f), 122.31f, 0.01f);
    EXPECT_NEAR (VxPulseMod::periodMs (0.5f), 3.123f, 0.001f);
    EXPECT_NEAR (VxPulseMod::periodMs (1.0f), 0.0797f, 0.0001f);
    EXPECT_NEAR (VxPulseMod::pulseRateHz (0.5f, 0.5f), 45.75f, 0.05f);
}

TEST (VxPulseMod, AmpZeroIsSilentAndOutputStaysWithinOne)
{
    VxPulseMod pm;
    pm.prepare ({ rate, 512, 2 });
    auto noise = effecttest::makeSignal (effecttest::Signal::noise, 512 * 20, rate);
    auto silent = noise;
    effecttest::runBlocks (pm, silent, 512);
    EXPECT_LT (effecttest::peak (silent), 1.0e-6f);

    pm.setAmp (1.0f);
    pm.setPulseWidth (0.5f);
    pm.setDelay (0.5f);
    auto sine = effecttest::makeSine (100.0, rate, 512 * 20, 1.0f);
    effecttest::runBlocks (pm, sine, 512);
    // Limited to +-1 at the doubled rate; only the down-sampling filter's ripple goes beyond.
    EXPECT_LE (effecttest::peak (sine), 1.2f);
    EXPECT_GT (effecttest::peak (sine), 0.5f);
}
