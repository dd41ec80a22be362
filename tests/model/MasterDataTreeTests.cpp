/*
 * Tests MasterData's response to property changes on a "mastertree" that attach() hands to the
 * model. Some values are applied the moment the tree changes, and others are only recorded and
 * then applied by one of the model's timers, so those tests run the message loop with pumpMessages
 * before checking. The last tests call the recall methods and setHostTempo directly to check what
 * they read and how they limit values.
 */
#include "ModelFingerprint.h"
#include "ModelTestSupport.h"

TEST_F (ModelFixture, SampleAssignmentTrackIsClampedAndMovedByTimer0)
{
    attach();
    struct Case { const char* name; int track; };
    for (const auto& c : { Case { "D_Z_a", 15 }, Case { "D_@_a", 0 }, Case { "D_C_x", 2 } })
    {
        // Reset to -1 so that each case waits for its own move and not for the value the previous
        // case left behind.
        md->sampleUpdateTrack = -1;
        root.setProperty (c.name, 1, nullptr);
        // The tree change stores the track in pendingSampleTrack straight away, and
        // sampleUpdateTrack stays at -1 until the timer runs.
        EXPECT_EQ (md->pendingSampleTrack, c.track) << c.name;
        EXPECT_EQ (md->sampleUpdateTrack.load(), -1);
        // Timer 0 moves it 5 ms later: waited for, not timed, since a loaded machine runs late.
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        while (md->sampleUpdateTrack.load() != c.track && juce::Time::getMillisecondCounter() < end)
            pumpMessages (5);
        EXPECT_EQ (md->sampleUpdateTrack.load(), c.track) << c.name;
    }
}

// The range is kept ordered in both directions: with end at 0.5, a start of 0.8 drags end up to
// 0.8, and then an end of 0.2 drags start down to 0.2.
TEST_F (ModelFixture, GridSampleRangeKeepsStartBelowEnd)
{
    attach();
    auto& g = md->gridSamplers[1];
    g.sampleEnd = 0.5f;
    root.setProperty ("F_B_a", 0.8, nullptr);
    EXPECT_FLOAT_EQ (g.sampleStart, 0.8f);
    EXPECT_FLOAT_EQ (g.sampleEnd, 0.8f);
    root.setProperty ("F_B_b", 0.2, nullptr);
    EXPECT_FLOAT_EQ (g.sampleStart, 0.2f);
    EXPECT_FLOAT_EQ (g.sampleEnd, 0.2f);

    // Every "F" tree name is a grid sample range, even one shaped like a send setting.
    root.setProperty ("F_C_b", 0.3, nullptr);
    // Track letter "C" lands on gridSamplers[2], and the step-mode send setting delaySync keeps
    // its true value, so the name did not reach the send effect.
    EXPECT_FLOAT_EQ (md->gridSamplers[2].sampleEnd, 0.3f);
    EXPECT_FLOAT_EQ (md->stepModeData.sendFx.delaySync, true);
}

// A numeric string is parsed ("0.25" gives 0.25), unparsable text reads as 0.0, and a plain
// integer property is taken as it is.
TEST_F (ModelFixture, TreeValuesAreReadThroughTheirText)
{
    attach();
    stepTree().setProperty ("B_C_A_H_h", "0.25", nullptr);
    EXPECT_FLOAT_EQ (unitA (0).cutoffBase, 0.25f);
    stepTree().setProperty ("B_C_A_H_h", "abc", nullptr);
    EXPECT_FLOAT_EQ (unitA (0).cutoffBase, 0.0f);
    stepTree().setProperty ("B_C_A_Q_c", 7, nullptr);
    EXPECT_EQ (unitA (0).lastStep, 7);
    // No expectation follows this line, so the call only has to complete without failing the test.
    root.setProperty ("E_slp1", 0.5, nullptr);   // slicer data: ignored
}

// The model is snapshotted before and after, so any field that a non-finite value changed shows
// up. "1e999" overflows a double to infinity, and the NaN double checks the non-text path.
TEST_F (ModelFixture, NonFiniteTreeValuesKeepThePreviousValue)
{
    attach();
    const auto before = fingerprint (*md);
    for (auto* text : { "nan", "inf", "-inf", "1e999" })
    {
        stepTree().setProperty ("B_C_A_H_h", text, nullptr);
        root.setProperty ("F_B_a", text, nullptr);
        root.setProperty ("Y_M_A_10", text, nullptr);
    }
    stepTree().setProperty ("B_C_A_H_h", std::numeric_limits<double>::quiet_NaN(), nullptr);
    EXPECT_EQ (fingerprint (*md), before);
}

