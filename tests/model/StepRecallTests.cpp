#include "ModelFingerprint.h"
#include "ModelTestSupport.h"

namespace
{
const juce::String ua = "B_C_A_";
}

TEST_F (ModelFixture, RecallWithoutSnapshotsFillsOtherPatternsWithDefaults)
{
    attach();
    // Scribble over every pattern first so the recall has something to undo.
    for (int p = 0; p < 32; ++p)
    {
        auto& R = unitA (p);
        R.unitVolume = 0.1f; R.stepOn.fill (false); R.direction = 4; R.lastStep = 3; R.clockDivide = 2;
        R.mono = false; R.mute = true; R.panBase = 0.9f; R.hold = 0.1f; R.decay = 0.9f; R.cutoffBase = 0.2f;
        R.lanes.forEachLane ([] (auto& l) { l.on = true; l.stepValues.fill (7); l.stepChoices.fill (9); });
        R.fx.fxOrder.set ({ 3, 3, 3, 3 });
        R.fx.compThreshold.value = 0.1f;
        auto& F = md->stepModeData.stepFxData;
        F.lanes[(size_t) p].lastStep = 2;
        F.lanes[(size_t) p].unitOn.fill (false);
        F.slots[0][(size_t) p].stepOn.fill (true);
    }
    host.params[50] = 0.4f;
    host.params[88] = 1.0f;

    md->recallStepModeStates();

    for (int p = 1; p < 32; ++p)
    {
        const auto& R = unitA (p);
        EXPECT_FLOAT_EQ (R.unitVolume, 0.7f) << p;
        for (auto on : R.stepOn) EXPECT_TRUE (on);
        EXPECT_EQ (R.direction, 1);
        EXPECT_EQ (R.lastStep, 15);
        EXPECT_EQ (R.clockDivide, 1);
        EXPECT_TRUE (R.mono);
        EXPECT_FALSE (R.mute);
        EXPECT_FALSE (R.solo);
        EXPECT_FLOAT_EQ (R.panBase, 0.0f);
        EXPECT_FLOAT_EQ (R.hold, 1.0f);
        EXPECT_FLOAT_EQ (R.decay, 0.5f);
        EXPECT_FLOAT_EQ (R.cutoffBase, 1.0f);
        auto& lanes = const_cast<StepLanes&> (R.lanes);
        const float expectedValues[11] = { 1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 0 };
        for (int L = 0; L < 11; ++L)
            lanes.forLane (L, [&] (auto& lane)
            {
                EXPECT_FALSE (lane.on) << "lane " << L;
                for (auto v : lane.stepValues) EXPECT_FLOAT_EQ ((float) v, expectedValues[L]) << "lane " << L;
                const int expectedChoice = (L == 3 || L == 4) ? 1 : (L == 2 ? 0 : 9);
                for (auto c : lane.stepChoices) EXPECT_EQ (c, expectedChoice) << "lane " << L;
            });
        EXPECT_EQ (R.fx.fxOrder.get(), (FxOrder::Order { 0, 1, 2, 3 }));
        EXPECT_FLOAT_EQ (R.fx.compThreshold.value, 0.8728f);
        const auto& F = md->stepModeData.stepFxData;
        EXPECT_EQ (F.lanes[(size_t) p].lastStep, 15);
        EXPECT_EQ (F.lanes[(size_t) p].direction, 1);
        for (auto on : F.lanes[(size_t) p].unitOn) EXPECT_TRUE (on);
        for (auto on : F.slots[0][(size_t) p].stepOn) EXPECT_FALSE (on);
    }
    // The current pattern follows the host parameters.
    EXPECT_FLOAT_EQ (unitA (0).unitVolume, 0.4f);
    EXPECT_TRUE (unitA (0).mono);
}

