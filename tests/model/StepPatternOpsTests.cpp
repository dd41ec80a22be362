/*
 * Exercises the pattern operations of the step sampler and the step effects on a fixture model:
 * copying a pattern, resetting one, clearing a slice lane except for locked steps, re-reading
 * slices after a step nudge, and storing step-effect values by name. scribble first moves almost
 * every field of a unit away from its construction value, so the checks show which fields each
 * operation changes. For out-of-range unit or pattern indexes, the test takes a fingerprint of the
 * whole model before and after and expects no change.
 */
#include "ModelFingerprint.h"
#include "ModelTestSupport.h"

namespace
{
// Moves a unit's fields away from their construction values. The seed varies the values per unit,
// and slice units cycle through s % 8 so that locked steps can be recognised later.
void scribble (StepUnitData& u, float seed)
{
    for (int s = 0; s < 16; ++s)
        u.slices[(size_t) s] = { s % 8, seed, seed + 0.1f, 0.2f, 0.8f };
    u.stepOn[3] = false;
    u.mute = true; u.solo = true; u.mono = false; u.direction = 3; u.lastStep = 9; u.clockDivide = 2;
    u.levelBase = seed; u.panBase = seed; u.filterType = 2; u.decay = seed; u.unitVolume = seed;
    // Each lane casts seed * 10 to its own element type, so int lanes get 3 from a seed of 0.3.
    u.lanes.forEachLane ([seed] (auto& l) { l.on = true; l.stepValues.fill ((std::decay_t<decltype (l.stepValues[0])>) (seed * 10)); l.stepChoices.fill (4); });
    u.fx.fxOrderText = "TB:4 3 2 1";
    u.fx.fxOrder.set ({ 3, 2, 1, 0 });
    u.fx.tiltOn = true; u.fx.compThreshold.value = seed; u.fx.compThreshold.src1 = 2; u.fx.compThreshold.depth1 = 0.5f;
    u.fx.compThreshold.modActive = true; u.fx.lofiType = 3;
    u.fx.driveOn = true; u.fx.driveMode = 2; u.fx.driveAmount.value = seed; u.fx.driveMix.value = seed;
}
} // namespace

TEST_F (ModelFixture, PatternCopyCopiesEverythingThatPlaysIncludingMonoAndDrive)
{
    auto& sd = md->stepModeData.samplerData;
    for (int u = 0; u < 5; ++u)
        scribble (sd.unit (u, 3), 0.3f + 0.01f * (float) u);

    // Copies pattern 3 to pattern 5 for all five units at once.
    sd.stepModePtrnCopyPaste (3, 5);

    for (int u = 0; u < 5; ++u)
    {
        auto& src = sd.unit (u, 3);
        auto& dst = sd.unit (u, 5);
        // mono is true on construction, as the untouched pattern 4 shows, so false here proves it
        // was copied.
        EXPECT_FALSE (dst.mono);
        EXPECT_TRUE (dst.fx.driveOn);
        EXPECT_EQ (dst.fx.driveMode, 2);
        EXPECT_FLOAT_EQ (dst.fx.driveAmount.value, src.fx.driveAmount.value);
        EXPECT_FLOAT_EQ (dst.fx.driveMix.value, src.fx.driveMix.value);
        EXPECT_EQ (dst.fx.fxOrderText, "TB:4 3 2 1");
        EXPECT_EQ (dst.fx.fxOrder.get(), (FxOrder::Order { 3, 2, 1, 0 }));
        EXPECT_EQ (dst.fx.compThreshold.src1, 2);
        EXPECT_TRUE (dst.fx.compThreshold.modActive);
        EXPECT_EQ (dst.slices[7].sliceUnit, 7);
        EXPECT_FLOAT_EQ (dst.slices[7].sliceStart, src.slices[7].sliceStart);
        EXPECT_FALSE (dst.stepOn[3]);
        EXPECT_TRUE (dst.lanes.K.on);
        EXPECT_FLOAT_EQ (dst.unitVolume, src.unitVolume);
        EXPECT_EQ (dst.lastStep, 9);
    }
    // Source unchanged, other patterns untouched.
    EXPECT_FALSE (sd.unit (0, 3).mono);
    EXPECT_TRUE (sd.unit (0, 4).mono);
    EXPECT_FLOAT_EQ (sd.unit (0, 4).levelBase, 1.0f);

    // Copying out of or into a pattern that does not exist does nothing.
    const auto before = fingerprint (*md);
    // 32 is one past the last of the 32 patterns, and -1 is below the first, so both calls must
    // leave every field alone.
    sd.stepModePtrnCopyPaste (3, 32);
    sd.stepModePtrnCopyPaste (-1, 0);
    EXPECT_EQ (fingerprint (*md), before);
}

