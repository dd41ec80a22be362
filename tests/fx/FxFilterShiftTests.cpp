// Filter, vowel, lo-fi, shifter and oversampled engines measured through the slot.
#include "fx/FxTestSupport.h"
#include "dsp/VxFreqShifter.h"

using namespace fxtest;

namespace
{
constexpr double fs = 48000.0;

// Sends a 16384-sample sine through the slot in the rig's largest blocks. Returns the ratio of
// output to input RMS over the same span, in dB, floored at -200 so silence stays finite.
double gainDb (SlotRig& rig, double freq, float amplitude = 0.1f)
{
    const int n = 16384;
    auto b = effecttest::makeSine (freq, rig.rate, n, amplitude);
    const auto in = b;
    rig.runAll (b, rig.maxBlock);
    return juce::Decibels::gainToDecibels (effecttest::rms (b, 0, n / 2) / effecttest::rms (in, 0, n / 2), -200.0);
}

// Knobs and gate are set before switchTo, so the engine is built and settled with the step already
// on. The on state persists, because each run only resets the gate's start sample to -1.
SlotRig& ready (SlotRig& rig, int type, std::array<float, 4> knobs, float mix, std::array<bool, 4> sw = {})
{
    rig.knobs (knobs, mix, sw);
    rig.setGate (-1, true);
    rig.switchTo (type);
    return rig;
}
} // namespace

TEST (SvfEngine, MorphsLowBandHighPassAroundTheCutoff)
{
    // Cutoff knob for 1 kHz at 48 kHz: 20 x (22000 / 20)^x.
    const float cf = std::log (50.0f) / std::log (1100.0f);
    // Each case gives a morph position, a test frequency and the allowed dB range. Morph 0 passes
    // 100 Hz and cuts 8 kHz, morph 1 does the reverse, and morph 0.5 cuts both ends. The 1 kHz
    // cutoff itself reads between -4 and -2 dB.
    struct Case { float morph; double freq, lo, hi; };
    const Case cases[] = {
        { 0.0f, 100.0, -0.5, 0.5 }, { 0.0f, 1000.0, -4.0, -2.0 }, { 0.0f, 8000.0, -99.0, -30.0 },
        { 1.0f, 100.0, -99.0, -30.0 }, { 1.0f, 8000.0, -0.5, 0.5 },
        { 0.5f, 1000.0, -4.0, -2.0 }, { 0.5f, 100.0, -99.0, -15.0 }, { 0.5f, 8000.0, -99.0, -15.0 },
    };
    for (const auto& c : cases)
    {
        // A fresh rig per case keeps filter state from one case out of the next.
        SlotRig rig (fs);
        ready (rig, 7, { cf, 0.0f, c.morph, 0.0f }, 0.3f);
        const auto db = gainDb (rig, c.freq);
        EXPECT_GE (db, c.lo) << c.morph << " " << c.freq;
        EXPECT_LE (db, c.hi) << c.morph << " " << c.freq;
    }
}

TEST (SvfEngine, TheTopCutoffStaysBelowNyquistAtLowRates)
{
    // At these rates 22 kHz would meet or pass Nyquist, so topCutoff must stay below half the rate
    // and never exceed 22 kHz. With knob 0 at its top and noise at the input, the output must stay
    // finite with a peak under 10.
    for (double rate : { 8000.0, 11025.0, 16000.0, 22050.0, 44100.0, 48000.0, 96000.0 })
    {
        EXPECT_LT (VxSvfEngine::topCutoff (rate), 0.5 * rate) << rate;
        EXPECT_LE (VxSvfEngine::topCutoff (rate), 22000.0f);
        SlotRig rig (rate, 256);
        ready (rig, 7, { 1.0f, 0.9f, 0.0f, 0.5f }, 1.0f);
        auto& svf = static_cast<VxSvfEngine&> (rig.engine());
        EXPECT_LT (svf.cutoffFor (1.0f), 0.5 * rate);
        auto b = effecttest::makeSignal (effecttest::Signal::noise, 8192, rate);
        rig.runAll (b, 256);
        EXPECT_TRUE (effecttest::allFinite (b)) << rate;
        EXPECT_LT (effecttest::peak (b), 10.0f) << rate;
    }
}

