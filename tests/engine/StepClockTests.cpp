/*
 * Tests of the step clock: how host tempo and position become step triggers (note 36 plus the
 * step) at exact samples, and how clock speed, clock type, step size, direction, last step, step
 * switches, shuffle, host loops, the chainer and wait-for-beat shape them. Each case drives a
 * fresh EngineRig block by block and reads either the note-ons in its MIDI, through
 * collectNoteOns, or the engine's clock block and the step state published in stepModeData. At 120
 * BPM and 48 kHz a sixteenth step is 6000 samples and a bar of sixteen steps is 96000.
 */
#include "EngineTestSupport.h"

using namespace enginetest;

TEST (StepClock, SixteenthStepsAt120BpmLastSixThousandSamplesAndTriggerAfterTheTickCrossing)
{
    EngineRig rig;
    std::vector<float> ticks;
    std::vector<int64_t> onsets;
    int64_t t0 = 0;
    for (int b = 0; b < 400; ++b)
    {
        rig.block();
        const auto& clk = rig.engine->getClockBlock();
        // Channel 0 of the clock block is a per-sample tick value that rises 240 per step and
        // falls back at each wrap after sixteen steps.
        for (int i = 0; i < blockSize; ++i)
            ticks.push_back (clk.getSample (0, i));
        for (const auto meta : rig.midi)
            if (meta.getMessage().isNoteOn())
                onsets.push_back (t0 + meta.samplePosition);
        t0 += blockSize;
    }
    // 400 blocks = 204800 samples: a little more than two ramps of 96000 samples.
    ASSERT_GE (onsets.size(), 34u);
    // The first step triggers at sample 1, one sample after the ramp starts at sample 0.
    EXPECT_EQ (onsets[0], 1);
    for (size_t k = 1; k < onsets.size(); ++k)
    {
        // One sample after the first sample whose tick reaches the step's start.
        const float stepStart = 240.0f * (float) (k % 16);
        int64_t crossing = -1;
        for (int64_t i = onsets[k - 1]; i < (int64_t) ticks.size(); ++i)
            if ((k % 16 == 0) ? ticks[(size_t) i] < ticks[(size_t) i - 1] : ticks[(size_t) i] >= stepStart)
            {
                crossing = i;
                break;
            }
        ASSERT_GE (crossing, 0);
        EXPECT_EQ (onsets[k], crossing + 1) << "step " << k;
        // The ramp spans 3839.78 ticks, so step k starts k x 0.34 samples late within a ramp.
        EXPECT_NEAR ((double) (onsets[k] - onsets[k - 1]), 6000.0, 6.0) << "step " << k;
    }
}

TEST (StepClock, StepSizeAndClockSettingsStretchTheSteps)
{
    struct Case { int speed, type, stepSize; double expected; };
    // Worked lengths: triplet 6000 x 2/3 = 4000, dotted 6000 x 1.5 = 9000, 1/8 is 6000 x 2 =
    // 12000, and step size 4 gives 6000 x 8 = 48000.
    const Case cases[] = {
        { 4, 0, 1, 6000.0 },   // 1/16
        { 4, 0, 2, 12000.0 },  // step size 2
        { 4, 0, 4, 48000.0 },  // step size 4 (factor 8)
        { 3, 0, 1, 12000.0 },  // 1/8
        { 4, 1, 1, 4000.0 },   // triplet
        { 4, 2, 1, 9000.0 },   // dotted
        { 4, 0, 9, 48000.0 },  // out-of-range step size clamps to 4
        { 4, 0, -3, 6000.0 },  // and to 1
    };
    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.md.stepModeData.clockSpeed = c.speed;
        rig.md.stepModeData.clockType = c.type;
        rig.unitA().clockDivide = c.stepSize;
        // The clock is reset after the settings change so that it runs from the new ones from the
        // start.
        rig.engine->reset();
        int64_t t0 = 0;
        const auto ons = collectNoteOns (rig, 500, t0);
        ASSERT_GE (ons.size(), 4u) << c.speed << " " << c.type << " " << c.stepSize;
        // Gaps are measured from the second note-on on, leaving out the first step's placement;
        // the tolerance is 0.1% plus 2 samples.
        for (size_t k = 2; k < ons.size(); ++k)
            EXPECT_NEAR ((double) (ons[k].sample - ons[k - 1].sample), c.expected, c.expected * 0.001 + 2.0)
                << c.speed << " " << c.type << " " << c.stepSize;
    }
}