TEST_F (ModelFixture, RecallReadsSnapshotsAndLiveValues)
{
    attach();
    host.held = true;
    root.removeListener (md.get());   // the recall alone must bring the values in
    auto T = stepTree();
    T.setProperty ("J_A_a", 0.2, nullptr);
    T.setProperty (ua + "Q_a", 1, nullptr);
    T.setProperty ("B_C_M_g", 0.4, nullptr);

    juce::ValueTree p5 ("ptrn5");
    p5.setProperty ("J_A_a", 0.33, nullptr);
    p5.setProperty (ua + "S_a12", 0.9, nullptr);           // integer text: 0, step off
    p5.setProperty (ua + "S_a13", "2", nullptr);
    p5.setProperty (ua + "R_A_a", 0.5, nullptr);            // 0.5 is off
    p5.setProperty (ua + "R_B_a", 0.51, nullptr);
    p5.setProperty (ua + "R_Z_a", "TB:4 3 2 1", nullptr);
    p5.setProperty (ua + "R_C_h", 2.7, nullptr);
    p5.setProperty (ua + "E_b10", "3.9", nullptr);
    p5.setProperty (ua + "C_b11", 1.9, nullptr);
    p5.setProperty (ua + "F_a12", -2.6, nullptr);
    p5.setProperty (ua + "H_y", 1, nullptr);
    p5.setProperty (ua + "Q_d", 3, nullptr);
    p5.setProperty (ua + "Q_c", 40, nullptr);               // no such last step: keeps the previous
    p5.setProperty ("B_I_a", 9, nullptr);
    p5.setProperty ("B_H_C_v", 0, nullptr);
    p5.setProperty ("B_C_N_l14", 1, nullptr);
    T.appendChild (p5, nullptr);
    T.appendChild (juce::ValueTree ("ptrn6"), nullptr);

    host.params[50] = 0.55f;
    host.params[89] = 0.0f;
    md->recallStepModeStates();

    EXPECT_FLOAT_EQ (unitA (0).unitVolume, 0.55f);
    EXPECT_FALSE (unitA (0).mute);                          // host parameter wins over the tree
    const auto& R = unitA (5);
    EXPECT_FLOAT_EQ (R.unitVolume, 0.33f);
    EXPECT_FALSE (R.stepOn[2]);
    EXPECT_TRUE (R.stepOn[3]);
    EXPECT_FALSE (R.fx.tiltOn);
    EXPECT_TRUE (R.fx.compOn);
    EXPECT_EQ (R.fx.fxOrder.get(), (FxOrder::Order { 3, 2, 1, 0 }));
    EXPECT_EQ (R.fx.fxOrderText, "TB:1 2 3 4");             // the text itself is not stored
    EXPECT_EQ (R.fx.lofiType, 2);
    EXPECT_EQ (R.lanes.E.stepChoices[0], 3);
    EXPECT_EQ (R.lanes.C.stepChoices[1], 1);
    EXPECT_EQ (R.lanes.F.stepValues[2], -2);
    EXPECT_TRUE (R.lanes.H.on);
    EXPECT_EQ (R.direction, 3);
    EXPECT_EQ (R.lastStep, 15);
    const auto& F = md->stepModeData.stepFxData;
    EXPECT_EQ (F.lanes[5].lastStep, 9);
    EXPECT_FALSE (F.lanes[5].unitOn[2]);
    EXPECT_TRUE (F.slots[1][5].stepOn[4]);
    // Slot settings missing from a snapshot fall back to the live value.
    EXPECT_FLOAT_EQ (F.slots[0][5].knobs[0], 0.4f);
    EXPECT_FLOAT_EQ (F.slots[0][6].knobs[0], 0.4f);
}

TEST_F (ModelFixture, RecallLeavesUnitsBToEAlone)
{
    attach();
    auto& B = unitOf (1, 3);
    B.levelBase = 0.3f;
    B.lanes.A.on = true;
    B.mute = true;
    md->recallStepModeStates();
    EXPECT_FLOAT_EQ (B.levelBase, 0.3f);
    EXPECT_TRUE (B.lanes.A.on);
    EXPECT_TRUE (B.mute);
}

TEST_F (ModelFixture, RecallWithoutAnyTreeGivesDefaults)
{
    unitA (4).levelBase = 0.2f;
    md->recallStepModeStates();
    EXPECT_FLOAT_EQ (unitA (4).levelBase, 1.0f);
}

TEST_F (ModelFixture, SliceReloadReadsEveryUnitAndPattern)
{
    attach();
    root.removeListener (md.get());
    auto T = stepTree();
    T.setProperty ("B_A_C_102_slu", 2, nullptr);
    T.setProperty ("B_A_C_102_slp1", 0.25, nullptr);
    T.setProperty ("B_A_C_102_slp2", "0.5", nullptr);
    juce::ValueTree p7 ("ptrn7");
    p7.setProperty ("B_A_A_115_slu", 1, nullptr);
    p7.setProperty ("B_B_A_115_a", 0.1, nullptr);
    p7.setProperty ("B_A_A_114_slu", 99, nullptr);
    T.appendChild (p7, nullptr);

    md->stepModeData.samplerData.sliceDataChanged = false;
    md->stepModeData.samplerData.loadAllSamplerData();

    EXPECT_TRUE (md->stepModeData.samplerData.sliceDataChanged.load());
    const auto& c = unitOf (2, 0).slices[2];
    EXPECT_EQ (c.sliceUnit, 2);
    EXPECT_FLOAT_EQ (c.sliceStart, 0.25f);
    EXPECT_FLOAT_EQ (c.sliceEnd, 0.5f);
    EXPECT_FLOAT_EQ (c.rangeEnd, 1.0f);
    EXPECT_EQ (unitA (7).slices[15].sliceUnit, 1);
    EXPECT_FLOAT_EQ (unitA (7).slices[15].rangeStart, 0.1f);
    EXPECT_EQ (unitA (7).slices[14].sliceUnit, -1);
    const auto& empty = unitOf (4, 9).slices[0];
    EXPECT_EQ (empty.sliceUnit, -1);
    EXPECT_FLOAT_EQ (empty.sliceStart, -1.0f);
    EXPECT_FLOAT_EQ (empty.sliceEnd, -1.0f);
    EXPECT_FLOAT_EQ (empty.rangeStart, 0.0f);
    EXPECT_FLOAT_EQ (empty.rangeEnd, 1.0f);
}

TEST_F (ModelFixture, StepRecallTimerRunsTheRecall)
{
    attach();
    unitA (3).levelBase = 0.2f;
    md->startTimer (MasterData::stepRecallTimer, 10);
    pumpMessages (60);
    EXPECT_FLOAT_EQ (unitA (3).levelBase, 1.0f);
}
