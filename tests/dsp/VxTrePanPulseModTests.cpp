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

TEST (VxPulseMod, GainClimbsSixStepsOfFourPointOneThenHoldsForTheDelay)
{
    // A quiet 6 kHz tone shows the gate's gain: no step reaches the +-1 limit.
    constexpr int n = 48000 / 4;
    VxPulseMod pm;
    pm.prepare ({ rate, 512, 2 });
    pm.setAmp (1.0f);
    pm.setPulseWidth (0.5f);
    pm.setDelay (0.4f);
    auto tone = effecttest::makeSine (6000.0, rate, n, 0.05f);
    effecttest::runBlocks (pm, tone, 512);

    // The phase steps by the base-rate increment at twice the rate: a cycle takes half its
    // nominal time.
    const double w = 0.5 * VxPulseMod::periodMs (0.5f) * rate / 1000.0;   // samples per step
    const double d = 0.5 * VxPulseMod::periodMs (0.4f) * rate / 1000.0;   // the hold after the sixth
    const double period = 6.0 * w + d;
    ASSERT_GT (w, 60.0);
    ASSERT_GT (d, 2.0 * w);
    auto levelAround = [&] (double centre)
    {
        const int from = (int) (centre - 0.2 * w), to = (int) (centre + 0.2 * w);
        float p = 0.0f;
        for (int i = from; i < to; ++i)
            p = std::max (p, std::abs (tone.getSample (1, i)));
        return (double) p;
    };
    const double top = 0.05 * 0.001 * std::pow (4.1, 6.0);
    // Where the gain reaches its top step after `from`: 5.5 steps into a cycle, plus the
    // filters' delay, which every other time below is measured from.
    auto riseAfter = [&] (double from)
    {
        bool low = false;
        for (int i = (int) from; i < n - 16; i += 2)
        {
            float level = 0.0f;   // over one cycle of the tone
            for (int j = i; j < i + 8; ++j)
                level = std::max (level, std::abs (tone.getSample (1, j)));
            if (low && level > 0.5 * top)
                return (double) i;
            low = low || level < 0.1 * top;
        }
        return -1.0;
    };

    // Past the first cycle the high-pass and the filters have settled.
    const double rise = riseAfter (period);
    const double nextRise = riseAfter (rise + 0.5 * period);
    ASSERT_GT (rise, 0.0);
    EXPECT_NEAR (nextRise - rise, period, 0.05 * w) << "one climb and hold per cycle";

    // Step 0 lasts half a step and drowns in the down-sampling filter's tail of the top step
    // before it; from step 1 on every step is 4.1 times the one before.
    const double cycleStart = rise - 5.5 * w;
    double previous = levelAround (cycleStart + w);
    EXPECT_NEAR (previous, 0.05 * 0.001 * 4.1, 0.1 * 0.05 * 0.001 * 4.1) << "step 1";
    for (int s = 2; s <= 6; ++s)
    {
        const double level = levelAround (s < 6 ? cycleStart + s * w : rise + 0.25 * w);
        EXPECT_NEAR (level / previous, 4.1, 0.4) << "step " << s;
        previous = level;
    }
    EXPECT_NEAR (previous, top, 0.1 * top) << "the sixth step's gain";
    EXPECT_NEAR (levelAround (rise + 0.5 * w + 0.9 * d), top, 0.1 * top) << "held through the delay";
    EXPECT_LT (levelAround (nextRise - 4.5 * w), 0.01 * top) << "then it starts again from the bottom";
}
