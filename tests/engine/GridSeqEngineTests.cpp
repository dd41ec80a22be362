// The grid sequencer and the grid engine's block function, driven by a fake host at 120 BPM
// and 48 kHz.
#include "GridTestSupport.h"

using namespace gridtest;

namespace
{
// Controller numbers on one channel in buffer order, duplicates kept.
std::vector<int> controllersOf (const juce::MidiBuffer& midi, int channel)
{
    std::vector<int> ctrls;
    for (const auto meta : midi)
        if (meta.getMessage().isController() && meta.getMessage().getChannel() == channel)
            ctrls.push_back (meta.getMessage().getControllerNumber());
    return ctrls;
}

// Value of the first matching controller on the channel, or -1 when none is in the buffer.
int controllerValue (const juce::MidiBuffer& midi, int channel, int number)
{
    for (const auto meta : midi)
        if (meta.getMessage().isController() && meta.getMessage().getChannel() == channel
            && meta.getMessage().getControllerNumber() == number)
            return meta.getMessage().getControllerValue();
    return -1;
}
} // namespace

TEST (GridSeqEngine, DefaultClockRunsSixteenthsAtHalfAHertzCycle)
{
    GridRig rig;
    rig.block();
    // At 120 BPM a 0.5 Hz cycle spans two seconds, 16 steps of 0.125 s, which is stepSamples at 48
    // kHz.
    EXPECT_NEAR (rig.md.gridSeqData.clockRateOut, 0.5f, 1.0e-4f);
    EXPECT_EQ (rig.engine->gridSeq.getSampsPerStep(), stepSamples);
    // Rate index 11 is a sixteenth, 0.125 s at 120 BPM; mode 1 takes two thirds of it and mode 2
    // one and a half times it.
    EXPECT_FLOAT_EQ (GridSeq_Engine::stepSeconds (11, 0, 120.0f), 0.125f);
    EXPECT_FLOAT_EQ (GridSeq_Engine::stepSeconds (9, 0, 120.0f), 0.5f);      // one beat
    EXPECT_NEAR (GridSeq_Engine::stepSeconds (11, 1, 120.0f), 0.0833334f, 1e-6); // triplet
    EXPECT_FLOAT_EQ (GridSeq_Engine::stepSeconds (11, 2, 120.0f), 0.1875f);  // dotted

    // A rate index outside 0..14 falls back to a fixed 0.0625 Hz cycle at any tempo.
    rig.md.gridSeqData.clockSpeed = 20;
    rig.md.setHostTempo (90.0f);
    rig.block();
    EXPECT_NEAR (rig.md.gridSeqData.clockRateOut, 0.0625f, 1.0e-5f);
}

TEST (GridSeqEngine, BlocksTriggerOnTheSampleTheirStepStarts)
{
    GridRig rig;
    // Track 0 has four one-step blocks and track 7 one block at step 2.
    rig.setBlocks (0, { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 } });
    rig.setBlocks (7, { { 2, 1 } });
    int64_t first = 0;
    // Enough calls to pass the start of step 4 by one call.
    const auto ons = collectNoteOns (rig, 4 * stepSamples / blockSize + 1, first);

    std::vector<NoteOnAt> track0, track7;
    // Track 0 sounds note 36, so every other note here comes from track 7.
    for (auto& o : ons)
        (o.note == 36 ? track0 : track7).push_back (o);
    ASSERT_EQ (track0.size(), 4u);
    for (int s = 0; s < 4; ++s)
    {
        // Step s starts where the ramp reaches s / 16: sample 6000 s - 1 (the ramp's first
        // value is one increment in).
        EXPECT_NEAR ((double) track0[(size_t) s].sample, s == 0 ? 0.0 : (double) (stepSamples * s - 1), 1.0) << "step " << s;
        EXPECT_EQ (track0[(size_t) s].channel, 1);
    }
    ASSERT_EQ (track7.size(), 1u);
    // Track t plays note 36 + t on channel t + 1, so track 7 uses note 43 on channel 8.
    EXPECT_EQ (track7[0].note, 43);
    EXPECT_EQ (track7[0].channel, 8);
    EXPECT_NEAR ((double) track7[0].sample, (double) (2 * stepSamples - 1), 1.0);
}

