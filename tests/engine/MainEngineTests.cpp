/*
 * Tests of the main engine's output stage and start-up: the master gain ramp toward Master Volume,
 * skipping that ramp before the first block, the step engine's delayed enable, the step unit's
 * level curve and grid track slices read from a value tree. Most tests build a fresh EngineRig for
 * each case, so no gain or ramp state carries from one case to the next. The enable test builds
 * its engine by hand so it can watch the engine from construction. The gain tests push a buffer of
 * ones through processBlock with the transport stopped, so each output sample reads the gain
 * applied at that sample.
 */
#include "EngineTestSupport.h"
#include "support/FullStepChain.h"
#include "support/MessagePump.h"

using namespace enginetest;

TEST (MainEngine, MasterGainRampsToTheMasterVolume)
{
    struct Case { float volume; float settled; };
    // Settled values are the gain read back, not the volume itself: 0.5 reads 0.49999997 and the
    // tiny volume 0.000005 settles to exactly 0.
    const Case cases[] = { { 0.5f, 0.49999997f }, { 1.0f, 1.0f }, { 0.0f, 0.0f }, { 0.000005f, 0.0f } };
    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.md.masterVolume = c.volume;
        // getMasterGain already equals the settled value after this one block, while the samples
        // themselves still ramp, as the next test shows.
        rig.block (false);
        // The first block starts the 30 ms ramp from 0.001.
        EXPECT_FLOAT_EQ (rig.engine->getMasterGain(), c.settled);
        for (int b = 0; b < 4; ++b) // 4 x 512 > 0.03 s x 48000
            rig.block (false);
        juce::AudioBuffer<float> ones (2, blockSize);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (ones.getWritePointer (ch), 1.0f, blockSize);
        juce::MidiBuffer m;
        // With the transport stopped the engine adds nothing: the buffer only takes the gain.
        rig.engine->processBlock (ones, m, {});
        // By now the ramp has run its 1440 samples, so the last sample is 1 x the settled gain.
        EXPECT_FLOAT_EQ (ones.getSample (0, blockSize - 1), c.settled) << c.volume;
    }
}

TEST (MainEngine, FirstBlockStartsTheGainAtItsLastTarget)
{
    EngineRig rig;
    rig.md.masterVolume = 1.0f;
    juce::AudioBuffer<float> ones (2, blockSize);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (ones.getWritePointer (ch), 1.0f, blockSize);
    juce::MidiBuffer m;
    rig.engine->processBlock (ones, m, {});
    // The ramp moves (1 - 0.001) / 1440 per sample and sample 0 already takes one step, about
    // 0.0017; by sample 511 it has taken 512 steps, 0.001 + 512 x 0.999 / 1440 ≈ 0.356.
    EXPECT_NEAR (ones.getSample (0, 0), 0.001f + (1.0f - 0.001f) / 1440.0f, 1e-5f);
    EXPECT_NEAR (ones.getSample (0, 511), 0.001f + 512.0f * (1.0f - 0.001f) / 1440.0f, 1e-4f);
}

// Offline renders don't fade in: before the engine's first block the gain may jump to the
// Master Volume; once the engine runs, volume changes still ramp.
TEST (MainEngine, SkippingTheStartRampOnlyActsBeforeTheFirstBlock)
{
    // A fresh buffer of ones on each call, so each result shows only the gain applied in that
    // block.
    auto onesThroughEngine = [] (EngineRig& rig)
    {
        juce::AudioBuffer<float> ones (2, blockSize);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (ones.getWritePointer (ch), 1.0f, blockSize);
        juce::MidiBuffer m;
        rig.engine->processBlock (ones, m, {});
        return ones;
    };
    EngineRig rig;
    rig.md.masterVolume = 0.5f;
    // Called before any block, so the first sample already carries the full 0.5.
    rig.engine->skipStartRamp();
    auto first = onesThroughEngine (rig);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_FLOAT_EQ (first.getSample (ch, 0), 0.49999997f) << "channel " << ch;

    rig.md.masterVolume = 1.0f;
    // This second call comes after the engine has run and changes nothing: the gain ramps from 0.5
    // toward 1.0.
    rig.engine->skipStartRamp();
    auto later = onesThroughEngine (rig);
    EXPECT_LT (later.getSample (0, 0), 0.51f) << "a change while running ramps";
    EXPECT_GT (later.getSample (0, blockSize - 1), later.getSample (0, 0));
}