TEST_F (ModelFixture, PatternResetKeepsMonoStepControlsAndEffects)
{
    auto& sd = md->stepModeData.samplerData;
    scribble (sd.unit (0, 6), 0.3f);
    sd.stepModePtrnInit (6);

    const auto& u = sd.unit (0, 6);
    for (auto on : u.stepOn) EXPECT_TRUE (on);
    for (const auto& s : u.slices)
    {
        // A reset leaves slices with unit -1 and start, end and rangeEnd at zero. A clear (next
        // test) uses -1 and 1 instead.
        EXPECT_EQ (s.sliceUnit, -1);
        EXPECT_FLOAT_EQ (s.sliceStart, 0.0f);
        EXPECT_FLOAT_EQ (s.sliceEnd, 0.0f);
        EXPECT_FLOAT_EQ (s.rangeEnd, 0.0f);
    }
    EXPECT_EQ (u.lastStep, 15);
    EXPECT_FALSE (u.mute);
    EXPECT_FLOAT_EQ (u.unitVolume, 0.69999897480010986328125f);
    EXPECT_FLOAT_EQ (u.panBase, 0.5f);
    EXPECT_FLOAT_EQ (u.lanes.I.stepValues[0], 0.75f);
    EXPECT_EQ (u.lanes.E.stepValues[0], 0);
    EXPECT_EQ (u.lanes.A.stepChoices[0], 0);
    // Unchanged by a reset:
    EXPECT_FALSE (u.mono);
    EXPECT_TRUE (u.lanes.A.on);
    EXPECT_TRUE (u.fx.driveOn);
    EXPECT_EQ (u.fx.fxOrderText, "TB:4 3 2 1");

    auto& fx = md->stepModeData.stepFxData;
    // After a reset, each slot's knobs depend on that slot's effect type, and the types themselves
    // are not reset. Here types 1..4 give the four knob sets checked below.
    fx.fxTypes = { 1, 2, 3, 4 };
    fx.slots[0][6].stepOn.fill (true);
    fx.stepModePtrnInit (6);
    EXPECT_EQ (fx.slots[0][6].knobs, (std::array<float, 4> { 1, 0, 0, 0 }));
    EXPECT_EQ (fx.slots[1][6].knobs, (std::array<float, 4> { 0, 0, 0.5f, 0.5f }));
    EXPECT_EQ (fx.slots[2][6].knobs, (std::array<float, 4> { 0.3f, 0.3f, 0.5f, 0.5f }));
    EXPECT_EQ (fx.slots[3][6].knobs, (std::array<float, 4> { 1, 1, 0, 0.5f }));
    for (auto on : fx.slots[0][6].stepOn) EXPECT_FALSE (on);
    EXPECT_EQ (fx.fxTypes, (std::array<int32_t, 4> { 1, 2, 3, 4 }));
}

TEST_F (ModelFixture, StepEffectCopyCopiesLanesAndSlots)
{
    auto& fx = md->stepModeData.stepFxData;
    fx.lanes[2].lastStep = 4;
    fx.lanes[2].unitOn[1] = false;
    fx.slots[3][2].mix = 0.25f;
    fx.slots[3][2].stepOn[9] = true;
    // Copies step-effect lane 2 and every slot's pattern 2 to pattern 30.
    fx.stepModePtrnCopyPaste (2, 30);
    EXPECT_EQ (fx.lanes[30].lastStep, 4);
    EXPECT_FALSE (fx.lanes[30].unitOn[1]);
    EXPECT_FLOAT_EQ (fx.slots[3][30].mix, 0.25f);
    EXPECT_TRUE (fx.slots[3][30].stepOn[9]);
}

TEST_F (ModelFixture, ResetAndClearedSlicesDiffer)
{
    auto& sd = md->stepModeData.samplerData;
    scribble (sd.unit (1, 0), 0.4f);
    std::array<bool, 16> locks {};
    // Steps 0 and 15 are locked, so they keep the slice units 0 and 15 % 8 = 7 from scribble.
    locks[0] = true;
    locks[15] = true;
    // The arguments are unit 1, the locks and pattern 0. The no-op calls below use unit 5 (past
    // the five units) and pattern 40.
    sd.clearStepSliceLane (1, locks, 0);

    const auto& u = sd.unit (1, 0);
    for (int s = 0; s < 16; ++s)
    {
        const auto& sl = u.slices[(size_t) s];
        if (locks[(size_t) s])
        {
            EXPECT_EQ (sl.sliceUnit, s % 8);
            continue;
        }
        EXPECT_EQ (sl.sliceUnit, -1);
        EXPECT_FLOAT_EQ (sl.sliceStart, -1.0f);
        EXPECT_FLOAT_EQ (sl.sliceEnd, -1.0f);
        EXPECT_FLOAT_EQ (sl.rangeStart, 0.0f);
        EXPECT_FLOAT_EQ (sl.rangeEnd, 1.0f);
        // Unlocked steps are switched back on, including step 3, which scribble turned off.
        EXPECT_TRUE (u.stepOn[(size_t) s]);
    }
    // Clearing does not raise sliceDataChanged, unlike loadAllSamplerData in the recall tests.
    EXPECT_FALSE (sd.sliceDataChanged.load());

    const auto before = fingerprint (*md);
    sd.clearStepSliceLane (5, locks, 0);
    sd.clearStepSliceLane (0, locks, 40);
    EXPECT_EQ (fingerprint (*md), before);
}