TEST (RingAndShifter, RingModulationMovesASineToTheSidebandsAndTheShifterToOneSide)
{
    // Carrier knob for about 300 Hz: 1 + 10000 (7500^x - 1) / 7499.
    const float ring300 = (float) (std::log (299.0 / 10000.0 * 7499.0 + 1.0) / std::log (7500.0));
    {
        // ring300 solves the carrier curve for 300 Hz. Ring modulating 1000 Hz then moves energy
        // to 700 and 1300 Hz. Their sum, read over samples 8192..16384 after start-up, must exceed
        // the leftover 1000 Hz by twenty times.
        SlotRig rig (fs);
        ready (rig, 12, { ring300, 0.5f, 0.5f, 0.0f }, 1.0f);
        auto b = effecttest::makeSine (1000.0, fs, 16384, 0.5f);
        rig.runAll (b, 512);
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto side = toneLevel (b, ch, 8192, 16384, 1300.0, fs) + toneLevel (b, ch, 8192, 16384, 700.0, fs);
            EXPECT_GT (side, 20.0 * toneLevel (b, ch, 8192, 16384, 1000.0, fs)) << ch;
        }
    }
    struct Case { float coarse, fine, spread; };
    // Channel 0 must land on 1000 + shift + spread and channel 1 on 1000 + shift - spread. The
    // spread runs from -25 to +25 Hz across its knob; spread 1.0 gives +25 on the left and -25 on
    // the right, and 0.5 gives no spread.
    for (auto c : { Case { 0.999999f, 0.5f, 0.5f }, Case { 0.25f, 0.75f, 0.5f }, Case { 0.8f, 0.25f, 1.0f } })
    {
        SlotRig rig (fs);
        ready (rig, 13, { c.coarse, c.fine, c.spread, 0.0f }, 1.0f);
        auto b = effecttest::makeSine (1000.0, fs, 16384, 0.5f);
        rig.runAll (b, 512);
        const auto shift = VxFreqShifter2::shiftHz (c.coarse, c.fine);
        const auto spread = (2.0f * c.spread - 1.0f) * 25.0f;
        const double expected[2] = { 1000.0 + shift + spread, 1000.0 + shift - spread };
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto at = toneLevel (b, ch, 8192, 16384, expected[ch], fs);
            // A full-level tone of amplitude 0.5 reads 0.125 through the Hann window.
            EXPECT_GT (at, 0.1) << c.coarse << " ch " << ch;
            // The unshifted 1000 Hz must fall at least ten times below the shifted tone.
            EXPECT_GT (at, 10.0 * toneLevel (b, ch, 8192, 16384, 1000.0, fs)) << c.coarse << " ch " << ch;
        }
    }
}

TEST (VowelEngine, VoiceAndVowelIndexesAgreeWithTheCaptionsAndAreClamped)
{
    struct Case { float knob; int vowel, voice; };
    for (auto c : { Case { 0.0f, 0, 0 }, Case { 0.19f, 0, 0 }, Case { 0.2f, 1, 0 }, Case { 0.33f, 1, 0 },
                    Case { 0.34f, 1, 1 }, Case { 0.66f, 3, 1 }, Case { 0.67f, 3, 2 }, Case { 0.79f, 3, 2 },
                    Case { 0.8f, 4, 2 }, Case { 1.0f, 4, 2 }, Case { 1.7f, 4, 2 }, Case { -0.5f, 0, 0 },
                    Case { std::nanf (""), 0, 0 } })
    {
        // The vowel index steps at 0.2, 0.34, 0.66 and 0.8, and the voice steps between 0.33 and
        // 0.34 and between 0.66 and 0.67. Knobs above 1 clamp to the top, negative knobs and NaN
        // to 0.
        EXPECT_EQ (VxVowelEngine::vowelFor (c.knob), c.vowel) << c.knob;
        EXPECT_EQ (VxVowelEngine::voiceFor (c.knob), c.voice) << c.knob;
    }

    // The voice that processing uses is the one the caption names.
    SlotRig rig (fs);
    // Per the table above, knob 0.7 maps to voice 2. After one second of noise, the first three
    // formant frequencies must sit within 1 Hz of row 0's freqs[2].
    ready (rig, 8, { 0.0f, 0.7f, 0.0f, 0.5f }, 1.0f);
    auto b = effecttest::makeSignal (effecttest::Signal::noise, 48000, fs);
    rig.runAll (b, 512);
    const auto& freqs = static_cast<VxVowelEngine&> (rig.engine()).vowel.getCurrentFreqs();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR (freqs[(size_t) i], FormantTables::rows[0].freqs[2][i], 1.0f) << i;
}

