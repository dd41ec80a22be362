/*
 * Checks a ladder filter: its gain and pole values after setDrive and setCutoffFrequencyHz, the
 * timing of its resonance glide, the magnitude response of each mode, state clearing on a mode
 * change, and finite output at several rates. To process audio, the tests call updateSmoothers
 * once per sample before processSample runs on both channels, so smoothed values advance one step
 * per sample. Without that call, a new cutoff or resonance would not reach the coefficients being
 * checked.
 */
#include <gtest/gtest.h>

#include "dsp/VxLadderFilter.h"
#include "dsp/EffectTestSupport.h"

using Ladder = VxLadderFilter<float>;
using Mode = juce::dsp::LadderFilterMode;

namespace
{
    // Returns the filter's gain at one frequency as an RMS ratio of output to input, using the
    // same effecttest::rms arguments for both buffers. n is half a second of samples, for example
    // 24000 at 48 kHz, and the sine amplitude is kept low at 0.05.
    double ladderGain (Mode mode, double freq, double cutoff = 1000.0, double rate = 48000.0)
    {
        Ladder f;
        f.prepare ({ rate, 512, 2 });
        f.setDrive (1.0f);
        f.setMode (mode);
        // The second argument is channel 1's cutoff offset. At 0, both channels run at the same
        // cutoff.
        f.setCutoffFrequencyHz ((float) cutoff, 0.0f);
        const int n = (int) rate / 2;
        auto in = effecttest::makeSine (freq, rate, n, 0.05f);
        auto out = in;
        for (int i = 0; i < n; ++i)
        {
            f.updateSmoothers();
            for (int ch = 0; ch < 2; ++ch)
                out.setSample (ch, i, f.processSample (in.getSample (ch, i), (size_t) ch));
        }
        return effecttest::rms (out, 1, n / 2) / effecttest::rms (in, 1, n / 2);
    }
}

TEST (VxLadderFilter, DriveGainsAndPoleValues)
{
    Ladder f;
    // Golden gains for the default drive, then for drive 1.
    EXPECT_NEAR (f.getGain(), 0.76730f, 1.0e-4f);
    EXPECT_NEAR (f.getGain2(), 0.98789f, 1.0e-4f);
    f.setDrive (1.0f);
    EXPECT_NEAR (f.getGain(), 1.0006f, 1.0e-5f);

    f.prepare ({ 44100.0, 512, 2 });
    f.setCutoffFrequencyHz (1000.0f, 0.0f);
    f.updateSmoothers();
    // 0.86721 is exp(-2π·1000/44100), the same pole formula that the channel 1 checks below use.
    EXPECT_NEAR (f.getPole (0), 0.86721f, 1.0e-5f);

    // Channel 1's offset cutoff is limited to [20 Hz, min(rate / 2, 22 kHz)]; channel 0 is not.
    f.prepare ({ 48000.0, 512, 2 });
    // From 15 kHz, offset 1 lands on the ceiling min(24000, 22000) = 22000 at 48 kHz. From 1 kHz,
    // offset -10 lands on the 20 Hz floor.
    f.setCutoffFrequencyHz (15000.0f, 1.0f);
    f.updateSmoothers();
    EXPECT_NEAR (f.getPole (1), std::exp (-2.0f * juce::MathConstants<float>::pi * 22000.0f / 48000.0f), 1.0e-5f);
    f.setCutoffFrequencyHz (1000.0f, -10.0f);
    f.updateSmoothers();
    EXPECT_NEAR (f.getPole (1), std::exp (-2.0f * juce::MathConstants<float>::pi * 20.0f / 48000.0f), 1.0e-5f);

    // A huge or non-finite cutoff never leaves the pole outside (0, 1).
    f.setCutoffFrequencyHz (1.0e9f, 0.0f);
    f.updateSmoothers();
    EXPECT_GT (f.getPole (0), 0.0f);
    // A NaN cutoff must not turn into a NaN pole that would poison every later sample.
    f.setCutoffFrequencyHz (std::numeric_limits<float>::quiet_NaN(), 0.0f);
    f.updateSmoothers();
    EXPECT_TRUE (std::isfinite (f.getPole (0)));
}