TEST (StepClock, DirectionsAndLastStepGiveTheirOrders)
{
    struct Case { int direction, lastStep; std::vector<int> steps; };
    // A last step of 3 gives four steps: direction 1 runs forward, 2 backward, 3 bounces without
    // repeating the ends, and 4 bounces with each end played twice.
    const Case cases[] = {
        { 1, 3, { 0, 1, 2, 3, 0, 1, 2, 3, 0 } },
        { 2, 3, { 3, 2, 1, 0, 3, 2, 1, 0, 3 } },
        { 3, 3, { 0, 1, 2, 3, 2, 1, 0, 1, 2 } },
        { 4, 3, { 0, 1, 2, 3, 3, 2, 1, 0, 0 } },
        { 3, 0, { 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { 1, 15, { 0, 1, 2, 3, 4, 5, 6, 7, 8 } },
        // A last step from a damaged state is clamped instead of dividing by zero or
        // indexing past the sixteen steps.
        { 1, -7, { 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { 1, 99, { 0, 1, 2, 3, 4, 5, 6, 7, 8 } },
    };
    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.unitA().direction = c.direction;
        rig.unitA().lastStep = c.lastStep;
        int64_t t0 = 0;
        const auto ons = collectNoteOns (rig, 110, t0); // 9 steps
        ASSERT_GE (ons.size(), c.steps.size());
        for (size_t k = 0; k < c.steps.size(); ++k)
            EXPECT_EQ (ons[k].note - 36, c.steps[k]) << "direction " << c.direction << " last " << c.lastStep << " #" << k;
    }
}

TEST (StepClock, RandomDirectionsStayInsideTheSteps)
{
    // A fixed seed makes the sequence repeatable: every one of the 2000 results lies in 0..4, and
    // at least one repeats its predecessor.
    juce::Random rnd (7);
    bool sawRepeat = false;
    int prev = -1;
    for (int64_t count = 0; count < 2000; ++count)
    {
        const int s = StepMode_ClockHandler::stepForDirection (5, count, 5, rnd);
        ASSERT_GE (s, 0);
        ASSERT_LT (s, 5);
        sawRepeat |= s == prev;
        prev = s;
    }
    EXPECT_TRUE (sawRepeat);
}

TEST (StepClock, StepsWithoutSliceOrSwitchedOffMakeNoTrigger)
{
    EngineRig rig;
    // Step 1 is switched off and step 2 has no slice unit, so neither triggers, yet the clock
    // passes through them: 50 blocks (25600 samples) reach step 4.
    rig.unitA().stepOn[1] = false;
    rig.unitA().slices[2].sliceUnit = -1;
    int64_t t0 = 0;
    const auto ons = collectNoteOns (rig, 50, t0); // steps 0..4
    std::vector<int> notes;
    for (auto& o : ons)
        notes.push_back (o.note - 36);
    EXPECT_EQ (notes, (std::vector<int> { 0, 3, 4 }));
    EXPECT_EQ (rig.md.stepModeData.unitPlayStep[0], 4);
}

TEST (StepClock, ShuffleMovesEveryOddStep)
{
    for (float shuffle : { 1.0f, -1.0f, 0.0f })
    {
        EngineRig rig;
        rig.md.stepModeData.shuffle = shuffle;
        int64_t t0 = 0;
        const auto ons = collectNoteOns (rig, 60, t0);
        ASSERT_GE (ons.size(), 5u);
        // The odd step starts 0.49 step late (+1) or early (-1); even steps stay put. The
        // 512-point warp table is read with linear interpolation, so the kink lands within
        // a fraction of a table point (188 samples here).
        const double expectedOdd = 6000.0 * (1.0 + 0.49 * shuffle);
        EXPECT_NEAR ((double) ons[1].sample, expectedOdd, 100.0) << shuffle;
        EXPECT_NEAR ((double) ons[2].sample, 12000.0, 30.0) << shuffle;
        EXPECT_NEAR ((double) ons[3].sample, 12000.0 + expectedOdd, 100.0) << shuffle;
    }
}

TEST (StepClock, HostLoopJumpResetsTheCountAndTheGuardSkipsTheLastBlock)
{
    EngineRig rig;
    const juce::AudioPlayHead::LoopPoints loop { 4.0, 8.0 };
    rig.ppq = 7.90;
    rig.block (true, loop);
    // Blocks this close to the loop end run no clock, so nothing triggers here.
    rig.ppq = 7.95; // the loop ends 0.05 quarter notes later: no trigger
    rig.block (true, loop);
    int ons = 0;
    for (const auto meta : rig.midi)
        ons += meta.getMessage().isNoteOn() ? 1 : 0;
    EXPECT_EQ (ons, 0);

    // Jumping back to the loop start restarts the count, and step 0 (note 36) triggers at once.
    rig.ppq = 4.0; // the host jumps back
    rig.block (true, loop);
    EXPECT_EQ (rig.md.clockCycleCount, 1); // floor(4.0 x 1 x 0.25)
    bool stepZero = false;
    for (const auto meta : rig.midi)
        stepZero |= meta.getMessage().isNoteOn() && meta.getMessage().getNoteNumber() == 36;
    EXPECT_TRUE (stepZero);
}

TEST (StepClock, ClockSpeedChangeMidPlayRecomputesThePulseFactor)
{
    EngineRig rig;
    for (int b = 0; b < 10; ++b)
        rig.block();
    EXPECT_FLOAT_EQ (rig.md.clockCycleScale, 1.0f);
    // After a mid-play change, speed 6 with clock type 1 gives the scale 6 in the next block.
    rig.md.stepModeData.clockSpeed = 6;
    rig.md.stepModeData.clockType = 1;
    rig.block();
    EXPECT_FLOAT_EQ (rig.md.clockCycleScale, 6.0f);
    EXPECT_FLOAT_EQ (Tromblet2_MainEngine::pulseFactorFor (0, 2), (float) (0.0625 * 0.666666));
    // Speeds out of range are clamped: 9 gives 4, the top value, and -2 gives 0.0625, the value
    // for speed 0; type 2 scales speed 0 by about two thirds.
    EXPECT_FLOAT_EQ (Tromblet2_MainEngine::pulseFactorFor (9, 0), 4.0f);
    EXPECT_FLOAT_EQ (Tromblet2_MainEngine::pulseFactorFor (-2, 0), 0.0625f);
}

TEST (StepClock, StoppedTransportOrClockPowerOffMakesNoTriggers)
{
    EngineRig rig;
    for (int b = 0; b < 30; ++b)
        rig.block (false);
    EXPECT_TRUE (rig.midi.isEmpty());
    EXPECT_FALSE (rig.md.hostIsPlaying);

    // With the clock powered off, even a playing transport triggers nothing.
    rig.md.stepModeData.clockOn = false;
    int64_t t0 = 0;
    EXPECT_TRUE (collectNoteOns (rig, 30, t0).empty());
}

TEST (StepClock, AStandingClockPublishesNoStepWhileALoopWrapKeepsTheStep)
{
    const struct
    {
        const char* what;
        bool hostPlays, clockOn;
    } cases[] = { { "host stopped", false, true }, { "clock power off", true, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EngineRig rig;
        auto& sd = rig.md.stepModeData;
        for (int b = 0; b < 30; ++b) // into step 2
            rig.block();
        // 30 blocks are 15360 samples, which lies inside step 2 (12000 to 18000).
        ASSERT_EQ (sd.unitPlayStep[0], 2);
        ASSERT_GE (sd.stepFxData.laneStep, 0);
        const auto gates = sd.stepFxData.slotGates;
        const int cycles = rig.md.clockCycleCount;
        for (int u = 1; u < 5; ++u)
            sd.unitPlayStep[(size_t) u] = 9; // a stale value of a unit the clock does not run

        sd.clockOn = c.clockOn;
        // One standing block clears every unit's published step and the lane step to -1 but leaves
        // the cycle count and slot gates as they were.
        rig.block (c.hostPlays);
        for (int u = 0; u < 5; ++u)
            EXPECT_EQ (sd.unitPlayStep[(size_t) u], -1) << "unit " << u;
        EXPECT_EQ (sd.stepFxData.laneStep, -1);
        EXPECT_TRUE (rig.midi.isEmpty()) << "no trigger";
        EXPECT_EQ (rig.md.clockCycleCount, cycles);
        for (size_t k = 0; k < gates.size(); ++k)
        {
            EXPECT_EQ (sd.stepFxData.slotGates[k].startSample, gates[k].startSample);
            EXPECT_EQ (sd.stepFxData.slotGates[k].on, gates[k].on);
        }

        // Running again within the same step, the step is lit again in the first block.
        sd.clockOn = true;
        rig.block();
        EXPECT_EQ (sd.unitPlayStep[0], 2);
        EXPECT_GE (sd.stepFxData.laneStep, 0);
    }

    // The block just before a host loop wraps runs no clock, but the step stays lit: no flicker.
    EngineRig rig;
    const juce::AudioPlayHead::LoopPoints loop { 4.0, 8.0 };
    rig.ppq = 7.5;
    // At 0.25 quarter note per step, 7.9 lies in step 15 of the cycle that starts at 4.
    while (rig.ppq < 7.9)
        rig.block (true, loop);
    const int step = rig.md.stepModeData.unitPlayStep[0];
    ASSERT_EQ (step, 15);
    rig.ppq = 7.95;
    rig.block (true, loop);
    EXPECT_EQ (rig.md.stepModeData.unitPlayStep[0], step);
}

TEST (StepClock, ChainerSwitchesPatternsPerBar)
{
    EngineRig rig;
    auto& sd = rig.md.stepModeData;
    sd.chainerOn = true;
    // With these chainer settings the playing pattern alternates between 0 and 1 from one bar to
    // the next.
    sd.chainerIncrement = 0;
    sd.chainerSteps = 1;
    sd.chainPatterns[0] = 0;
    sd.chainPatterns[1] = 1;
    // Pattern 1's unit plays only step 0.
    rig.unitA (1).lastStep = 0; // pattern 1 repeats step 0
    std::vector<int> perBar;
    int64_t t0 = 0;
    for (int bar = 0; bar < 4; ++bar)
    {
        // Sample the pattern in the middle of each bar (96000 samples).
        while (t0 < (int64_t) bar * 96000 + 48000)
            collectNoteOns (rig, 1, t0);
        perBar.push_back (sd.playingPattern);
    }
    EXPECT_EQ (perBar, (std::vector<int> { 0, 1, 0, 1 }));
}

TEST (StepClock, WaitForBeatHoldsTheStartUntilABeat)
{
    EngineRig rig;
    rig.engine->waitForBeat = true;
    rig.ppq = 1.095;
    int blocksSilent = 0;
    while (true)
    {
        const double start = rig.ppq;
        rig.block();
        bool on = false;
        for (const auto meta : rig.midi)
            on |= meta.getMessage().isNoteOn();
        if (on)
        {
            // The block that triggers starts within 0.1 quarter note after a whole beat.
            EXPECT_LT (start - std::floor (start), 0.1);
            break;
        }
        ++blocksSilent;
        ASSERT_LT (blocksSilent, 100);
    }
    // From 1.095 the next beat, 2.0, lies 0.905 quarter note away, about 42 blocks of 0.0213.
    EXPECT_GT (blocksSilent, 30); // about 0.9 quarter notes of 0.0213 each

    EngineRig rig2;
    rig2.engine->waitForBeat = true;
    rig2.ppq = 1.05;
    rig2.block();
    // Waiting for the beat holds back triggers, but the host's playing state is still published.
    EXPECT_TRUE (rig2.md.hostIsPlaying);
}
