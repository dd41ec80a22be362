/*
 * Tests the reverb's delay stages. The fixed allpass is checked for its impulse taps and total
 * energy, and every stage for a delay length of time times rate. The modulated allpass is checked
 * for how its delay sweeps, and both allpasses for what reset keeps. The multi-tap line is checked
 * for its read offsets. Each stage is configured with setGain and setDelayTime, then prepare, then
 * makeDelayLine, before run feeds it a one-channel block in place.
 */
#include <gtest/gtest.h>

#include "dsp/VxReverbAllpass.h"

#include <vector>

namespace
{
    // Processes a private copy of x in place and returns it, so the caller's vector is unchanged.
    template <typename Proc>
    std::vector<float> run (Proc& p, std::vector<float> x)
    {
        float* ch[] = { x.data() };
        juce::dsp::AudioBlock<float> block (ch, 1, x.size());
        p.process (juce::dsp::ProcessContextReplacing<float> (block));
        return x;
    }

    std::vector<float> impulse (size_t n) { std::vector<float> v (n, 0.0f); v[0] = 1.0f; return v; }
}

TEST (APF_For_Reverb, ImpulseResponseIsAllpass)
{
    APF_For_Reverb ap;
    ap.setGain (0.75f);
    // 107 / 44100 s at 44100 Hz gives exactly 107 samples, as the assertion checks.
    ap.setDelayTime (107.0f / 44100.0f);
    ap.prepare ({ 44100.0, 512, 1 });
    ap.makeDelayLine();
    ASSERT_EQ (ap.getDelaySamples(), 107);

    const auto y = run (ap, impulse (44100));
    // Taps for gain g = 0.75: y[0] = g, y[107] = 1 - g^2 = 0.4375, y[214] = -g(1 - g^2), with
    // silence in between.
    EXPECT_FLOAT_EQ (y[0], 0.75f);
    EXPECT_FLOAT_EQ (y[107], 0.4375f);
    EXPECT_FLOAT_EQ (y[214], -0.75f * 0.4375f);
    for (int i = 1; i < 107; ++i)
        ASSERT_EQ (y[(size_t) i], 0.0f);

    double energy = 0;
    for (auto v : y)
        energy += (double) v * v;
    // Energy g^2 + (1 - g^2)^2 / (1 - g^2) = 0.5625 + 0.4375 = 1; the tail left after one second
    // is below the 1e-4 tolerance.
    EXPECT_NEAR (energy, 1.0, 1e-4);
}

TEST (APF_For_Reverb, LineIsTimeTimesRate)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        APF_For_Reverb ap;
        ap.setDelayTime ((float) (379.0 / rate));
        ap.prepare ({ rate, 512, 1 });
        ap.makeDelayLine();
        EXPECT_EQ (ap.getDelaySamples(), 379) << rate;

        // The same time at twice the rate holds twice the samples.
        ap.setDelayTime (379.0f / 44100.0f);
        ap.makeDelayLine();
        EXPECT_EQ (ap.getDelaySamples(), juce::roundToInt (379.0 * rate / 44100.0)) << rate;
    }
}

TEST (ModulatedAPF_For_Reverb, SweepsOverTheLastSixteenSamplesEveryTenSeconds)
{
    ModulatedAPF_For_Reverb ap;
    ap.setGain (0.7f);
    ap.setDelayTime (683.0f / 44100.0f);
    ap.prepare ({ 44100.0, 512, 1 });
    ap.makeDelayLine();
    ASSERT_EQ (ap.getDelaySamples(), 683);

    std::vector<float> silence (1, 0.0f);
    run (ap, silence);
    // After one sample the delay sits 16 below the 683-sample line, at 667.
    EXPECT_NEAR (ap.getCurrentDelay(), 667.0f, 0.01f);

    // D holds for 64 samples, then moves.
    std::vector<float> block63 (63, 0.0f);
    const auto d0 = ap.getCurrentDelay();
    // Together with the sample above this makes 64 samples, and the delay has not moved yet.
    run (ap, block63);
    EXPECT_EQ (ap.getCurrentDelay(), d0);

    // 64 + (5 s - 64) is half the ten-second sweep, which reaches the top at 683; a second chunk
    // brings it back to 667.
    std::vector<float> chunk (44100 * 5 - 64, 0.0f);
    run (ap, chunk);
    EXPECT_NEAR (ap.getCurrentDelay(), 683.0f, 0.05f);
    run (ap, chunk);
    EXPECT_NEAR (ap.getCurrentDelay(), 667.0f, 0.05f);
}

TEST (ModulatedAPF_For_Reverb, ImpulsePassesNegatedGainAtOnce)
{
    ModulatedAPF_For_Reverb ap;
    ap.setGain (0.7f);
    ap.setDelayTime (683.0f / 44100.0f);
    ap.prepare ({ 44100.0, 512, 1 });
    ap.makeDelayLine();
    const auto y = run (ap, impulse (2000));
    // The modulated stage starts at -g, the opposite sign of the fixed stage's first tap. Its echo
    // arrives near the current delay of about 667 samples, not at 683.
    EXPECT_FLOAT_EQ (y[0], -0.7f);
    for (int i = 1; i < 666; ++i)
        ASSERT_EQ (y[(size_t) i], 0.0f);
    double energy = 0;
    for (size_t i = 667; i < 700; ++i)
        energy += std::abs (y[i]);
    EXPECT_GT (energy, 0.4);
}

TEST (ReverbStages, ResetSilencesAndKeepsLengthsZeroSamplesChangeNothing)
{
    APF_For_Reverb ap;
    ap.setDelayTime (139.0f / 44100.0f);
    ap.prepare ({ 44100.0, 512, 1 });
    ap.makeDelayLine();
    ModulatedAPF_For_Reverb mod;
    mod.setDelayTime (929.0f / 44100.0f);
    mod.prepare ({ 44100.0, 512, 1 });
    mod.makeDelayLine();

    std::vector<float> noise (3000);
    juce::Random rng (3);
    for (auto& v : noise)
        v = rng.nextFloat() - 0.5f;
    run (ap, noise);
    run (mod, noise);

    // A zero-length block must not advance the LFO phase.
    const auto phase = mod.getLfoPhase();
    run (mod, std::vector<float> {});
    EXPECT_EQ (mod.getLfoPhase(), phase);

    // Reset silences the stored signal but keeps the delay lengths of 139 and 929 samples.
    ap.reset();
    mod.reset();
    for (auto v : run (ap, std::vector<float> (500, 0.0f)))
        ASSERT_EQ (v, 0.0f);
    for (auto v : run (mod, std::vector<float> (1500, 0.0f)))
        ASSERT_EQ (v, 0.0f);
    EXPECT_EQ (ap.getDelaySamples(), 139);
    EXPECT_EQ (mod.getDelaySamples(), 929);
}

TEST (VxMtapDelay, ReadsAreSamplesAgoBeforeTheWrite)
{
    VxModMtapDelay line;
    // read(k) returns the value written k writes ago, up to the length of 50. readFrac
    // interpolates, so on the ramp t it gives t - 10.25.
    line.setLength (50);
    for (int t = 0; t < 120; ++t)
    {
        if (t >= 50)
        {
            ASSERT_EQ (line.read (50), (float) (t - 50));
            ASSERT_EQ (line.read (1), (float) (t - 1));
            ASSERT_FLOAT_EQ (line.readFrac (10.25f), (float) t - 10.25f);
        }
        line.write ((float) t);
    }
    line.reset();
    EXPECT_EQ (line.read (50), 0.0f);
    EXPECT_EQ (line.getLength(), 50);
}
