/*
 * Checks the step sampler through a SamplerRig: each test edits unit A's step data (slices,
 * reverse, tune, roll, chance, mono or poly, level, mute), triggers steps with a map of controller
 * numbers to values, renders, then compares voice snapshots and the rendered left and right
 * samples. Sample values are checked against rig.ramp, the expected slot value at a frame, so a
 * read position shows up as a level. Controllers used here: 0 level, 1 chance, 4 and 5 roll, 6
 * tune, and a lane D choice for the Play FX shape.
 */
#include "EngineTestSupport.h"

using namespace enginetest;

TEST (StepSampler, StepPlaysItsSliceOfTheSlot)
{
    SamplerRig rig;
    // Step 4 of 16 over 100000 frames gives 4 x 6250 = 25000 to 5 x 6250 = 31250.
    rig.play (4, {}, 2048); // slice 4/16..5/16 of 100000 frames
    const auto snap = rig.voice (0).snapshot();
    EXPECT_EQ (snap.regionStart, 25000);
    EXPECT_EQ (snap.regionEnd, 31250);
    // At pitch 1, output sample k reads region frame 25000 + k.
    for (int k : { 500, 1000, 2000 })
        EXPECT_NEAR (rig.left[(size_t) k], rig.ramp (25000 + k), 3e-4) << k;
    EXPECT_NEAR (rig.right[1000], rig.left[1000], 1e-6);
}

TEST (StepSampler, PlayRangeMovesTheRegionInsideTheSlice)
{
    SamplerRig rig;
    // The 0.5..1.0 play range halves the 25000-frame slice (25000..50000) to 12500 frames, placed
    // at 31250..43750 as the snapshot checks below.
    rig.unitA().slices[4] = { 0, 0.25f, 0.5f, 0.5f, 1.0f };
    rig.play (4, {}, 512);
    const auto snap = rig.voice (0).snapshot();
    EXPECT_FLOAT_EQ (snap.regionLen, 12500.0f);
    EXPECT_EQ (snap.regionStart, 31250);
    EXPECT_EQ (snap.regionEnd, 43750);
}

TEST (StepSampler, ReverseStartsAtTheRegionEnd)
{
    SamplerRig rig;
    rig.unitA().reverseOn = true;
    rig.play (4, {}, 2048);
    EXPECT_TRUE (rig.voice (0).snapshot().isReverse);
    // Reverse reads backwards from the region end, so output sample k reads frame 31250 - k.
    for (int k : { 500, 1000, 2000 })
        EXPECT_NEAR (rig.left[(size_t) k], rig.ramp (31250 - k), 3e-4) << k;
}

TEST (StepSampler, TuneChangesTheReadRateAndTheLength)
{
    struct Case { float transpose; int tuneCtrl; float ratio; };
    // Controller 6 at 36 gives ratio 2, an octave up; a transpose of 30 is expected to give 4, two
    // octaves, not 2^(30/12); -12 gives 0.5.
    const Case cases[] = { { 0.0f, 36, 2.0f }, { 30.0f, -1, 4.0f }, { -12.0f, -1, 0.5f } };
    for (const auto& c : cases)
    {
        SamplerRig rig;
        rig.unitA().tuneBase = c.transpose;
        std::map<int, int> ctrls;
        if (c.tuneCtrl >= 0)
            ctrls[6] = c.tuneCtrl;
        rig.play (4, ctrls, 512);
        EXPECT_NEAR (rig.voice (0).snapshot().pitchRatio, c.ratio, 1e-3);
        // The read position moves ratio frames per sample, so the tolerance grows with the ratio.
        EXPECT_NEAR (rig.left[400], rig.ramp (25000 + 400 * c.ratio), 5e-4 * c.ratio);
        // A 6250-frame region ends after 6250 / ratio output samples.
        rig.run (*std::make_unique<juce::MidiBuffer>(), (int) (6250 / c.ratio) + 600);
        EXPECT_FALSE (rig.voice (0).isVoiceActive()) << c.ratio;
        const int endAt = (int) (6250 / c.ratio);
        EXPECT_EQ (rig.left[(size_t) endAt + 2], 0.0f);
    }
}

