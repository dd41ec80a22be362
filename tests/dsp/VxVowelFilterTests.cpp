/*
 * Exercises the formant lookup table, a single band-pass stage and the three-band vowel filter.
 * The table checks cover its rows and how out-of-range vowel and voice indices are handled. The
 * band-pass checks compare output to input RMS at its cutoff and a decade either side. The vowel
 * filter checks cover how reso and smooth settings become Q targets and glide coefficients,
 * morphing between listed vowels, and gliding centres under silence and noise.
 */
#include <gtest/gtest.h>

#include "dsp/VxVowelFilter.h"
#include "dsp/EffectTestSupport.h"

namespace
{
    constexpr double rate = 48000.0;
}

TEST (FormantTables, RowsAndOutOfRangeVowels)
{
    FormantTables t;
    std::array<float, 3> f {}, a {};
    t.getFreqAndAmp (2, 1, f, a);
    EXPECT_EQ (f, (std::array<float, 3> { 430.0f, 2480.0f, 3070.0f }));
    EXPECT_EQ (a, (std::array<float, 3> { 0.841395f, 0.08414f, 0.053088f }));
    // An index past the end and a negative one both give 730. That is the first formant vowel 0
    // gives for voice 0 in the morph check below, so neither direction reads outside the rows.
    for (int vowel : { 7, -1 })
    {
        t.getFreqAndAmp (vowel, 0, f, a);
        EXPECT_EQ (f[0], 730.0f) << vowel;
    }
    t.getFreqAndAmp (0, 9, f, a);
    EXPECT_EQ (f[0], 1030.0f) << "voice clamped to children";
}

TEST (FormantBp2, UnityAtTheCutoffAndSteppedQ)
{
    // A fresh filter per frequency keeps state from one measurement out of the next. The result is
    // output RMS divided by input RMS over the same span.
    auto gain = [] (double freq)
    {
        FormantBp2 bp;
        bp.prepare ({ rate, 512, 2 });
        bp.setCutoffHz (1000.0f);
        auto in = effecttest::makeSine (freq, rate, 24000, 0.25f);
        auto out = in;
        juce::dsp::AudioBlock<float> block (out);
        bp.process (juce::dsp::ProcessContextReplacing<float> (block));
        return effecttest::rms (out, 0, 12000) / effecttest::rms (in, 0, 12000);
    };
    // 100 Hz and 10 kHz are each a decade from the 1 kHz cutoff, so the band must pass near unity
    // at the centre and reject by more than six to one either side.
    EXPECT_NEAR (gain (1000.0), 1.0, 0.02);
    EXPECT_LT (gain (100.0), 0.15);
    EXPECT_LT (gain (10000.0), 0.15);

    EXPECT_NEAR (FormantBp2::tanApprox (0.5f), std::tan (0.5f), 1.0e-6f);
}

TEST (VxVowelFilter2, ResoSmoothAndVowelClamp)
{
    VxVowelFilter2 v;
    v.prepare ({ rate, 512, 2 });
    v.setReso (0.0f);
    EXPECT_FLOAT_EQ (v.getBand (0).qSmoother.getTargetValue(), 1.0f);
    v.setReso (1.0f);
    EXPECT_FLOAT_EQ (v.getBand (0).qSmoother.getTargetValue(), 12.0f);
    v.setReso (0.95f);
    // Checked on band 2 to show the reso setting reaches every band, not only band 0.
    EXPECT_NEAR (v.getBand (2).qSmoother.getTargetValue(), 11.5f, 0.05f);

    v.setSmooth (0.5f);
    EXPECT_NEAR (v.getBand (1).glideCoeff, 0.0154f, 0.0001f);

    v.setVowel (7, 5);
    EXPECT_EQ (v.getCurrentFreqs()[0], 560.0f) << "vowel clamped to U, voice to children";
    // With three listed vowels the position spans two segments. 0.25 is halfway through the first
    // (730 to 530 Hz, band 0), and 0.75 is halfway through the second (1840 to 1020 Hz, band 1).
    v.setVowel (0, 0, true, { 0, 1, 4 }, 0.25f);
    EXPECT_FLOAT_EQ (v.getBand (0).getCutoffHz(), 0.5f * (730.0f + 530.0f));
    v.setVowel (0, 0, true, { 0, 1, 4 }, 0.75f);
    EXPECT_FLOAT_EQ (v.getBand (1).getCutoffHz(), 0.5f * (1840.0f + 1020.0f));
}

TEST (VxVowelFilter2, CentresGlideToTheFormantsAndSilenceStaysSilent)
{
    VxVowelFilter2 v;
    v.prepare ({ rate, 512, 2 });
    v.reset();
    v.setReso (0.95f);
    // Smooth 0 lets the glide settle within the one second of silence that follows (48000 samples
    // in 512-sample blocks).
    v.setSmooth (0.0f);
    v.setVowel (3, 0);
    auto silence = effecttest::makeSignal (effecttest::Signal::silence, 48000, rate);
    effecttest::runBlocks (v, silence, 512);
    // Exact zero out for zero in: the bands add nothing of their own while gliding.
    EXPECT_EQ (effecttest::peak (silence), 0.0f);
    EXPECT_NEAR (v.getBand (0).getGlidedCutoffHz(), 570.0f, 1.0f);
    EXPECT_NEAR (v.getBand (1).getGlidedCutoffHz(), 840.0f, 1.0f);

    auto noise = effecttest::makeSignal (effecttest::Signal::noise, 48000, rate);
    effecttest::runBlocks (v, noise, 512);
    EXPECT_TRUE (effecttest::allFinite (noise));
    EXPECT_GT (effecttest::peak (noise), 0.01f);
}