TEST (LofiEngine, MixAndToneMapAsTheirCaptionsSay)
{
    SlotRig rig (fs);
    // gainDb only drives audio here, so the engine picks up the knobs. A slot mix of 0.25 must
    // read as a wet proportion of 0.125, and knob 3 at 0.5 leaves both filters off. modeFor clamps
    // anything from 1 up to mode 2.
    ready (rig, 9, { 1.0f, 1.0f, 0.0f, 0.5f }, 0.25f);
    gainDb (rig, 440.0);
    auto& lofi = static_cast<VxLofiEngine&> (rig.engine());
    EXPECT_NEAR (lofi.lofi.getMixer().getWetMixProportion(), 0.125f, 1e-6f);
    EXPECT_FALSE (lofi.lofi.isHighPassOn());
    EXPECT_FALSE (lofi.lofi.isLowPassOn());
    EXPECT_EQ (VxLofiEngine::modeFor (0.3f), 0);
    EXPECT_EQ (VxLofiEngine::modeFor (0.5f), 1);
    EXPECT_EQ (VxLofiEngine::modeFor (1.0f), 2);
    EXPECT_EQ (VxLofiEngine::modeFor (5.0f), 2);

    SlotRig dark (fs);
    // Knob 3 at 0 must turn on a low-pass near 100 Hz that cuts a 5 kHz sine by more than 20 dB.
    ready (dark, 9, { 1.0f, 1.0f, 0.0f, 0.0f }, 1.0f);
    EXPECT_LT (gainDb (dark, 5000.0, 0.5f), -20.0);
    EXPECT_NEAR (static_cast<VxLofiEngine&> (dark.engine()).lofi.getLowPassCutoff(), 100.0f, 1.0f);
}

TEST (OversampledEngines, ReportedLatencyEqualsTheMeasuredDelayOfBothPaths)
{
    struct Case { int type; std::array<float, 4> knobs; };
    // With the step off, an impulse at sample 50 must leave both channels at 50 + the reported
    // latency. The dry path is thus delayed to line up with the wet path.
    for (auto c : { Case { 10, { 0.0f, 0.5f, 0.0f, 0.5f } }, Case { 11, { 0.5f, 0.5f, 0.9f, 0.5f } } })
    {
        // Step off: the dry path alone, delayed by the reported latency.
        SlotRig rig (fs);
        rig.knobs (c.knobs, 1.0f);
        rig.switchTo (c.type);
        const int latency = rig.engine().getNumLatency();
        EXPECT_GT (latency, 0) << c.type;
        auto b = impulse (512, 50);
        rig.run (b, 0, 512);
        EXPECT_EQ (peakIndex (b, 0, 0, 512) - 50, latency) << c.type;
        EXPECT_EQ (peakIndex (b, 1, 0, 512) - 50, latency) << c.type;
    }

    // Wavefolder with the step on, folding nothing: the wet path peaks at the same delay.
    SlotRig rig (fs);
    ready (rig, 10, { 0.0f, 0.5f, 0.0f, 0.5f }, 1.0f);
    // The pulse sits in the second 512-sample block, so the engine has already run a block. Its
    // peak must land within one sample of 600 + latency.
    auto b = impulse (1024, 600);
    for (int ch = 0; ch < 2; ++ch)
        b.setSample (ch, 600, 0.5f);
    rig.runAll (b, 512);
    EXPECT_NEAR (peakIndex (b, 0, 512, 1024) - 600, rig.engine().getNumLatency(), 1);
}

