/*
 * Checks the ring-modulator parts. The Hilbert engine's two outputs must differ by 90 degrees at
 * equal level, and the knob-to-frequency and knob-to-offset curves must hit fixed points.
 * RingModEngine must give both sidebands with the input removed, and the stereo offset must move
 * its right carrier. VxRingMod3 must be silent until setGain and can run its carrier backwards,
 * and VxRingMod's mix must pass the dry signal at zero. Levels are measured over the second half
 * of each render, past start-up transients.
 */
#include <gtest/gtest.h>

#include "dsp/HilbertEngine.h"
#include "dsp/VxRingMod.h"
#include "dsp/EffectTestSupport.h"
#include "dsp/ToneAnalysis.h"

namespace
{
    constexpr double rate = 48000.0;

    /** Phase of a sine component (radians) by correlating with sin and cos. */
    double phaseAt (const juce::AudioBuffer<float>& b, int ch, int start, int len, double freq)
    {
        // For a component sin(wt + p), the sin correlation grows with cos p and the cos
        // correlation with sin p. So atan2(re, im) returns p.
        double re = 0.0, im = 0.0;
        for (int i = start; i < start + len; ++i)
        {
            const double a = 2.0 * juce::MathConstants<double>::pi * freq * i / rate;
            re += b.getSample (ch, i) * std::cos (a);
            im += b.getSample (ch, i) * std::sin (a);
        }
        return std::atan2 (re, im);
    }

    double phaseLagDegrees (double freq)
    {
        HilbertEngine h;
        h.reset();
        const int n = 48000;
        auto io = effecttest::makeSine (freq, rate, n, 0.5f);
        juce::AudioBuffer<float> a (2, n), b (2, n);
        juce::dsp::AudioBlock<float> ioBlock (io), aBlock (a), bBlock (b);
        h.processBlock (ioBlock, aBlock, bBlock, n);
        // Difference of b's and a's phase in degrees, wrapped into 0 to 360.
        double d = (phaseAt (b, 0, n / 2, n / 2, freq) - phaseAt (a, 0, n / 2, n / 2, freq)) * 180.0 / juce::MathConstants<double>::pi;
        while (d < 0) d += 360.0;
        while (d >= 360.0) d -= 360.0;
        // Both paths must also carry equal RMS level within 0.01.
        EXPECT_NEAR (effecttest::rms (a, 0, n / 2), effecttest::rms (b, 0, n / 2), 0.01) << freq;
        return d;
    }
}

TEST (HilbertEngine, PathBLeadsPathAByNinetyDegrees)
{
    EXPECT_NEAR (phaseLagDegrees (1000.0), 90.0, 1.0);
    EXPECT_NEAR (phaseLagDegrees (5000.0), 90.0, 1.0);
    // At 50 Hz the lead falls to about 77 degrees, pinned with a wider tolerance.
    EXPECT_NEAR (phaseLagDegrees (50.0), 77.0, 2.5);
}

TEST (RingModCurves, GoldenValues)
{
    EXPECT_NEAR (RingModCurves::frequency (0.0f), 1.0f, 1.0e-4f);
    EXPECT_NEAR (RingModCurves::frequency (0.25f), 12.08f, 0.01f);
    EXPECT_NEAR (RingModCurves::frequency (0.3f), 19.05f, 0.01f);
    EXPECT_NEAR (RingModCurves::frequency (0.5f), 115.15f, 0.01f);
    // The curve spans 1 Hz at 0 to 10001 Hz at 1.
    EXPECT_NEAR (RingModCurves::frequency (1.0f), 10001.0f, 0.1f);
    // The sign changes at 0.5 (the processing's curve), with a dead zone around it.
    EXPECT_NEAR (RingModCurves::offset (0.0f), -500.0f, 0.01f);
    EXPECT_NEAR (RingModCurves::offset (0.25f), -37.74f, 0.01f);
    EXPECT_NEAR (RingModCurves::offset (0.6f), -RingModCurves::offset (0.4f), 1.0e-4f);
    EXPECT_GT (RingModCurves::offset (0.6f), 0.0f);
    EXPECT_NEAR (RingModCurves::offset (0.75f), 37.74f, 0.01f);
    EXPECT_EQ (RingModCurves::offset (0.5f), 0.0f);
    // 0.504 still falls inside the dead zone, so the offset is exactly zero.
    EXPECT_EQ (RingModCurves::offset (0.504f), 0.0f);
}