TEST (VxLadderFilter, ResonanceGlidesOverFiftyMilliseconds)
{
    Ladder f;
    f.prepare ({ 48000.0, 512, 2 });
    // After the first update, the default scaled resonance reads 0.1.
    f.updateSmoothers();
    EXPECT_FLOAT_EQ (f.getScaledResonance(), 0.1f);
    f.setResonance (1.0f);
    // 50 ms at 48 kHz is 2400 samples. After 2399 updates the value is still short of 1, and the
    // 2400th update lands on it exactly.
    for (int i = 0; i < 2399; ++i)
        f.updateSmoothers();
    EXPECT_LT (f.getScaledResonance(), 1.0f);
    f.updateSmoothers();
    EXPECT_FLOAT_EQ (f.getScaledResonance(), 1.0f);
}

TEST (VxLadderFilter, ModeResponses)
{
    struct Case { Mode mode; double freq; double lo; double hi; };
    // Each case gives a frequency and the allowed gain range there. The 24 dB low-pass must reject
    // 10 kHz ten times more than the 12 dB one (0.01 against 0.1). The band-pass must reject both
    // 30 Hz and 15 kHz.
    const Case cases[] = {
        { Mode::LPF24, 100.0, 0.6, 1.5 },  { Mode::LPF24, 10000.0, 0.0, 0.01 },
        { Mode::LPF12, 100.0, 0.6, 1.5 },  { Mode::LPF12, 10000.0, 0.0, 0.1 },
        { Mode::HPF24, 50.0, 0.0, 0.05 },  { Mode::HPF24, 10000.0, 0.5, 1.5 },
        { Mode::BPF12, 30.0, 0.0, 0.1 },   { Mode::BPF12, 15000.0, 0.0, 0.1 },
    };
    for (const auto& c : cases)
    {
        const double g = ladderGain (c.mode, c.freq);
        EXPECT_GE (g, c.lo) << (int) c.mode << " at " << c.freq;
        EXPECT_LE (g, c.hi) << (int) c.mode << " at " << c.freq;
    }
}

TEST (VxLadderFilter, ModeChangeClearsStateButSameModeDoesNot)
{
    Ladder f;
    f.prepare ({ 48000.0, 512, 2 });
    f.updateSmoothers();
    // A single sample of 0.5 leaves a nonzero value in stage 0 of channel 0, which gives the mode
    // changes something to clear.
    f.processSample (0.5f, 0);
    const float held = f.getStateValue (0, 0);
    ASSERT_NE (held, 0.0f);
    // LPF12 is the mode already set, so the state is kept. The switch to HPF24 then zeroes it.
    f.setMode (Mode::LPF12);
    EXPECT_EQ (f.getStateValue (0, 0), held);
    f.setMode (Mode::HPF24);
    EXPECT_EQ (f.getStateValue (0, 0), 0.0f);
    // 42 lies past the last enumerator, so the mode is clamped to BPF24.
    f.setMode ((Mode) 42);
    EXPECT_EQ (f.getMode(), Mode::BPF24) << "out-of-range modes are clamped";
}

TEST (VxLadderFilter, FiniteAtEveryRateOnNoiseAndSilence)
{
    for (double r : { 22050.0, 44100.0, 96000.0, 192000.0 })
        for (auto kind : { effecttest::Signal::silence, effecttest::Signal::noise, effecttest::Signal::denormal })
        {
            Ladder f;
            f.prepare ({ r, 512, 2 });
            f.setMode (Mode::BPF24);
            f.setResonance (1.0f);
            // Full resonance, the BPF24 mode and a cutoff at the sample rate with offset 2 push
            // both channels past Nyquist. This is the hardest case for stability.
            f.setCutoffFrequencyHz ((float) r, 2.0f);   // above Nyquist: held below it
            auto b = effecttest::makeSignal (kind, (int) r / 4, r);
            for (int i = 0; i < b.getNumSamples(); ++i)
            {
                f.updateSmoothers();
                for (int ch = 0; ch < 2; ++ch)
                    b.setSample (ch, i, f.processSample (b.getSample (ch, i), (size_t) ch));
            }
            EXPECT_TRUE (effecttest::allFinite (b)) << r;
            // Silence must come out as exact zeros, not as tiny leftover values.
            if (kind == effecttest::Signal::silence)
            {
                EXPECT_EQ (effecttest::peak (b), 0.0f);
            }
        }
}