TEST (StepSampler, RollRepeatsAQuarterOfTheRegionWithFallingGains)
{
    SamplerRig rig;
    rig.unitA().slices[0] = { 1, 0.0f, 0.125f, 0.0f, 1.0f }; // constant 0.5, about 6000 frames
    rig.play (0, { { 4, 3 }, { 5, 3 } }, 8192);
    // 0.125 x 47999 = 5999.875, truncated to 5999 frames; a quarter is 1499 samples per repeat.
    const auto region = (int) (0.125 * 47999.0);
    const int repeat = region / 4;
    // Each repeat takes 0.67 of the previous gain: 1, 0.67, 0.4489, 0.300763.
    const float expected[] = { 1.0f, 0.67f, 0.4489f, 0.300763f };
    for (int r = 0; r < 4; ++r)
    {
        float peak = 0.0f;
        // Skipping 10 samples at each repeat edge keeps the window's open and close out of the
        // peak.
        for (int k = r * repeat + 10; k < (r + 1) * repeat - 10; ++k)
            peak = std::max (peak, std::abs (rig.left[(size_t) k]));
        EXPECT_NEAR (peak, 0.5f * expected[r], 0.02f) << "repeat " << r;
    }
    // After the fourth repeat the roll is over: silence and a free voice.
    EXPECT_EQ (rig.left[(size_t) 4 * repeat + 50], 0.0f);
    EXPECT_FALSE (rig.voice (0).isVoiceActive());
}

TEST (StepSampler, RisingRollStartsAtThirtyPercent)
{
    SamplerRig rig;
    rig.unitA().slices[0] = { 1, 0.0f, 0.125f, 0.0f, 1.0f };
    // Value 2 on both roll controllers selects a rising roll, whose first repeat starts at 0.3.
    rig.play (0, { { 4, 2 }, { 5, 2 } }, 512);
    EXPECT_NEAR (rig.voice (0).snapshot().rollGain, 0.3f, 1e-6);
}

TEST (StepSampler, PolyStartsFourVoicesAndFadesTheOldest)
{
    SamplerRig rig;
    for (int p = 0; p < 32; ++p)
        rig.unitA (p).mono = false;
    juce::MidiBuffer m;
    // Steps 0 to 3 start 40 samples apart in one block, one per voice.
    for (int s = 0; s < 4; ++s)
        rig.trigger (m, s, {}, s * 40);
    rig.run (m, 512);
    // The fourth start faded voice 0 out within 7 ms.
    EXPECT_FALSE (rig.voice (0).isVoiceActive());
    for (int v = 1; v < 4; ++v)
        EXPECT_TRUE (rig.voice (v).isVoiceActive()) << v;

    // Voice 0 is free again, so step 5 takes it, and voice 1, now the oldest, is faded out.
    rig.trigger (m, 5, {});
    rig.run (m, 512);
    EXPECT_TRUE (rig.voice (0).isVoiceActive());
    EXPECT_EQ (rig.voice (0).getCurStep(), 5);
    EXPECT_FALSE (rig.voice (1).isVoiceActive());
}

TEST (StepSampler, PolyDropsATriggerWhenAllFourVoicesSound)
{
    SamplerRig rig;
    for (int p = 0; p < 32; ++p)
        rig.unitA (p).mono = false;
    juce::MidiBuffer m;
    // Five triggers in the same block: the fifth, step 4, finds no free voice and none of the four
    // plays it.
    for (int s = 0; s < 5; ++s)
        rig.trigger (m, s, {}, s);
    rig.run (m, 512);
    for (int v = 0; v < 4; ++v)
        EXPECT_NE (rig.voice (v).getCurStep(), 4) << v;
}

TEST (StepSampler, MonoFadesTheSoundingVoiceAndStartsTheNext)
{
    SamplerRig rig;
    rig.play (0, {}, 512);
    EXPECT_TRUE (rig.voice (0).isVoiceActive());
    rig.play (1, {}, 1024);
    EXPECT_FALSE (rig.voice (0).isVoiceActive());
    EXPECT_TRUE (rig.voice (1).isVoiceActive());
    EXPECT_EQ (rig.voice (1).getCurStep(), 1);
}