TEST (RingModEngine, BothSidebandsAndNoCarrier)
{
    RingModEngine rm;
    rm.prepare ({ rate, 512, 2 });
    rm.setFreqFactor (0.75f, 0.0f);   // about 1074 Hz
    const int n = 48000;
    auto buffer = effecttest::makeSine (3000.0, rate, n, 0.5f);
    effecttest::runBlocks (rm, buffer, 512);
    const double fc = rm.getCarrierHz();
    ASSERT_NEAR (fc, 1074.4, 1.0);

    for (int ch = 0; ch < 2; ++ch)
    {
        // Sum and difference tones at 3000 ± fc must each exceed 0.2 and match within 0.05. The
        // 3000 Hz input itself must fall below 0.01.
        const double upper = toneanalysis::level (buffer, ch, n / 2, n / 2, 3000.0 + fc, rate);
        const double lower = toneanalysis::level (buffer, ch, n / 2, n / 2, 3000.0 - fc, rate);
        const double input = toneanalysis::level (buffer, ch, n / 2, n / 2, 3000.0, rate);
        EXPECT_GT (upper, 0.2) << ch;
        EXPECT_GT (lower, 0.2) << ch;
        EXPECT_NEAR (upper, lower, 0.05) << ch;
        EXPECT_LT (input, 0.01) << ch;
    }
}

TEST (RingModEngine, StereoOffsetMovesTheRightCarrier)
{
    RingModEngine rm;
    rm.prepare ({ rate, 512, 2 });
    rm.setFreqFactor (0.0f, 0.0f);
    rm.setStereoOffset (0.0f);
    auto buffer = effecttest::makeSine (440.0, rate, 512 * 40, 0.5f);
    effecttest::runBlocks (rm, buffer, 512);
    // Knob 0 with the most negative offset would push the right carrier under 1 Hz, so it is held
    // at 1 Hz.
    EXPECT_NEAR (rm.getRightCarrierHz(), 1.0f, 1.0e-4f) << "never below 1 Hz";

    // 63.5/127 is 0.5, the offset curve's zero point, so the right carrier equals the left.
    rm.setStereoOffset (63.5f / 127.0f);
    effecttest::runBlocks (rm, buffer, 512);
    EXPECT_EQ (rm.getRightCarrierHz(), rm.getCarrierHz());
}

TEST (VxRingMod3, CarrierAndGain)
{
    VxRingMod3 rm;
    rm.prepare ({ rate, 512, 2 });
    auto silent = effecttest::makeSine (440.0, rate, 512, 0.5f);
    effecttest::runBlocks (rm, silent, 512);
    EXPECT_EQ (effecttest::peak (silent), 0.0f) << "silent until setGain";

    rm.setFreqFactor (0.0f, 0.0f);
    // Forty more blocks give the carrier time to settle at -99 Hz.
    for (int i = 0; i < 40; ++i)
        effecttest::runBlocks (rm, silent, 512);
    EXPECT_NEAR (rm.getCarrierHz(), -99.0f, 0.01f) << "runs backwards";

    rm.setFreqFactor (0.5f, 0.5f);
    rm.setGain (0.5f);
    const int n = 48000;
    auto buffer = effecttest::makeSine (2000.0, rate, n, 0.5f);
    // Blocks of 100 samples are not a multiple of four, so the scalar tail runs on every block.
    effecttest::runBlocks (rm, buffer, 100);  // blocks not a multiple of four
    const double fc = rm.getCarrierHz();
    // Knob 0.5 gives the same 115.15 Hz as the curve test.
    EXPECT_NEAR (fc, 115.15, 0.05);
    EXPECT_NEAR (toneanalysis::level (buffer, 0, n / 2, n / 2, 2000.0 + fc, rate), 0.25, 0.03);
    EXPECT_NEAR (toneanalysis::level (buffer, 0, n / 2, n / 2, 2000.0 - fc, rate), 0.25, 0.03);
}

TEST (VxRingMod, MixZeroPassesTheDrySignal)
{
    VxRingMod rm;
    rm.prepare ({ rate, 512, 2 });
    rm.updateParams ({ 0.6f, 0.5f, 0.5f, 0.0f });
    const int n = 512 * 40;
    auto in = effecttest::makeSine (440.0, rate, n, 0.5f);
    auto out = in;
    effecttest::runBlocks (rm, out, 512);
    for (int i = n - 512; i < n; ++i)
        ASSERT_NEAR (out.getSample (1, i), in.getSample (1, i), 1.0e-5f) << i;

    // The final field changes from 0 to 1, which leaves only the wet signal.
    rm.updateParams ({ 0.6f, 0.5f, 0.0f, 1.0f });
    auto wet = in;
    effecttest::runBlocks (rm, wet, 512);
    EXPECT_LT (toneanalysis::level (wet, 0, n / 2, n / 2, 440.0, rate), 0.05) << "only the modulated signal remains";
}