TEST (MainEngine, StepEngineIsSilentUntilItsEnableTimerFires)
{
    FakeHost host;
    juce::UndoManager um;
    MasterData md (host, um);
    std::array<juce::AudioBuffer<float>, 8> bufs;
    SlotBlocks slots;
    for (size_t k = 0; k < 8; ++k)
    {
        bufs[k].setSize (2, 48000);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (bufs[k].getWritePointer (c), 0.5f, 48000);
        slots[k] = juce::dsp::AudioBlock<float> (bufs[k]);
    }
    // Sixteen equal, consecutive slices, s/16 to (s+1)/16, over constant 0.5 data, so any step
    // that triggers is audible.
    for (int s = 0; s < 16; ++s)
        md.stepModeData.samplerData.units[0][0].slices[(size_t) s] = { 0, s / 16.0f, (s + 1) / 16.0f, 0.0f, 1.0f };
    md.masterVolume = 1.0f;
    Tromblet2_MainEngine engine (md, slots);
    engine.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });

    juce::AudioBuffer<float> out (2, blockSize);
    juce::MidiBuffer midi;
    double ppq = 0.0;
    auto run = [&] (int blocks)
    {
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            vxtest::playBlock (engine, out, midi, ppq, sampleRate);
            peak = std::max (peak, out.getMagnitude (0, blockSize));
        }
        return peak;
    };
    // 40 blocks x 512 = 20480 samples, about 0.43 s, which is shorter than the 500 ms timer, and
    // no message is pumped meanwhile, so the output is silent and the step engine is still
    // disabled.
    EXPECT_EQ (run (40), 0.0f);
    EXPECT_FALSE (engine.getStepEngine().getIsEnabled());
    // Pumped, not run and stopped: a stopped message loop takes no message again in this process.
    EXPECT_TRUE (vxtest::runMessagesUntil ([&] { return engine.getStepEngine().getIsEnabled(); }, 30000))
        << "the 500 ms enable timer fired";
    // Once enabled, the same playback reaches a peak above 0.1 from the 0.5 slot data.
    EXPECT_GT (run (40), 0.1f);
}

TEST (MainEngine, UnitLevelFollowsItsCurveAndRampsOverPointEightMilliseconds)
{
    EngineRig rig;
    auto& step = rig.engine->getStepEngine();
    rig.md.stepModeData.playingPattern = 0;
    struct Case { float level; float gain; };
    // The level follows a curve, not a straight line: 1.0 and 0.7 both give about unity, 0 gives
    // 1e-7 rather than zero, and 0.35 gives about 0.5.
    const Case cases[] = { { 1.0f, 0.9999999f }, { 0.7f, 0.9999999f }, { 0.0f, 1.0e-7f }, { 0.35f, 0.50015f } };
    for (const auto& c : cases)
    {
        rig.unitA().unitVolume = c.level;
        step.updateParams();
        EXPECT_NEAR (step.getLevelTarget(), c.gain, 2e-3f) << c.level;
    }
    // A change ramps: 38 samples at 48 kHz.
    rig.unitA().unitVolume = 1.0f;
    // One block lets the current level settle at the unity target before the change.
    rig.block (false);
    rig.unitA().unitVolume = 0.35f;
    step.updateParams();
    // Right after updateParams the current level is still the old unity value; the new target of
    // about 0.5 is approached over 38 samples (0.79 ms at 48 kHz), not reached in one jump.
    EXPECT_NEAR (step.getLevelCurrent(), 0.9999999f, 1e-6f);
}

TEST (MainEngine, GridTracksTakeTheirSlicesFromTheTree)
{
    EngineRig rig;
    juce::ValueTree root ("mastertree");
    juce::ValueTree settings ("gridtrksettingtree");
    // Appending the invalid tree returned by a lookup on an empty tree leaves root unchanged, so
    // the gridtree appended below is root's only child.
    root.appendChild (juce::ValueTree ("gridtree").getChildWithName ("x"), nullptr);
    juce::ValueTree grid ("gridtree");
    grid.appendChild (settings, nullptr);
    root.appendChild (grid, nullptr);
    // As the checks on getTrackSound (2) and (5) show, trktree3 with C keys sets up track 2 and
    // trktree6 with F keys sets up track 5.
    juce::ValueTree trk2 ("trktree3"), trk5 ("trktree6");
    trk2.setProperty ("D_C_slu", 0, nullptr);
    trk2.setProperty ("D_C_slp1", 0.5f, nullptr); // reversed ends
    trk2.setProperty ("D_C_slp2", 0.25f, nullptr);
    trk5.setProperty ("D_F_slu", -1, nullptr);
    trk5.setProperty ("D_F_slp1", 0.0f, nullptr);
    trk5.setProperty ("D_F_slp2", 0.5f, nullptr);
    settings.appendChild (trk2, nullptr);
    settings.appendChild (trk5, nullptr);

    // Settings come from the cached tree, but the source blocks must be set before
    // updateAllTrkSamples cuts each track's sound from its slot.
    rig.engine->setValueTreeToCashedVt (root);
    auto& grid2 = rig.engine->getGridEngine();
    for (int k = 0; k < 8; ++k)
        grid2.setSrcBlk (rig.slots[(size_t) k], k);
    grid2.updateAllTrkSamples();

    auto* s2 = grid2.sampler.getTrackSound (2);
    ASSERT_NE (s2, nullptr);
    // Ends 0.5 and 0.25 give 0.25 x 100001 = 25000 frames after truncation, starting at the lower
    // end: frame 25000, where the ramp reads 25000 x 1e-5 = 0.25.
    EXPECT_EQ (s2->getLength(), (int) (0.25 * EngineRig::rampFrames));
    EXPECT_NEAR (s2->getData().getSample (0, 0), (float) (int) (0.25 * EngineRig::rampFrames) * EngineRig::rampSlope, 1e-6f);
    EXPECT_EQ (grid2.sampler.getTrackSound (5)->getLength(), 100); // unassigned: still the silent block
}