TEST (GridSeqEngine, ALongBlockTriggersOnceAtItsStartWithItsLengthAsGate)
{
    GridRig rig;
    // One block at step 4, three steps long.
    rig.setBlocks (3, { { 4, 3 } });
    int64_t first = 0;
    std::vector<int64_t> at;
    for (int b = 0; b < 8 * stepSamples / blockSize; ++b)
    {
        rig.block();
        for (const auto meta : rig.midi)
            if (meta.getMessage().isNoteOn())
            {
                at.push_back (first + meta.samplePosition);
                // Gate: three steps, less the block the note started in.
                ASSERT_EQ (rig.engine->noteHandler.getActiveNotes().size(), 1u);
                EXPECT_EQ (rig.engine->noteHandler.getActiveNotes()[0].gateSamps, 3 * stepSamples - blockSize);
            }
        first += blockSize;
    }
    ASSERT_EQ (at.size(), 1u);
    // Only one note-on in eight steps: the block triggers at its start, near sample 23999, not on
    // each of its steps.
    EXPECT_NEAR ((double) at[0], 4.0 * stepSamples - 1.0, 1.0);
}

TEST (GridSeqEngine, TrackPositionsFollowLengthAndDirection)
{
    GridRig rig;
    auto& seq = rig.engine->gridSeq;
    auto& pat = rig.pattern (0);
    struct Case { int direction; std::vector<int> positions; };
    // Direction 2 turns at the end steps without repeating them; direction 3 plays each end step
    // twice.
    const Case cases[] = {
        { 0, { 0, 1, 2, 3, 0, 1, 2, 3, 0, 1 } },
        { 1, { 3, 2, 1, 0, 3, 2, 1, 0, 3, 2 } },
        { 2, { 0, 1, 2, 3, 2, 1, 0, 1, 2, 3 } },
        { 3, { 0, 1, 2, 3, 3, 2, 1, 0, 0, 1 } },
        { 9, { 0, 1, 2, 3, 0, 1, 2, 3, 0, 1 } }, // unknown directions run forward
    };
    // trackLength holds the step count less one, so 3 means four steps, 0..3.
    pat.trackLength[0] = 3;
    for (const auto& c : cases)
    {
        pat.trackDirection[0] = c.direction;
        for (int n = 0; n < (int) c.positions.size(); ++n)
            EXPECT_EQ (seq.handleTrkStepPos (0, n, 0), c.positions[(size_t) n]) << "direction " << c.direction << " count " << n;
    }
    for (int dir : { 4, 5 })
    {
        pat.trackDirection[0] = dir;
        std::set<int> seen;
        // 200 counts let the random directions 4 and 5 reach each of the four steps and none
        // outside them.
        for (int n = 0; n < 200; ++n)
            seen.insert (seq.handleTrkStepPos (0, n, 0));
        EXPECT_EQ (seen, (std::set<int> { 0, 1, 2, 3 })) << "random direction " << dir;
    }

    // Length 1 stays at 0 in both ping-pongs.
    pat.trackLength[0] = 0;
    for (int dir : { 2, 3 })
    {
        pat.trackDirection[0] = dir;
        for (int n = 0; n < 5; ++n)
            EXPECT_EQ (seq.handleTrkStepPos (0, n, 0), 0);
    }

    // A size from a damaged state keeps the position inside the pattern's 32 steps.
    pat.trackDirection[0] = 1;
    for (int size : { 99, -7 })
    {
        pat.trackLength[0] = size;
        // 70 counts cover more than two passes of the 32 steps.
        for (int n = 0; n < 70; ++n)
        {
            const int pos = seq.handleTrkStepPos (0, n, 0);
            EXPECT_GE (pos, 0);
            EXPECT_LT (pos, 32);
        }
    }
}