// The text is stored at once, but the parsed order keeps its default until messages run. "TB:4 3 2
// 1" then becomes { 3, 2, 1, 0 }, which is each listed number less one.
TEST_F (ModelFixture, GridTrackEffectOrderChangesTextAtOnceAndOrderAfterTheParse)
{
    attach();
    auto& fx = md->gridSamplers[2].fx;
    root.setProperty ("X_C_Z_a", "TB:4 3 2 1", nullptr);
    EXPECT_EQ (fx.fxOrderText, "TB:4 3 2 1");
    EXPECT_EQ (fx.fxOrder.get(), (FxOrder::Order { 0, 1, 2, 3 }));
    pumpMessages (40);
    EXPECT_EQ (fx.fxOrder.get(), (FxOrder::Order { 3, 2, 1, 0 }));

    // Neither write changes track C's text: one uses a different name suffix and the other names a
    // track letter the grid does not have.
    root.setProperty ("X_C_Z_b", "TB:2 2 2 2", nullptr);
    root.setProperty ("X_Q_Z_a", "TB:2 2 2 2", nullptr);   // no such track
    pumpMessages (40);
    EXPECT_EQ (fx.fxOrderText, "TB:4 3 2 1");
}

// With the snap switch reported held and pattern 2 selected, the step-mode order is only recorded
// by name until the timer applies it. Only unit 1 of pattern 2 changes, and unit 0 keeps the
// default text.
TEST_F (ModelFixture, UnitEffectOrderReachesTheCurrentPatternAfterTimer1)
{
    attach();
    host.held = true;
    md->setParamVal ("W_l", 2.0f);
    stepTree().setProperty ("B_C_B_R_Z_a", "TB:4 3 2 1", nullptr);
    EXPECT_EQ (md->pendingFxOrderName, "B_C_B_R_Z_a");
    auto& fx = unitOf (1, 2).fx;
    EXPECT_EQ (fx.fxOrderText, "TB:1 2 3 4");
    pumpMessages (60);
    EXPECT_EQ (fx.fxOrderText, "TB:4 3 2 1");
    EXPECT_EQ (fx.fxOrder.get(), (FxOrder::Order { 3, 2, 1, 0 }));
    EXPECT_EQ (unitOf (1, 0).fx.fxOrderText, "TB:1 2 3 4");
}

// Slices dropped on several steps within the reload's 50 ms all sound, as the tree holds them.
TEST_F (ModelFixture, SliceReloadAfterABurstReloadsEveryStepOfIt)
{
    attach();
    auto T = stepTree();
    for (int s = 1; s <= 3; ++s)
    {
        const juce::String n (100 + s);
        T.setProperty ("B_A_A_" + n + "_slp1", 0.1 * s, nullptr);
        T.setProperty ("B_A_A_" + n + "_slp2", 0.2 * s, nullptr);
        T.setProperty ("B_A_A_" + n + "_slu", s, nullptr);
    }
    // After the burst only the last step touched is held in reloadStep, and sliceDataChanged stays
    // false until the reload timer fires.
    EXPECT_EQ (md->stepModeData.samplerData.reloadStep, 3);
    EXPECT_FALSE (md->stepModeData.samplerData.sliceDataChanged.load());
    pumpMessages (120);
    EXPECT_TRUE (md->stepModeData.samplerData.sliceDataChanged.load());
    for (int s = 1; s <= 3; ++s)
    {
        const auto& slice = unitA (0).slices[(size_t) s];
        EXPECT_EQ (slice.sliceUnit, s) << "step " << s;
        EXPECT_FLOAT_EQ (slice.sliceStart, 0.1f * (float) s) << "step " << s;
        EXPECT_FLOAT_EQ (slice.sliceEnd, 0.2f * (float) s) << "step " << s;
        EXPECT_FLOAT_EQ (slice.rangeStart, 0.0f);
        EXPECT_FLOAT_EQ (slice.rangeEnd, 1.0f);
    }
    EXPECT_EQ (unitA (0).slices[0].sliceUnit, -1) << "a step nobody touched is left alone";
    EXPECT_EQ (unitA (0).slices[4].sliceUnit, -1) << "a step nobody touched is left alone";

    // Once run, nothing stays pending: the next edit reloads its own step only.
    unitA (0).slices[1].sliceUnit = 7;
    // Step 1 was edited by hand to 7 after the reload, so if it still reads 7 afterwards, this
    // reload covered step 2 alone.
    T.setProperty ("B_A_A_102_slu", 5, nullptr);
    pumpMessages (120);
    EXPECT_EQ (unitA (0).slices[2].sliceUnit, 5);
    EXPECT_EQ (unitA (0).slices[1].sliceUnit, 7);
}

