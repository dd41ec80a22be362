/*
 * Checks a plucked-string resonator driven by MIDI notes. It covers the frequency and delay a note
 * gives, the decay and damping mappings, the Nyquist hold, that a struck string rings only on its
 * own channel, and that the ring's period matches the note's pitch within 1 percent. Each case
 * prepares at 48 kHz and calls reset after the settings so the loop gain starts at them.
 */
#include <gtest/gtest.h>

#include "dsp/VxPluckResonator.h"
#include "dsp/EffectTestSupport.h"

TEST (VxPluckResonator, NoteDecayAndDamping)
{
    VxPluckResonator p;
    p.prepare ({ 48000.0, 512, 2 });
    // Before any note is set, the frequency is about 130.81 Hz.
    EXPECT_NEAR (p.getFrequencyHz(), 130.81277f, 1.0e-3f);
    p.setMidiNote (69, 0.0f);
    EXPECT_NEAR (p.getFrequencyHz(), 440.0f, 1.0e-3f);
    // The delay is one sample less than 48000/440, which is about 109.09.
    EXPECT_NEAR (p.getDelaySamples(), 108.0909f, 1.0e-3f);
    p.setDacay (1.0f);
    // Decay 1 gives a loop factor of 0.98442, and decay 0 gives a factor under 1e-30.
    EXPECT_NEAR (p.getDecayFactor(), 0.98442f, 1.0e-5f);
    p.setDacay (0.0f);
    EXPECT_LT (p.getDecayFactor(), 1.0e-30f);

    p.setDampen (0.0f);
    // Damping 0 gives a coefficient of 0.93, and damping 1 gives 0.
    EXPECT_NEAR (p.getDampCoeff(), 0.93f, 1.0e-6f);
    p.setDampen (1.0f);
    EXPECT_EQ (p.getDampCoeff(), 0.0f);

    p.setMidiNote (200, 0.0f);
    EXPECT_LT (p.getFrequencyHz(), 24000.0f) << "a note above Nyquist is held below it";
}

TEST (VxPluckResonator, StringsRingAtTheNoteAndStayIndependent)
{
    VxPluckResonator p;
    p.prepare ({ 48000.0, 512, 2 });
    p.setMidiNote (69, 0.0f);
    p.setDacay (1.0f);
    p.setDampen (1.0f);
    // The loop gain advances once per block: a reset makes it take the setting at once.
    p.reset();
    auto buffer = effecttest::makeSignal (effecttest::Signal::silence, 48000, 48000.0);
    // A single unit impulse is placed in channel 0 only.
    buffer.setSample (0, 0, 1.0f);
    effecttest::runBlocks (p, buffer, 512);
    EXPECT_GT (effecttest::rms (buffer, 0, 4800, 9600), 0.01);
    // Wraps channel 1's data in a one-channel buffer that refers to it rather than copying, then
    // checks that nothing reached it.
    EXPECT_EQ (effecttest::peak (juce::AudioBuffer<float> (buffer.getArrayOfWritePointers() + 1, 1, buffer.getNumSamples())), 0.0f)
        << "the silent channel's string stays silent";
}

TEST (VxPluckResonator, StruckStringRingsAtItsNotesPitch)
{
    // The period of the ring is the lag at which it best matches itself.
    auto ringPeriod = [] (int note)
    {
        VxPluckResonator p;
        p.prepare ({ 48000.0, 512, 2 });
        p.setMidiNote (note, 0.0f);
        p.setDacay (1.0f);
        p.setDampen (0.5f);
        p.reset();
        auto buffer = effecttest::makeSignal (effecttest::Signal::silence, 24000, 48000.0);
        buffer.setSample (0, 0, 1.0f);
        effecttest::runBlocks (p, buffer, 512);
        const float* x = buffer.getReadPointer (0);
        int best = 0;
        double bestScore = -1.0;
        // Autocorrelation over samples 4800 to 9599 at lags 20 to 999. The lag with the largest
        // sum is the period in whole samples, and reads stay well inside the 24000-sample buffer.
        for (int lag = 20; lag < 1000; ++lag)
        {
            double score = 0.0;
            for (int i = 4800; i < 9600; ++i)
                score += (double) x[i] * x[i + lag];
            if (score > bestScore)
                std::tie (best, bestScore) = std::tie (lag, score);
        }
        // A parabola through the peak and its neighbours places it between samples.
        auto at = [&] (int lag)
        {
            double s = 0.0;
            for (int i = 4800; i < 9600; ++i)
                s += (double) x[i] * x[i + lag];
            return s;
        };
        const double l = at (best - 1), c = at (best), r = at (best + 1);
        // Vertex of the parabola through the three scores. When l equals r, the offset is 0 and
        // best is returned unchanged.
        return (double) best + 0.5 * (l - r) / (l - 2.0 * c + r);
    };

    for (auto [note, hz] : { std::pair { 57, 220.0 }, { 69, 440.0 }, { 81, 880.0 } })
        EXPECT_NEAR (48000.0 / ringPeriod (note), hz, 0.01 * hz) << "note " << note;
}