TEST (GridSeqEngine, TracksOfDifferentLengthsDriftAgainstTheMasterSteps)
{
    GridRig rig;
    rig.pattern().trackLength[0] = 3;          // four steps
    rig.setBlocks (0, { { 0, 1 } });
    rig.setBlocks (1, { { 0, 1 } });            // sixteen steps
    int64_t first = 0;
    const auto ons = collectNoteOns (rig, 16 * stepSamples / blockSize, first);
    std::vector<int> steps0, steps1;
    for (auto& o : ons)
        (o.note == 36 ? steps0 : steps1).push_back ((int) std::lround ((double) (o.sample + 1) / stepSamples));
    // Track 0 wraps every four master steps, so its step-0 block plays on master steps 0, 4, 8 and
    // 12, while track 1 plays it once.
    EXPECT_EQ (steps0, (std::vector<int> { 0, 4, 8, 12 }));
    EXPECT_EQ (steps1, (std::vector<int> { 0 }));
}

TEST (GridSeqEngine, AHostLoopLandsOnTheStepItsPositionImplies)
{
    GridRig rig;
    std::initializer_list<std::pair<int, int>> all { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 5, 1 }, { 6, 1 }, { 7, 1 },
                                                     { 8, 1 }, { 9, 1 }, { 10, 1 }, { 11, 1 }, { 12, 1 }, { 13, 1 }, { 14, 1 }, { 15, 1 } };
    rig.setBlocks (0, all);
    // Runs until ppq reaches 2.0, which is step 8 at four sixteenths per beat.
    while (rig.ppq < 2.0)
        rig.block();

    rig.ppq = 0.5; // the loop jumps back to step 2
    rig.block();
    // Position, trigger step and trigger flag all show step 2 after the jump, with one note-on in
    // the call's first samples.
    EXPECT_EQ (rig.md.gridSeqData.trackPosition[0].load(), 2);
    EXPECT_EQ (rig.md.gridSeqData.gridTrkTrig[0].step, 2);
    EXPECT_TRUE (rig.md.gridSeqData.gridTrkTrig[0].triggered);
    int ons = 0;
    for (const auto meta : rig.midi)
        if (meta.getMessage().isNoteOn())
        {
            ++ons;
            EXPECT_LE (meta.samplePosition, 1);
        }
    EXPECT_EQ (ons, 1);
}

TEST (GridSeqEngine, AStoppedHostMakesNoTriggers)
{
    GridRig rig;
    rig.setBlocks (0, { { 0, 1 } });
    // A trigger left at step 5 must be cleared by a stopped host, not kept.
    rig.md.gridSeqData.gridTrkTrig[0] = { 5, true };
    for (int b = 0; b < 20; ++b)
    {
        // block (false) renders with the transport stopped; no MIDI may come out.
        rig.block (false);
        EXPECT_TRUE (rig.midi.isEmpty());
    }
    for (auto& t : rig.md.gridSeqData.gridTrkTrig)
    {
        EXPECT_EQ (t.step, -1);
        EXPECT_FALSE (t.triggered);
    }
}