// Slot 12 lies outside the eight slots, so the step keeps sliceUnit -1 (no slice).
TEST_F (ModelFixture, SliceSlotOutsideTheEightSlotsMeansNoSlice)
{
    attach();
    stepTree().setProperty ("B_A_A_100_slu", 12, nullptr);
    pumpMessages (120);
    EXPECT_EQ (unitA (0).slices[0].sliceUnit, -1);
}

// With no "dirsizetree" children, recall still resets every pattern to no selection and track
// length 15. Then a "dirsizetree3" is added under two track trees, and it is expected to fill
// pattern index 2. Both trees set "_d" to 1, and the selection ends on track 4, the later of the
// two.
TEST_F (ModelFixture, SizeDirRecallClearsSelectionAndReadsEveryPattern)
{
    attach();
    auto sp = gridTree().getChildWithName ("gridsteptree");
    md->recallSizeDirStates();
    for (auto& p : md->gridSeqData.patterns)
    {
        EXPECT_EQ (p.selectedTrack, -1);
        EXPECT_EQ (p.trackLength[0], 15);
    }

    for (int t : { 1, 4 })
    {
        juce::ValueTree d ("dirsizetree3");
        const auto L = vxmodel::trackLetter (t);
        d.setProperty ("A_" + L + "_a", 7, nullptr);
        d.setProperty ("A_" + L + "_b", 2, nullptr);
        d.setProperty ("A_" + L + "_c", 1, nullptr);
        d.setProperty ("A_" + L + "_d", 1, nullptr);
        sp.getChild (t).appendChild (d, nullptr);
    }
    md->recallSizeDirStates();
    const auto& p2 = md->gridSeqData.patterns[2];
    EXPECT_EQ (p2.trackLength[1], 7);
    EXPECT_EQ (p2.trackDirection[4], 2);
    EXPECT_TRUE (p2.trackFlagC[4]);
    EXPECT_EQ (p2.selectedTrack, 4);
    EXPECT_EQ (md->gridSeqData.patterns[1].trackLength[1], 15);
}

// The "trktree2" values are applied live and then overwritten, so only the recall can bring them
// back. The listener is removed around the modtree/prmtree edits so that those also arrive through
// the recall alone. trktree2 maps to gridSamplers[1] and the "3" trees map to gridSamplers[2].
TEST_F (ModelFixture, VariousSettingsRecallReplaysTrackTrees)
{
    attach();
    auto st = gridTree().getChildWithName ("gridtrksettingtree");
    auto tk = st.getChildWithName ("trktree2");
    tk.setProperty ("F_B_a", 0.6, nullptr);
    tk.setProperty ("F_B_b", 0.3, nullptr);
    md->gridSamplers[1].sampleStart = 0.0f;
    md->gridSamplers[1].sampleEnd = 1.0f;

    root.removeListener (md.get());
    st.getChildWithName ("modtree3").setProperty ("G_C_B_n", 0.25, nullptr);
    st.getChildWithName ("prmtree3").setProperty ("A_C_h2", 0.5, nullptr);
    root.addListener (md.get());

    md->recallVariousSettingStates();
    EXPECT_FLOAT_EQ (md->gridSamplers[1].sampleStart, 0.6f);
    EXPECT_FLOAT_EQ (md->gridSamplers[1].sampleEnd, 0.6f);
    EXPECT_FLOAT_EQ (md->gridSamplers[2].lfos[0].level, 0.25f);
    EXPECT_FLOAT_EQ (md->gridSamplers[2].cutoff.depth1, 0.5f);
}

// A tempo of 3 would give a reciprocal of about 0.333, but the model stores 0.2, and the grid
// stores 0.1. A NaN tempo is ignored, so hostBpm stays at 3.
TEST_F (ModelFixture, HostTempoReciprocalHasAFloor)
{
    md->setHostTempo (3.0f);
    EXPECT_FLOAT_EQ (md->hostBpmRecip, 0.2f);
    EXPECT_FLOAT_EQ (md->gridSeqData.hostBpmRecip, 0.1f);
    md->setHostTempo (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (md->hostBpm, 3.0f);
}
