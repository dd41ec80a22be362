/*
 * Exercises the per-track modulation engines, each built from a track index, a slot and the data
 * model, and driven block by block. A test turns on a record in gridSamplers, prepares and resets
 * the engine, then runs blocks through run or runX. It checks the output samples and the display
 * fields the engine writes back into the record. Records are edited between blocks and the next
 * block reflects the change, so the engines read their settings from the model while processing.
 * Timing checks use 48 kHz, where one 20 Hz cycle is 2400 samples.
 */
#include <gtest/gtest.h>

#include "engine/shared/BusTestSupport.h"
#include "engine/shared/GridMode_ModEngine.h"

#include <cmath>
#include <set>

namespace
{
    constexpr double rate = 48000.0;
    const juce::dsp::ProcessSpec blockSpec { rate, 512, 1 };

    /** An eleven-channel modulation block as the voice owns it. */
    struct ModBuffer
    {
        ModBuffer() : buffer (GridMode_ModEngine::numChannels, 512) { buffer.clear(); }
        juce::dsp::AudioBlock<float> block() { return juce::dsp::AudioBlock<float> (buffer); }
        juce::AudioBuffer<float> buffer;
    };

    // Each call processes n samples into a fresh, cleared buffer and returns only the last
    // channel.
    std::vector<float> run (VxModEngineBase& e, int n, int channels = 1)
    {
        juce::AudioBuffer<float> b (channels, n);
        b.clear();
        juce::dsp::AudioBlock<float> block (b);
        e.processBlock (block, true);
        return std::vector<float> (b.getReadPointer (channels - 1), b.getReadPointer (channels - 1) + n);
    }

    // This returns the first sample of channel 0 and passes the first sample of channel 1 out
    // through y.
    float runX (TdLfoEngine& e, int n, float& y)
    {
        juce::AudioBuffer<float> b (2, n);
        b.clear();
        juce::dsp::AudioBlock<float> block (b);
        e.processBlock (block, true);
        y = b.getSample (1, 0);
        return b.getSample (0, 0);
    }
}