// With chance rolled twice the 0.5 cases would measure about 0.25, so one roll is what the
// tolerance allows.
TEST (StepSampler, ChanceIsAppliedOnce)
{
    struct Case { int ctrl; float base; double p; };
    // A controller value overrides the base (127 with base 0 still plays); 100 and above always
    // play.
    const Case cases[] = { { 50, 1.0f, 0.5 }, { 0, 1.0f, 0.0 }, { 100, 1.0f, 1.0 }, { 127, 0.0f, 1.0 }, { -1, 0.5f, 0.5 }, { -1, 0.0f, 0.0 } };
    for (const auto& c : cases)
    {
        SamplerRig rig;
        rig.unitA().chanceBase = c.base;
        std::map<int, int> ctrls;
        if (c.ctrl >= 0)
            ctrls[1] = c.ctrl;
        constexpr int trials = 600;
        int played = 0;
        for (int t = 0; t < trials; ++t)
        {
            // Each trial frees every voice first, so voice 0 shows whether this trigger started.
            rig.sampler.forceAllNoteoff();
            juce::MidiBuffer m;
            rig.trigger (m, 3, ctrls);
            rig.render.clear();
            rig.sampler.renderNextBlock (rig.render, m, 0, 64);
            played += rig.voice (0).isVoiceActive() ? 1 : 0;
        }
        // 600 trials with a 0.07 tolerance on the played fraction.
        EXPECT_NEAR (played / (double) trials, c.p, 0.07) << "ctrl " << c.ctrl << " base " << c.base;
    }
}

TEST (StepSampler, StopsWithoutTailOffAreImmediateWhateverTheVelocity)
{
    SamplerRig rig;
    rig.play (0, {}, 512);
    ASSERT_TRUE (rig.voice (0).isVoiceActive());
    // Without tail-off the voice ends at once; a velocity of 1 does not turn it into a fade.
    rig.voice (0).stopNote (1.0f, false); // the framework's stop on a rate change
    EXPECT_FALSE (rig.voice (0).isVoiceActive());

    rig.play (1, {}, 512); // takes the first free voice again
    rig.voice (0).stopNote (1.0f, true);
    EXPECT_TRUE (rig.voice (0).isVoiceActive()); // a tail-off stop fades
    // The fade ends within 512 samples.
    rig.run (*std::make_unique<juce::MidiBuffer>(), 512);
    EXPECT_FALSE (rig.voice (0).isVoiceActive());
}

TEST (StepSampler, LoadingASlotStopsOnlyItsVoices)
{
    SamplerRig rig;
    for (int p = 0; p < 32; ++p)
        rig.unitA (p).mono = false;
    rig.unitA().slices[1] = { 2, 0.0f, 0.5f, 0.0f, 1.0f };
    juce::MidiBuffer m;
    rig.trigger (m, 0, {});
    rig.trigger (m, 1, {}, 100);
    rig.run (m, 512);
    // Only slot 2 is being replaced, so only step 1's voice, which plays slot 2, stops.
    rig.engine->prepareLoadNewSample (2);
    EXPECT_TRUE (rig.voice (0).isVoiceActive());
    EXPECT_FALSE (rig.voice (1).isVoiceActive());
}

TEST (StepSampler, LevelControllerAndMute)
{
    SamplerRig rig;
    rig.play (0, { { 0, 127 } }, 512);
    // Controller 0 at 127 reaches the top of the level range, 0.9999999, times 1.5.
    EXPECT_FLOAT_EQ (rig.voice (0).snapshot().level, 0.9999999f * 1.5f);

    SamplerRig muted;
    muted.unitA().mute = true;
    muted.play (0, {}, 1024);
    // A muted step still holds its voice but renders at level 0.
    EXPECT_TRUE (muted.voice (0).isVoiceActive());
    EXPECT_EQ (muted.voice (0).snapshot().level, 0.0f);
    for (float v : muted.left)
        ASSERT_EQ (v, 0.0f);
}

TEST (StepSampler, ControllersReachOnlyTheVoicesOfTheirStep)
{
    SamplerRig rig;
    for (int p = 0; p < 32; ++p)
        rig.unitA (p).mono = false;
    juce::MidiBuffer m;
    rig.trigger (m, 2, {});
    rig.trigger (m, 7, {}, 10);
    rig.run (m, 64);
    // A level controller for step 7 and one for unit B: voice 0 (step 2) keeps its level.
    m.addEvent (juce::MidiMessage::controllerEvent (8, 20, 0), 0);
    m.addEvent (juce::MidiMessage::controllerEvent (3, 36, 0), 0);
    // The second run delivers the two controllers at sample 0.
    rig.run (m, 64);
    EXPECT_FLOAT_EQ (rig.voice (0).snapshot().level, 1.0f);
    // The addressed voice took its level controller: 0 maps to the floor, x 1.5.
    ASSERT_EQ (rig.voice (1).getCurStep(), 7);
    EXPECT_FLOAT_EQ (rig.voice (1).snapshot().level, 1.0e-7f * 1.5f);
}

