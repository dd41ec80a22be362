#include <gtest/gtest.h>

#include "dsp/VxPluckResonator.h"
#include "dsp/EffectTestSupport.h"

TEST (VxPluckResonator, NoteDecayAndDamping)
{
    VxPluckResonator p;
    p.prepare ({ 48000.0, 512, 2 });
    EXPECT_NEAR (p.getFrequencyHz(), 130.81277f, 1.0e-3f);
    p.setMidiNote (69, 0.0f);
    EXPECT_NEAR (p.getFrequencyHz(), 440.0f, 1.0e-3f);
    EXPECT_NEAR (p.getDelaySamples(), 108.0909f, 1.0e-3f);
    p.setDacay (1.0f);
    EXPECT_NEAR (p.getDecayFactor(), 0.98442f, 1.0e-5f);
    p.setDacay (0.0f);
    EXPECT_LT (p.getDecayFactor(), 1.0e-30f);

    p.setDampen (0.0f);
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
    buffer.setSample (0, 0, 1.0f);
    effecttest::runBlocks (p, buffer, 512);
    EXPECT_GT (effecttest::rms (buffer, 0, 4800, 9600), 0.01);
    EXPECT_EQ (effecttest::peak (juce::AudioBuffer<float> (buffer.getArrayOfWritePointers() + 1, 1, buffer.getNumSamples())), 0.0f)
        << "the silent channel's string stays silent";
}