TEST (VxLfoEngine, RatesFromSyncAndFreeSettings)
{
    BusModel m;
    juce::SharedResourcePointer<SharedTable> table;
    struct Case { bool sync; int type; int rateIndex; float freeRate; float bpm; float hz; };
    // At 120 BPM, index 8 with type 0 gives 1 Hz, and types 1 and 2 scale that by 1.5 and 2/3.
    // Index 0 at 10 BPM gives 0.001 Hz, and index 99 stops at 20 Hz. Free rates follow 0.01 +
    // 19.99 * (300^x - 1) / 299: x = 0.3 gives 300^0.3 ≈ 5.535, so about 0.313 Hz.
    const Case cases[] = {
        { true, 0, 8, 0.0f, 120.0f, 1.0f }, { true, 1, 8, 0.0f, 120.0f, 1.5f }, { true, 2, 8, 0.0f, 120.0f, 0.6667f },
        { true, 0, 0, 0.0f, 10.0f, 0.001f }, { true, 0, 99, 0.0f, 120.0f, 20.0f },
        { false, 0, 8, 0.0f, 120.0f, 0.01f }, { false, 0, 8, 1.0f, 120.0f, 20.0f },
        { false, 0, 8, 0.3f, 120.0f, 0.01f + 19.99f * (float) ((std::pow (300.0, 0.3) - 1.0) / 299.0) },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (VxModEngineBase::rateHz (c.sync, c.type, c.rateIndex, c.freeRate, c.bpm, *table), c.hz, 0.002f)
            << c.sync << " " << c.type << " " << c.rateIndex << " " << c.freeRate;

    // The engine hands the rate to its phasor as an increment per sample.
    auto& rec = m.md->gridSamplers[0].lfos[0];
    rec.on = true;
    rec.sync = true;
    m.md->hostBpm = 120.0f;
    VxLfoEngine lfo (0, 0, *m.md);
    lfo.prepare (blockSpec);
    lfo.reset();
    run (lfo, 64);
    // The target is read because the increment itself may still be gliding; 1 Hz means an
    // increment of 1/48000 per sample.
    EXPECT_NEAR (lfo.getPhasor().phaseInc.getTargetValue() * (float) rate, 1.0f, 1.0e-4f);
}

TEST (VxLfoEngine, LevelRampsUpOverOneMillisecondAfterReset)
{
    BusModel m;
    auto& rec = m.md->gridSamplers[2].lfos[1];
    rec.on = true;
    rec.waveform = ModWaveformGenerator::rectangle;
    rec.phase = 0.5f;   // the rectangle's high half
    VxLfoEngine lfo (2, 1, *m.md);
    lfo.prepare (blockSpec);
    lfo.reset();
    // The rectangle's high half is 1, so the output shows the level ramp alone: 1 ms is 48 samples
    // at 48 kHz, and sample 47 is the first full 1.
    const auto out = run (lfo, 96);
    EXPECT_LT (out[0], 0.05f);
    EXPECT_LT (out[46], 1.0f);
    EXPECT_FLOAT_EQ (out[47], 1.0f);
    EXPECT_FLOAT_EQ (out[95], 1.0f);
}

TEST (VxLfoEngine, SyncedPhaseFollowsTheHostPosition)
{
    BusModel m;
    auto& rec = m.md->gridSamplers[0].lfos[0];
    rec.on = true;
    rec.sync = true;
    rec.syncedRate = 8;     // 1/2: one cycle per second at 120 BPM
    rec.waveform = ModWaveformGenerator::rampUp;
    m.md->hostBpm = 120.0f;
    m.md->hostIsPlaying = true;
    VxLfoEngine lfo (0, 0, *m.md);
    lfo.prepare (blockSpec);
    lfo.reset();
    run (lfo, 512);   // level ramp settles

    m.md->hostPpq = 1.25f;   // 1.25 beats = 0.625 s = 0.625 cycles
    const auto out = run (lfo, 64);
    // The first sample already stands one increment past the host position and the 64th stands
    // sixty-four past; displayPhase holds the phase after the last sample.
    EXPECT_NEAR (out[0], 0.625f + 1.0f / 48000.0f, 1.0e-4f);
    EXPECT_NEAR (out[63], 0.625f + 64.0f / 48000.0f, 1.0e-4f);
    EXPECT_NEAR (rec.displayPhase, 0.625f + 64.0f / 48000.0f, 1.0e-4f);

    // Stopped host: the LFO free-runs from where it is.
    m.md->hostIsPlaying = false;
    m.md->hostPpq = 3.0f;
    const auto free = run (lfo, 64);
    // Moving hostPpq to 3 is ignored, and the phase goes on from out[63].
    EXPECT_NEAR (free[0], out[63] + 1.0f / 48000.0f, 1.0e-4f);
}

TEST (VxLfoEngine, FreeLfoAlignsOnceAndOffIsSilent)
{
    BusModel m;
    auto& rec = m.md->gridSamplers[1].lfos[0];
    rec.on = true;
    rec.freeRate = 1.0f;    // 20 Hz
    rec.waveform = ModWaveformGenerator::rampUp;
    m.md->hostPpq = 2.0f;
    VxLfoEngine lfo (1, 0, *m.md);
    lfo.prepare (blockSpec);
    lfo.reset();
    run (lfo, 64);
    // (2 + 0.05) beats at 120 BPM = 1.025 s of a 20 Hz ramp = 20.5 cycles; then 64 samples
    // while the increment still glides up from 0.
    EXPECT_GT (rec.displayPhase, 0.5f);
    EXPECT_LT (rec.displayPhase, 0.5f + 64.0f * 20.0f / 48000.0f);
    // The one alignment has been used up by the first block.
    EXPECT_FALSE (lfo.isResyncPending());

    run (lfo, 512);   // the glide ends
    // After the glide the increment is 20/48000, so 64 samples advance the phase by about 0.0267,
    // however far hostPpq jumps.
    m.md->hostPpq = 7.3f;
    const float before = rec.displayPhase;
    run (lfo, 64);
    EXPECT_NEAR (rec.displayPhase, before + 64.0f * 20.0f / 48000.0f, 1.0e-3f) << "never aligned again";

    rec.on = false;
    const float phaseBefore = lfo.getPhasor().getCurPhasePos();
    // While the record is off, the output and displayPhase are 0, but the phasor keeps moving.
    const auto off = run (lfo, 64);
    EXPECT_EQ (*std::max_element (off.begin(), off.end()), 0.0f);
    EXPECT_EQ (rec.displayPhase, 0.0f);
    EXPECT_NE (lfo.getPhasor().getCurPhasePos(), phaseBefore) << "keeps running while off";
}

TEST (VxLfoEngine, BipolarRectangleOffsetAndClip)
{
    BusModel m;
    auto& rec = m.md->gridSamplers[0].lfos[0];
    rec.on = true;
    rec.bipolar = true;
    rec.freeRate = 1.0f;
    rec.waveform = ModWaveformGenerator::rectangle;
    VxLfoEngine lfo (0, 0, *m.md);
    lfo.prepare (blockSpec);
    lfo.reset();
    // The first 512 samples are dropped so the level ramp and rate glide leave no in-between
    // values; the next 2400 samples are one whole 20 Hz cycle of the two levels.
    run (lfo, 512);
    const auto out = run (lfo, 2400);
    std::set<float> values (out.begin(), out.end());
    EXPECT_EQ (values, (std::set<float> { -0.5f, 0.5f }));

    rec.bipolar = false;
    // For a unipolar LFO, offset 0 keeps every sample at or below 0 and offset 1 keeps every
    // sample at or above 1.
    rec.offset = 0.0f;
    const auto shifted = run (lfo, 2400);
    EXPECT_EQ (*std::max_element (shifted.begin(), shifted.end()), 0.0f) << "offset 0 shifts a unipolar LFO to 0";
    rec.offset = 1.0f;
    const auto raised = run (lfo, 2400);
    EXPECT_EQ (*std::min_element (raised.begin(), raised.end()), 1.0f);

}

TEST (VxLfoEngine, StoredWaveformsOutsideTheTablePlayItsNearestShape)
{
    // Each render uses a fresh model and engine, so two renders differ only in the stored
    // waveform.
    auto render = [] (int waveform)
    {
        BusModel m;
        auto& rec = m.md->gridSamplers[0].lfos[0];
        rec.on = true;
        rec.freeRate = 1.0f;   // 20 Hz: two whole cycles
        rec.waveform = waveform;
        VxLfoEngine lfo (0, 0, *m.md);
        lfo.prepare (blockSpec);
        lfo.reset();
        return run (lfo, 4800);
    };
    const int last = (int) ModWaveformGenerator::numWaveforms - 1;
    ASSERT_NE (render (last), render (last - 1)) << "neighbouring shapes differ, so the checks below can fail";
    ASSERT_NE (render (0), render (1));
    // Stored values are clamped to the table: 42 and last + 1 play the last shape, and -3 plays
    // the first.
    EXPECT_EQ (render (42), render (last));
    EXPECT_EQ (render (last + 1), render (last));
    EXPECT_EQ (render (-3), render (0));
}

TEST (TwodLfoShapeHelper, FigurePointsAndPath)
{
    struct Case { int figure; float p; float c; float x; float y; };
    const Case cases[] = {
        { 4, 0.0f, 0.0f, 1.0f, 0.0f }, { 4, 0.25f, 0.0f, 0.0f, 1.0f },
        { 3, 0.0f, 0.0f, 1.0f, 0.0f }, { 3, 0.5f, 0.0f, 0.4f, 0.0f },
        { 3, 0.2f, 6.2831855f, 0.0f, 0.0f },
        { 0, 0.125f, 0.0f, 0.70710677f, 1.0f },
    };
    for (const auto& c : cases)
    {
        float x = 0, y = 0;
        TwodLfoShapeHelper::figurePoint (c.figure, c.p, c.c, x, y);
        // For figure 3 with a control of 2π, the case's listed x and y are not checked; instead
        // the point must equal the one at control 0.
        if (c.figure == 3 && c.c != 0.0f)
        {
            float x0 = 0, y0 = 0;
            TwodLfoShapeHelper::figurePoint (3, c.p, 0.0f, x0, y0);
            EXPECT_NEAR (x, x0, 1.0e-5f) << "a full turn of control gives the same figure";
            EXPECT_NEAR (y, y0, 1.0e-5f);
            continue;
        }
        EXPECT_NEAR (x, c.x, 1.0e-5f) << c.figure << " " << c.p;
        EXPECT_NEAR (y, c.y, 1.0e-5f) << c.figure << " " << c.p;
    }

    TwodLfoShapeHelper helper;
    juce::Path path;
    // Figure 2 yields 101 path elements, while figure 6 yields an empty path.
    helper.createShapePath (path, 2, { 0, 0, 100, 100 }, 0.0f, 0.3f, 1.0f);
    int points = 0;
    for (juce::Path::Iterator it (path); it.next();)
        ++points;
    EXPECT_EQ (points, 101);
    juce::Path none;
    helper.createShapePath (none, 6, { 0, 0, 100, 100 }, 0.0f, 0.3f, 1.0f);
    EXPECT_TRUE (none.isEmpty());
}

// Shaping two samples only gives them the very values of the full pass for every figure, with
// a settled control (one value for the block) and a moving one, in whole groups of four, in
// the scalar tail and within one group. The phase is shaped in place, as the engine does it.
TEST (TwodLfoShapeHelper, TwoSamplesShapedAloneMatchTheFullPass)
{
    constexpr int n = 150;
    // 150 is two past a multiple of four, so 148 and 149 lie beyond the last whole group. The
    // pairs cover two samples far apart, a group sample with the tail, two samples in one group,
    // the group-to-tail boundary in reverse order, and one index given twice.
    const std::pair<int, int> indexPairs[] = { { 0, n - 1 }, { 128, n - 1 }, { 61, 62 }, { 148, 147 }, { 3, 3 } };
    TwodLfoShapeHelper helper;
    for (int figure = 0; figure < TwodLfoShapeHelper::numFigures; ++figure)
        for (bool moving : { false, true })
        {
            std::vector<float> phase ((size_t) n), control ((size_t) n);
            for (int i = 0; i < n; ++i)
            {
                // The phase steps 0.0071 per sample from 0.2 and wraps through fmod; the moving
                // control rises 0.001 per sample from 0.4.
                phase[(size_t) i] = std::fmod (0.0071f * (float) i + 0.2f, 1.0f);
                control[(size_t) i] = moving ? 0.4f + 0.001f * (float) i : 0.7f;
            }
            auto fullX = phase, fullY = control;
            helper.processShapeSig (figure, fullX.data(), fullY.data(), fullX.data(), n);
            for (auto [first, second] : indexPairs)
            {
                // Fresh copies are made for each pair, so any sample not requested stays as it
                // was, and the two requested samples must match the full pass bit for bit.
                auto x = phase, y = control;
                helper.processShapeSigAt (figure, x.data(), y.data(), x.data(), n, first, second);
                for (int i : { first, second })
                {
                    EXPECT_EQ (x[(size_t) i], fullX[(size_t) i]) << "figure " << figure << " moving " << moving << " sample " << i;
                    EXPECT_EQ (y[(size_t) i], fullY[(size_t) i]) << "figure " << figure << " moving " << moving << " sample " << i;
                }
            }
        }
}

TEST (TdLfoEngine, CircleOutputsAndShapeRamp)
{
    BusModel m;
    auto& rec = m.md->gridSamplers[3].lfos2d[1];
    rec.on = true;
    rec.figure = 4;
    rec.freeRate = 0.0f;    // 0.01 Hz: the phase stays near 0
    TdLfoEngine lfo (3, 1, *m.md);
    lfo.prepare (blockSpec);
    m.md->hostPpq = -1.0f;  // no alignment for a negative position
    float y = 0.0f;
    const float x = runX (lfo, 64, y);
    // The buffer carries half of the circle's point at a phase near 0, while displayX publishes
    // the full value.
    EXPECT_NEAR (x, 0.5f * 0.9999999f, 1.0e-5f);
    EXPECT_NEAR (y, 0.0f, 1.0e-4f);
    EXPECT_NEAR (rec.displayX, 0.9999999f, 1.0e-4f);

    rec.on = false;
    float yOff = 1.0f;
    EXPECT_EQ (runX (lfo, 64, yOff), 0.0f);
    EXPECT_EQ (yOff, 0.0f);
    EXPECT_NEAR (rec.displayX, 0.9999999f, 1.0e-4f) << "display keeps the last enabled values";

}

TEST (TdLfoEngine, StoredFiguresOutsideTheTableDrawTheirNearestFigure)
{
    auto render = [] (int figure)
    {
        BusModel m;
        auto& rec = m.md->gridSamplers[3].lfos2d[1];
        rec.on = true;
        rec.figure = figure;
        rec.freeRate = 0.5f;
        TdLfoEngine lfo (3, 1, *m.md);
        lfo.prepare (blockSpec);
        m.md->hostPpq = -1.0f;
        std::vector<float> xy;
        for (int b = 0; b < 8; ++b)
        {
            float y = 0.0f;
            xy.push_back (runX (lfo, 256, y));
            xy.push_back (y);
        }
        return xy;
    };
    const int last = TwodLfoShapeHelper::numFigures - 1;
    ASSERT_NE (render (last), render (last - 1)) << "neighbouring figures differ, so the checks below can fail";
    ASSERT_NE (render (0), render (1));
    // Figure 77 draws the last figure and -2 draws the first.
    EXPECT_EQ (render (77), render (last));
    EXPECT_EQ (render (-2), render (0));
}

TEST (SahEngine, HoldsANewRandomValuePerCycleAndSeedsPin)
{
    BusModel m;
    auto& rec = m.md->gridSamplers[0].sahs[0];
    rec.on = true;
    rec.freeRate = 1.0f;   // 20 Hz: a new value every 2400 samples

    // Each call builds a new engine on the same record, so only the seed separates two sequences.
    auto sequence = [&] (juce::int64 seed)
    {
        SahEngine sah (0, 0, *m.md);
        sah.prepare (blockSpec);
        sah.reset();
        sah.setRandomSeed (seed);
        std::vector<float> held;
        for (int b = 0; b < 60; ++b)
        {
            const auto out = run (sah, 512);
            held.push_back (out.back());
        }
        return held;
    };

    const auto a = sequence (1234), b = sequence (1234), c = sequence (99);
    EXPECT_EQ (a, b);
    EXPECT_NE (a, c);
    const std::set<float> distinct (a.begin(), a.end());
    // Sixty blocks of 512 are 30720 samples, about 12.8 cycles of 2400, hence at least ten
    // distinct held values.
    EXPECT_GE (distinct.size(), 10u) << "about one new value per 2400 samples";

    // Two engines left unseeded must still draw different values.
    SahEngine first (0, 0, *m.md), second (0, 0, *m.md);
    for (auto* s : { &first, &second })
    {
        s->prepare (blockSpec);
        s->reset();
    }
    std::vector<float> fa, fb;
    for (int i = 0; i < 20; ++i)
    {
        fa.push_back (run (first, 512).back());
        fb.push_back (run (second, 512).back());
    }
    EXPECT_NE (fa, fb) << "two instances draw different values unless pinned";
}

TEST (SahEngine, BipolarRangeAndOff)
{
    BusModel m;
    auto& rec = m.md->gridSamplers[5].sahs[1];
    rec.on = true;
    rec.bipolar = true;
    rec.freeRate = 1.0f;
    SahEngine sah (5, 1, *m.md);
    sah.prepare (blockSpec);
    sah.reset();
    sah.setRandomSeed (7);
    // The first block after seeding is skipped; the next 40 must stay within -0.5 to just under
    // 0.5.
    run (sah, 512);
    for (int b = 0; b < 40; ++b)
        for (float v : run (sah, 512))
        {
            ASSERT_GE (v, -0.5f);
            ASSERT_LT (v, 0.5f);
        }
    // The published held value stays in 0..1 even though the output is bipolar.
    EXPECT_GE (rec.displayValue, 0.0f);
    EXPECT_LE (rec.displayValue, 1.0f);

    rec.on = false;
    const auto off = run (sah, 512);
    EXPECT_EQ (*std::max_element (off.begin(), off.end()), 0.0f);
}

TEST (EnvEngine, StagesAndTimes)
{
    BusModel m;
    auto& rec = m.md->gridSamplers[0].envs[0];
    rec.on = true;
    EnvEngine env (0, 0, *m.md);
    env.prepare (blockSpec);
    env.startNote (1.0f);
    // The defaults give a 1 ms attack, about 55.5 ms of decay and a hold countdown of four.
    EXPECT_NEAR (env.getAttackTime(), 0.001f, 1.0e-6f);
    EXPECT_NEAR (env.getDecayTime(), 0.0555f, 0.0005f);
    EXPECT_EQ (env.getHoldCountdown(), 4);

    const auto out = run (env, 4096);
    const auto firstOne = std::find (out.begin(), out.end(), 1.0f) - out.begin();
    EXPECT_NEAR ((double) firstOne, 48.0, 2.0);
    const auto lastNonZero = std::find_if (out.rbegin(), out.rend(), [] (float v) { return v != 0.0f; });
    const auto end = out.rend() - lastNonZero;
    // The envelope ends after 48 attack samples, 4 held and 0.0555 × 48000 ≈ 2664 decay samples,
    // about 2716 in all, within 30.
    EXPECT_NEAR ((double) end, 48.0 + 4.0 + 0.0555 * rate, 30.0);
    EXPECT_EQ (env.getState(), EnvEngine::EnvState::idle);

    // A stop during the attack fades to 0 in 5 ms.
    rec.attack = 1.0f;
    env.startNote (1.0f);
    run (env, 1000);
    const float atStop = env.getValue();
    env.stopNote();
    const auto fade = run (env, 300);
    EXPECT_GT (atStop, 0.0f);
    // The stop fade is linear over 240 samples, which is 5 ms at 48 kHz: each sample loses atStop
    // / 240, so sample 240 is 0.
    EXPECT_NEAR (fade[0], atStop * (1.0f - 1.0f / 240.0f), 1.0e-4f);
    EXPECT_EQ (fade[240], 0.0f);

    // Switching off mid-envelope is silent at once.
    env.startNote (1.0f);
    run (env, 100);
    rec.on = false;
    const auto off = run (env, 64);
    EXPECT_EQ (*std::max_element (off.begin(), off.end()), 0.0f);
    // The output goes silent at once, yet the state reads release rather than idle.
    EXPECT_EQ (env.getState(), EnvEngine::EnvState::release);
}

TEST (EnvEngine, TimesFollowTheSampleRate)
{
    BusModel m;
    m.md->gridSamplers[0].envs[1].on = true;
    for (double r : { 44100.0, 96000.0 })
    {
        EnvEngine env (0, 1, *m.md);
        env.prepare ({ r, 512, 1 });
        env.startNote (1.0f);
        const auto out = run (env, 200);
        const auto firstOne = std::find (out.begin(), out.end(), 1.0f) - out.begin();
        // The 1 ms attack is 44.1 samples at 44.1 kHz and 96 samples at 96 kHz.
        EXPECT_NEAR ((double) firstOne, 0.001 * r, 2.0) << r;
    }
}

TEST (GridModeModEngine, FillsChannelsOneToTen)
{
    BusModel m;
    GridMode_ModEngine bank (4, *m.md);
    ModBuffer mod;
    bank.prepare (blockSpec);
    bank.modBlock = mod.block();
    mod.buffer.setSample (0, 0, 0.7f);
    // Channels 1 to 10 are prefilled with 9 to show which samples the bank overwrites; channel 0
    // holds a marker the bank must leave alone.
    for (int ch = 1; ch < 11; ++ch)
        juce::FloatVectorOperations::fill (mod.buffer.getWritePointer (ch), 9.0f, 512);

    // Only 256 of the 512 samples are processed, and with every modulator off they come out as 0.
    bank.processBlock (256);
    for (int ch = 1; ch < 11; ++ch)
    {
        EXPECT_EQ (mod.buffer.getSample (ch, 0), 0.0f) << ch;
        EXPECT_EQ (mod.buffer.getSample (ch, 255), 0.0f) << ch;
        EXPECT_EQ (mod.buffer.getSample (ch, 256), 9.0f) << ch << ": only n samples";
    }
    EXPECT_EQ (mod.buffer.getSample (0, 0), 0.7f) << "channel 0 belongs to the voice";

    // Track 4's modulators, one per kind, each into its own channel(s).
    auto& g = m.md->gridSamplers[4];
    g.lfos[1].on = true;
    g.lfos[1].waveform = ModWaveformGenerator::rectangle;
    g.lfos[1].phase = 0.6f;
    g.lfos2d[0].on = true;
    g.lfos2d[0].figure = 4;
    g.sahs[1].on = true;
    g.envs[0].on = true;
    GridMode_ModEngine other (5, *m.md);   // same slots, another track: stays silent
    ModBuffer otherMod;
    other.prepare (blockSpec);
    other.modBlock = otherMod.block();

    bank.startNote (1.0f);
    other.startNote (1.0f);
    for (int b = 0; b < 4; ++b)
    {
        bank.processBlock (512);
        other.processBlock (512);
    }
    // As the messages name them, channel 2 is the second LFO, 3 and 4 are the first 2D LFO's X and
    // Y, and 9 and 10 are the two envelopes.
    EXPECT_GT (mod.buffer.getSample (2, 511), 0.5f) << "LFO 2";
    EXPECT_NE (mod.buffer.getSample (3, 511), 0.0f) << "2D LFO 1 X";
    EXPECT_NE (mod.buffer.getSample (4, 511), 0.0f) << "2D LFO 1 Y";
    EXPECT_GT (mod.buffer.getSample (9, 100), 0.0f) << "envelope 1";
    EXPECT_EQ (mod.buffer.getSample (10, 100), 0.0f) << "envelope 2 is off";
    for (int ch = 1; ch < 11; ++ch)
        EXPECT_EQ (otherMod.buffer.getSample (ch, 511), 0.0f) << ch;

    // A stop straight after a start puts both envelopes into release, even though only the first
    // is switched on.
    bank.startNote (1.0f);
    bank.stopNote();
    EXPECT_FALSE (bank.isNoteHeld());
    EXPECT_EQ (bank.env1.getState(), EnvEngine::EnvState::release);
    EXPECT_EQ (bank.env2.getState(), EnvEngine::EnvState::release);
}

TEST (SahEngine, NewValueFillsTheBlockFromThePhasePastTheWrapAndTheNextWaitsFiveHundredTwelveSamples)
{
    BusModel m;
    auto& rec = m.md->gridSamplers[0].sahs[0];
    rec.on = true;
    rec.freeRate = 1.0f;                  // 20 Hz: 2400 samples a cycle, no wrap but the forced ones
    m.md->hostPpq = 0.0f;                 // aligned once, to half a cycle (0.05 beat later)
    SahEngine sah (0, 0, *m.md);
    sah.prepare (blockSpec);
    sah.reset();
    sah.setRandomSeed (3);
    for (int b = 0; b < 16; ++b)
        run (sah, 64);                    // 1024 samples: no wrap yet, the rate glide is over
    // Starting half a cycle in, the phase reaches at most 0.5 + 1024/2400 ≈ 0.93, so nothing has
    // been drawn and the held value is still 0.
    EXPECT_EQ (sah.getHeldValue(), 0.0f);

    const float inc = 20.0f / 48000.0f;
    // setPos leaves the phase 53.5 increments below 1, so 64 samples later it ends 64 - 53.5 =
    // 10.5 increments past the wrap.
    auto wrapInNextBlock = [&] { sah.getPhasor().setPos (1.0f - 53.5f * inc); };

    // The phase ends 10.5 increments past the wrap: samples 10 to 63 take the new value.
    wrapInNextBlock();
    const auto out = run (sah, 64);
    // The new value starts at sample 10, in line with the 10.5 increments past the wrap, and holds
    // to the end of the block.
    EXPECT_EQ (out[9], 0.0f);
    EXPECT_NE (out[10], 0.0f);
    EXPECT_EQ (out[63], out[10]);
    EXPECT_EQ (out[10], sah.getHeldValue());

    // Wraps in the next seven blocks (64 to 448 samples later) draw nothing; the eighth,
    // 512 samples after the draw, does.
    const float held = sah.getHeldValue();
    for (int b = 1; b <= 7; ++b)
    {
        if (b == 1)
            wrapInNextBlock();
        if (b == 7)   // ends at another phase than the wrap after it, which must count as one
            sah.getPhasor().setPos (1.0f - 40.5f * inc);
        const auto quiet = run (sah, 64);
        EXPECT_EQ (sah.getHeldValue(), held) << "block " << b;
        EXPECT_EQ (quiet[63], held) << "block " << b;
    }
    wrapInNextBlock();
    // The eighth block, 512 samples after the last draw, draws again, once more from sample 10.
    const auto next = run (sah, 64);
    EXPECT_NE (sah.getHeldValue(), held) << "512 samples after the last draw";
    EXPECT_EQ (next[9], held);
    EXPECT_EQ (next[10], sah.getHeldValue());
}