TEST (StepSampler, OutOfRangeRecordsNeverReadOutsideTheSlot)
{
    struct Case { StepSlice slice; int shapeChoice; bool audible; };
    const Case cases[] = {
        { { 0, -0.5f, 1.7f, -1.0f, 3.0f }, 0, true },
        { { 0, 0.9f, 1.0f, 0.0f, 1.0f }, 0, true },      // slice that ends at the last frame
        { { 0, 0.9f, 1.0f, 0.0f, 1.0f }, 500, true },    // Play FX shape above the tables
        { { 9, 0.2f, 0.1f, 0.0f, 1.0f }, 13, false },    // slot index and order out of range: empty region
        { { 9, 0.5f, 0.9f, 0.0f, 1.0f }, 0, true },      // slot index out of range: the last slot plays
        { { 0, std::nanf (""), 0.5f, 0.0f, 1.0f }, 0, true },
    };
    for (const auto& c : cases)
    {
        for (bool reverse : { false, true })
        {
            SamplerRig rig;
            // The last slot sounds too, so a read that is finite but silent would show.
            juce::FloatVectorOperations::fill (rig.slotBufs[7].getWritePointer (0), 0.5f, rig.slotBufs[7].getNumSamples());
            juce::FloatVectorOperations::fill (rig.slotBufs[7].getWritePointer (1), 0.5f, rig.slotBufs[7].getNumSamples());
            rig.unitA().slices[3] = c.slice;
            rig.unitA().reverseOn = reverse;
            rig.unitA().lanes.D.on = c.shapeChoice > 0;
            rig.unitA().lanes.D.stepChoices[3] = c.shapeChoice;
            rig.unitA().lanes.D.stepValues[3] = 1.0f;
            // Controller 6 at 48 is two octaves up, twice the 36 that gives ratio 2, so the read
            // runs past the slot's end.
            rig.play (3, { { 6, 48 } }, 16384); // two octaves up, through the slot's end
            const auto snap = rig.voice (0).snapshot();
            // Same clamp as the slot lookup is expected to use: index 9 falls to slot 7.
            const int slot = juce::jlimit (0, 7, (int) c.slice.sliceUnit);
            EXPECT_GE (snap.regionStart, 0);
            EXPECT_LE (snap.regionEnd, rig.slotBufs[(size_t) slot].getNumSamples() - 1);
            EXPECT_LE (snap.regionStart, snap.regionEnd);
            EXPECT_LT (snap.playFxShape, WaveTables::numTables);
            float peak = 0.0f;
            for (size_t k = 0; k < rig.left.size(); ++k)
            {
                ASSERT_TRUE (std::isfinite (rig.left[k]) && std::isfinite (rig.right[k]));
                peak = std::max (peak, std::abs (rig.right[k]));
            }
            // The empty-region case is only checked for bounds and finite output.
            if (c.audible)
            {
                EXPECT_GT (peak, 0.05f) << "slot " << c.slice.sliceUnit << " start " << c.slice.sliceStart << " reverse " << reverse;
            }
        }
    }
}

TEST (StepSampler, PlayFxTriangleRunsToTheEndAndBack)
{
    SamplerRig rig;
    rig.unitA().lanes.D.on = true;
    rig.unitA().lanes.D.stepChoices[4] = 13;
    rig.unitA().lanes.D.stepValues[4] = 1.0f;
    rig.play (4, {}, 7168);
    // Lane choice 13 becomes shape 12.
    EXPECT_EQ (rig.voice (0).snapshot().playFxShape, 12);
    // Over the 6250-frame region the triangle reaches the end at half the time: 3125 output
    // samples map to 6250 frames, so sample 1562 reads frame 25000 + 3125.
    EXPECT_NEAR (rig.left[1562], rig.ramp (25000 + 3125), 2e-3);   // a quarter: half way
    EXPECT_NEAR (rig.left[3125], rig.ramp (31250), 3e-3);          // half: at the end
    EXPECT_NEAR (rig.left[4687], rig.ramp (25000 + 3125), 3e-3);   // three quarters: back
    // The voice ends when the linear position, 6250 samples at pitch 1, reaches the region end, so
    // 6300 is silent.
    EXPECT_EQ (rig.left[6300], 0.0f);                              // ends with the linear position
}