TEST (GridSeqEngine, LaneValuesTravelAsControllersOnTheTracksChannel)
{
    GridRig rig;
    auto& pat = rig.pattern();
    // Track 2 sends on channel 3.
    rig.setBlocks (2, { { 0, 1 } });
    pat.velocityLane[2][0] = 0.5f;
    pat.tuneLane[2][0] = -5.0f;
    pat.panLane[2][0] = -1.0f;
    pat.reverseLane[2][0] = 0.3f;
    pat.stepShape[2][0] = 2;
    pat.rollLane[2][0] = 3;

    // Lanes off: only the reverse chance and the roll choice travel.
    rig.block();
    EXPECT_EQ (controllersOf (rig.midi, 3), (std::vector<int> { 23, 25 }));
    // Reverse chance 0.3 is sent as 30 on controller 23, and step shape 2 as 2 on controller 25.
    EXPECT_EQ (controllerValue (rig.midi, 3, 23), 30);
    EXPECT_EQ (controllerValue (rig.midi, 3, 25), 2);

    // Every lane on: thirteen controllers with the protocol's encodings.
    pat.stepLaneOn[2].fill (true);
    // Resetting and rewinding ppq lets step 0 trigger again, so its controllers are sent anew.
    rig.engine->reset();
    rig.ppq = 0.0;
    rig.block();
    auto ctrls = controllersOf (rig.midi, 3);
    EXPECT_EQ (ctrls.size(), 13u);
    EXPECT_EQ (controllerValue (rig.midi, 3, 20), 64);   // round (0.5 x 127)
    EXPECT_EQ (controllerValue (rig.midi, 3, 24), 3);    // roll repeats
    EXPECT_EQ (controllerValue (rig.midi, 3, 26), 19);   // -5 + 24
    EXPECT_EQ (controllerValue (rig.midi, 3, 27), 0);    // (-1 + 1) / 2
    EXPECT_EQ (controllerValue (rig.midi, 3, 29), 64);   // start position 0.5
}

TEST (GridSeqEngine, OverlappingBlocksTheFirstInListOrderDecides)
{
    GridRig rig;
    // The first block covers steps 2..4 and so takes step 3 from the second block, leaving one
    // note-on, at step 2.
    rig.setBlocks (0, { { 2, 3 }, { 3, 1 } });
    int64_t first = 0;
    const auto ons = collectNoteOns (rig, 5 * stepSamples / blockSize, first);
    ASSERT_EQ (ons.size(), 1u);
    EXPECT_NEAR ((double) ons[0].sample, 2.0 * stepSamples - 1.0, 1.0);
}

TEST (GridSeqEngine, DamagedBlocksNeverIndexPastThePattern)
{
    // Blocks that reach the model past its text parse are checked again where they are played.
    GridRig rig;
    auto& list = rig.pattern().blocks[0];
    // Starts of -4 and 50 lie outside the pattern; after playing, gridCurBlocks keeps one entry.
    list = { { -4, 2 }, { 1, 1 }, { 50, 60 }, { 1, 3 } };
    // The flag makes the engine take up the list written directly above.
    rig.md.gridSeqData.patternDataChanged = true;
    int64_t first = 0;
    const auto ons = collectNoteOns (rig, 3 * stepSamples / blockSize, first);
    ASSERT_EQ (ons.size(), 1u); // only (1, 3): (1, 1) is empty
    EXPECT_NEAR ((double) ons[0].sample, stepSamples - 1.0, 1.0);
    EXPECT_EQ (rig.md.gridSeqData.gridCurBlocks[0].size(), 1u);
}

TEST (GridSeqEngine, SwingDelaysTheSecondStepOfEachPair)
{
    GridRig rig;
    rig.setBlocks (0, { { 0, 1 }, { 1, 1 }, { 2, 1 } });
    rig.md.gridSeqData.swingDepth = 1.0f; // swing point 1.49: step 1 starts later
    int64_t first = 0;
    const auto ons = collectNoteOns (rig, 3 * stepSamples / blockSize, first);
    ASSERT_EQ (ons.size(), 3u);
    // The pair spans 12000 samples; step 1 starts at 1.49 / 2 of it, within one cell of the
    // 512-point warp table (188 samples), which rounds the corner at the swing point.
    EXPECT_NEAR ((double) ons[1].sample, 12000.0 * 1.49 / 2.0, 100.0);
    // Later than 8000 rules out an unswung step 1 near 6000, even allowing for the table's
    // rounding.
    EXPECT_GT ((double) ons[1].sample, 6000.0 + 2000.0);
    // Step 2 begins the next pair and lands back near 12000, so swing moves only the second step
    // of each pair.
    EXPECT_NEAR ((double) ons[2].sample, 12000.0, 40.0);
}