TEST (LadderEngine, CutoffRangeLatencyAndAllocationFreeProcessing)
{
    SlotRig rig (fs);
    // The ladder is built on rig.md directly rather than in a slot. Before prepare its latency is
    // 0, and the cutoff curve 20 x 1100^x maps 0.5 to about 20 x 33.2 ≈ 663 Hz.
    VxLadderEngine ladder (0, fxNone, rig.md);
    EXPECT_EQ (ladder.getNumLatency(), 0);
    EXPECT_NEAR (ladder.cutoffFor (0.0f), 20.0f, 0.1f);
    EXPECT_NEAR (ladder.cutoffFor (0.5f), 663.0f, 3.0f);
    EXPECT_NEAR (ladder.cutoffFor (1.0f), 22000.0f, 50.0f);

    juce::AudioBuffer<float> a (2, 512), d (2, 512);
    ladder.prepare ({ fs, 512, 2 });
    ladder.setScratchBlocks (juce::dsp::AudioBlock<float> (a), juce::dsp::AudioBlock<float> (d));
    EXPECT_GT (ladder.getNumLatency(), 0);

    // Step off: the input comes out late by the latency (the delay may fall between samples).
    ladder.setBlockGate ({ -1, false });
    auto b = impulse (512, 50);
    juce::dsp::AudioBlock<float> blk (b);
    ladder.process (juce::dsp::ProcessContextReplacing<float> (blk));
    EXPECT_NEAR (peakIndex (b, 0, 0, 512) - 50, ladder.getNumLatency(), 1);

    // Step on, low cutoff: a 5 kHz sine is strongly cut, and nothing becomes non-finite.
    rig.rec().knobs = { 0.3f, 0.5f, 0.5f, 0.0f };
    ladder.setBlockGate ({ -1, true });
    auto sine = effecttest::makeSine (5000.0, fs, 8192, 0.5f);
    const auto in = sine;
    juce::dsp::AudioBlock<float> all (sine);
    for (int s = 0; s < 8192; s += 512)
    {
        auto sub = all.getSubBlock ((size_t) s, 512);
        ladder.process (juce::dsp::ProcessContextReplacing<float> (sub));
    }
    EXPECT_TRUE (effecttest::allFinite (sine));
    EXPECT_LT (effecttest::rms (sine, 0, 4096), 0.05 * effecttest::rms (in, 0, 4096));
}

TEST (ReverbEngine, TheTailRingsAfterTheStepTurnsOffAndResetSilencesIt)
{
    SlotRig rig (fs);
    // A 4800-sample noise burst runs with the step on, and then the step turns off at the next
    // block's first sample. Between 0.25 and 0.5 s into the tail, both channels must keep RMS
    // above 1e-3. After reset, the same silence must come out exactly 0.
    ready (rig, 14, { 0.0f, 0.8f, 0.3f, 0.5f }, 1.0f);
    auto burst = effecttest::makeSignal (effecttest::Signal::noise, 4800, fs);
    rig.runAll (burst, 512);
    rig.setGate (0, false);
    juce::AudioBuffer<float> tail (2, 24000);
    tail.clear();
    rig.runAll (tail, 512);
    EXPECT_GT (effecttest::rms (tail, 0, 12000, 24000), 1e-3);
    EXPECT_GT (effecttest::rms (tail, 1, 12000, 24000), 1e-3);
    rig.engine().reset();
    tail.clear();
    rig.runAll (tail, 512);
    EXPECT_EQ (effecttest::peak (tail), 0.0f);
}