TEST_F (ModelFixture, NudgeRefreshRereadsSlicesAndStepFlagsFromTheLiveTree)
{
    attach();
    // With the listener removed, only the nudge refresh can bring the new tree values into the
    // model.
    root.removeListener (md.get());
    auto T = stepTree();
    // "B_A_B_101" addresses unit B, step 101 - 100 = 1, and "B_C_B_S_a12" turns off step 12 - 10 =
    // 2 of the same unit.
    T.setProperty ("B_A_B_101_slu", 4, nullptr);
    T.setProperty ("B_A_B_101_slp1", 0.5, nullptr);
    T.setProperty ("B_A_B_101_slp2", 0.75, nullptr);
    T.setProperty ("B_C_B_S_a12", 0, nullptr);
    auto& u = unitOf (1, 9);
    scribble (u, 0.6f);

    // The whole slice lane of unit 1 in pattern 9 is re-read: step 1 comes from the tree, steps
    // with no properties become empty with rangeEnd 1, and step flags not in the tree turn back
    // on.
    md->stepModeData.samplerData.stepModeStepNudged (1, 1, 9);

    EXPECT_EQ (u.slices[1].sliceUnit, 4);
    EXPECT_FLOAT_EQ (u.slices[1].sliceStart, 0.5f);
    EXPECT_FLOAT_EQ (u.slices[1].sliceEnd, 0.75f);
    EXPECT_EQ (u.slices[0].sliceUnit, -1);
    EXPECT_FLOAT_EQ (u.slices[0].rangeEnd, 1.0f);
    EXPECT_FALSE (u.stepOn[2]);
    EXPECT_TRUE (u.stepOn[3]);
    EXPECT_FLOAT_EQ (u.levelBase, 0.6f);   // lanes and base settings are not touched
}

TEST_F (ModelFixture, NudgeRefreshWithoutATreeEmptiesTheLane)
{
    // No attach() here, so the refresh has no tree to read.
    auto& u = unitOf (0, 0);
    scribble (u, 0.6f);
    md->stepModeData.samplerData.stepModeStepNudged (0, -1, 0);
    for (const auto& s : u.slices)
    {
        EXPECT_EQ (s.sliceUnit, -1);
        EXPECT_FLOAT_EQ (s.sliceStart, -1.0f);
    }
    for (auto on : u.stepOn) EXPECT_TRUE (on);
}

TEST_F (ModelFixture, StepEffectValueStoreFollowsTheLetterTable)
{
    auto& fx = md->stepModeData.stepFxData;
    // The arguments are name, value, slot and pattern, and values drop their fraction: 8.9 becomes
    // effect type 8, and the change flag for slot 3 is raised.
    fx.handleParamVals ("B_C_P_b", 8.9f, 3, 7);
    EXPECT_EQ (fx.fxTypes[3], 8);
    EXPECT_TRUE (fx.fxTypeChanged[3].load());
    fx.handleParamVals ("B_C_M_e", 0.6f, 0, 7);
    EXPECT_TRUE (fx.slots[0][7].switches[2]);
    fx.handleParamVals ("B_C_M_k", 0.2f, 0, 7);
    EXPECT_FLOAT_EQ (fx.slots[0][7].mix, 0.2f);
    // Step digits are clamped like MyStepParam's: 05 - 10 = -5 goes to step 0, and 40 - 10 = 30
    // goes to step 15.
    fx.handleParamVals ("B_C_M_l05", 1.0f, 0, 7);
    EXPECT_TRUE (fx.slots[0][7].stepOn[0]);
    fx.handleParamVals ("B_C_M_l40", 1.0f, 0, 7);
    EXPECT_TRUE (fx.slots[0][7].stepOn[15]);
    const auto before = fingerprint (*md);
    // An unknown letter, a name with no letter, slot 4 (past the four slots) and pattern 32 all
    // leave the model unchanged.
    fx.handleParamVals ("B_C_M_a", 1.0f, 0, 7);
    fx.handleParamVals ("B_C_M", 1.0f, 0, 7);
    fx.handleParamVals ("B_C_M_g", 1.0f, 4, 7);
    fx.handleParamVals ("B_C_M_g", 1.0f, 0, 32);
    EXPECT_EQ (fingerprint (*md), before);
}
