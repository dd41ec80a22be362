/*
 * Tests a two-channel comb echo through its static mappings and by running buffers through it with
 * the shared effecttest helpers. The first test checks the ends of the delay curve in both ranges,
 * the ends of the loop drive and the tone targets. The other tests prepare an instance, set gain,
 * mix, tone and feedback, then force a delay so processing starts from it and measure the output.
 * Each test builds its own instance, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include "dsp/VxDualComb.h"
#include "dsp/EffectTestSupport.h"

namespace
{
    constexpr double rate = 48000.0;
}

TEST (VxDualComb, DelayCurveToneAndDrive)
{
    // Both ranges start at 1 ms for a setting of 0; only the top end differs, about 35 ms in the
    // short range and about 0.3 s in the long one.
    EXPECT_NEAR (VxDualComb::delaySeconds (0.0f, false), 0.001f, 1.0e-7f);
    EXPECT_NEAR (VxDualComb::delaySeconds (0.0f, true), 0.001f, 1.0e-7f);
    EXPECT_NEAR (VxDualComb::delaySeconds (1.0f, false), 0.03496f, 1.0e-5f);
    EXPECT_NEAR (VxDualComb::delaySeconds (1.0f, true), 0.29969f, 1.0e-5f);
    // The loop drive runs from 0.3 at a setting of 0 to 0.999 at 1.
    EXPECT_NEAR (VxDualComb::loopDrive (0.0f), 0.3f, 1.0e-6f);
    EXPECT_NEAR (VxDualComb::loopDrive (1.0f), 0.999f, 1.0e-6f);

    VxDualComb c;
    // The tone target falls as the setting rises: 0 gives 0.9, 0.5 gives 0.5 and 0.995 gives 0.01.
    for (auto [x, t] : { std::pair { 0.0f, 0.9f }, { 0.5f, 0.5f }, { 0.995f, 0.01f } })
    {
        c.setTone (x);
        EXPECT_NEAR (c.getToneTarget(), t, 1.0e-6f) << x;
    }
}

TEST (VxDualComb, ForcedDelaysApplyFromTheFirstSampleAndGlideOtherwise)
{
    VxDualComb c;
    c.prepare ({ rate, 512, 2 });
    c.setGain (0.5f);
    // A forced delay takes effect at once, so after one block the comb delay read back equals the
    // short-range value for 0.5 exactly.
    c.forceToSetDelayTime (0.5f, false, 0.2f, false);
    auto buffer = effecttest::makeSignal (effecttest::Signal::silence, 512, rate);
    effecttest::runBlocks (c, buffer, 512);
    EXPECT_NEAR (c.getCombDelay(), VxDualComb::delaySeconds (0.5f, false), 1.0e-6f);

    // setDelayRaw only moves the target, so one 512-sample block later the delay must lie strictly
    // between the old and new values.
    c.setDelayRaw (1.0f, true, 0.2f, false);
    effecttest::runBlocks (c, buffer, 512);
    EXPECT_GT (c.getCombDelay(), VxDualComb::delaySeconds (0.5f, false));
    EXPECT_LT (c.getCombDelay(), VxDualComb::delaySeconds (1.0f, true)) << "glides at 9 Hz";
}

TEST (VxDualComb, CombResonatesAtItsDelay)
{
    // A 5 ms comb passes 200 Hz harmonics and notches between them.
    auto gainAt = [] (double freq)
    {
        VxDualComb c;
        c.prepare ({ rate, 512, 2 });
        c.setGain (0.5f);
        c.setMix (1.0f);
        c.setTone (0.995f);
        c.setFb (1.0f, false);
        const float raw = 0.0f;
        // Find the setting that gives 5 ms in the short range.
        float lo = 0.0f, hi = 1.0f;
        // Bisection, assuming the curve rises with the setting: 40 halvings of [0, 1] leave lo as
        // the setting just below 5 ms.
        for (int i = 0; i < 40; ++i)
        {
            const float mid = 0.5f * (lo + hi);
            (VxDualComb::delaySeconds (mid, false) < 0.005f ? lo : hi) = mid;
        }
        juce::ignoreUnused (raw);
        c.forceToSetDelayTime (lo, false, 0.0f, false);
        return effecttest::sineGain (c, freq, rate, 48000, 512, {}, 0.05f);
    };

    // 1000 Hz is the fifth multiple of 200 Hz and falls on a peak; 1100 Hz lies halfway between
    // the peaks at 1000 and 1200 Hz, on a notch.
    const double peakGain = gainAt (1000.0);
    const double notchGain = gainAt (1100.0);
    EXPECT_GT (peakGain, 2.0 * notchGain) << peakGain << " vs " << notchGain;
}

TEST (VxDualComb, SilenceDecaysToSilence)
{
    VxDualComb c;
    c.prepare ({ rate, 512, 2 });
    c.setGain (0.5f);
    c.setMix (1.0f);
    c.setFb (0.5f, true);
    c.forceToSetDelayTime (0.4f, false, 0.3f, false);
    // The delay is forced again after reset, so the run starts at the chosen delay whatever reset
    // did to it.
    c.reset();
    c.forceToSetDelayTime (0.4f, false, 0.3f, false);
    // Four seconds of silence with a unit impulse at sample 0 in both channels.
    auto impulse = effecttest::makeSignal (effecttest::Signal::silence, 48000 * 4, rate);
    impulse.setSample (0, 0, 1.0f);
    impulse.setSample (1, 0, 1.0f);
    effecttest::runBlocks (c, impulse, 512);
    EXPECT_GT (effecttest::peak (impulse), 0.01f);
    // The last 512 samples must be under 1e-4, so the feedback at 0.5 dies away instead of
    // sustaining.
    EXPECT_LT (effecttest::peak (impulse, impulse.getNumSamples() - 512), 1.0e-4f);
}

TEST (VxDualComb, CrossModeSendsEachChannelsEchoToTheOther)
{
    // An impulse on the left only; the echoes that follow it, channel by channel.
    auto echoes = [] (bool cross)
    {
        VxDualComb c;
        c.prepare ({ rate, 512, 2 });
        c.setGain (0.5f);
        c.setMix (1.0f);
        c.setTone (0.995f);
        c.setFb (0.5f, cross);
        c.forceToSetDelayTime (0.5f, false, 0.0f, false);
        c.reset();
        c.forceToSetDelayTime (0.5f, false, 0.0f, false);
        auto buffer = effecttest::makeSignal (effecttest::Signal::silence, 8192, rate);
        buffer.setSample (0, 0, 1.0f);
        effecttest::runBlocks (c, buffer, 512);
        // The left measure skips the first 16 samples, where the impulse was written; the right
        // measure covers the whole buffer.
        return std::pair { effecttest::rms (buffer, 0, 16), effecttest::rms (buffer, 1, 0) };
    };

    const auto [straightLeft, straightRight] = echoes (false);
    EXPECT_GT (straightLeft, 1.0e-3);
    // Exact zero: with cross off, nothing may leak into the right channel.
    EXPECT_EQ (straightRight, 0.0) << "without cross the right channel stays silent";

    const auto [crossedLeft, crossedRight] = echoes (true);
    EXPECT_GT (crossedRight, 0.01 * crossedLeft) << "the echoes cross to the right channel";
    EXPECT_GT (crossedLeft, 1.0e-3) << "and come back to the left";
}
