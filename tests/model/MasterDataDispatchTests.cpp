/*
 * Tests MasterData::setParamVal, which routes a parameter name and float value to one model field.
 * A table of single calls, each on a fresh instance, pins which field each name reaches and how
 * its value is converted. Further tests cover per-pattern routing, the copy guard, non-finite and
 * malformed input, and allocation-free writes from a non-message thread. The fixture's host counts
 * pattern-switch starts and carries the held flag, which decides whether a pattern change starts a
 * switch at once.
 */
#include "ModelFingerprint.h"
#include "ModelTestSupport.h"
#include <atomic>
#include <cmath>
#include <functional>
#include <new>
#include <thread>

#include "support/CountingAllocator.h"

namespace
{
/** The 95 host parameter IDs, in table order. */
juce::StringArray hostParameterIds()
{
    // 56 fixed names, then the 16 W_s and 16 W_t chain names, then 7 more: 56 + 16 + 16 + 7 = 95,
    // the count the allocation test asserts.
    juce::StringArray ids { "Z_a", "Z_e", "Z_d", "I_A_a", "I_A_b", "I_A_c", "I_A_d", "I_A_e", "I_A_f", "I_A_g",
                            "I_B_a", "I_B_b", "I_B_c", "I_B_d", "I_B_e", "I_B_f", "I_B_g", "I_B_h",
                            "I_C_a", "I_C_b", "I_C_c", "I_C_d", "I_C_e",
                            "F_C_a", "F_C_b", "F_C_c", "F_C_d", "F_C_e", "F_C_f", "F_C_g", "F_C_h", "F_C_i", "F_C_j",
                            "F_C_k", "F_C_l", "F_C_m", "F_C_n", "F_C_o", "F_C_p",
                            "F_D_a", "F_D_b", "F_D_c", "F_D_d", "F_D_e", "F_D_f", "F_D_g", "F_D_h", "F_D_i", "F_D_j", "F_D_k",
                            "J_A_a", "W_k", "W_l", "W_p", "W_q", "W_r" };
    // Suffixes run 10..25. The table shows W_s10 reaches chain slot 0 and W_s25 slot 15.
    for (int k = 0; k < 16; ++k)
        ids.add ("W_s" + juce::String (k + 10));
    for (int k = 0; k < 16; ++k)
        ids.add ("W_t" + juce::String (k + 10));
    ids.addArray ({ "B_C_A_Q_f", "B_C_A_Q_a", "B_C_A_Q_b", "B_Z_a", "B_Z_c", "B_Z_d", "B_Z_f" });
    return ids;
}

using Reader = std::function<double (MasterData&)>;

// read widens any field (int, bool, float or atomic) to double, so every row uses one
// EXPECT_DOUBLE_EQ. Float expectations are written as float literals so they match the stored
// float exactly.
struct DispatchCase
{
    const char* name;
    float value;
    Reader read;
    double expected;
};

// Shorthand for the step unit most table rows read back.
StepUnitData& A0 (MasterData& m) { return m.stepModeData.samplerData.unit (0, 0); }
} // namespace

//==============================================================================
TEST_F (ModelFixture, DispatchStoresEachNameInItsFieldWithItsConversion)
{
    // Several rows name a field the call must not reach and expect its untouched value. F_C_f
    // leaves gridSendFx.delayTime at 0.5, Z_a leaves masterVolume at 1.0 and B_C_A_M_g leaves the
    // slot knob at 0. Other rows pin conversions: 3.9 becomes 3 (rounded down), 0.51 becomes 1
    // (thresholded), and W_s10 = 0 becomes -1 (one below the value).
    const DispatchCase cases[] = {
        { "Z_d", 0.25f, [] (MasterData& m) { return m.masterVolume; }, 0.25 },
        { "Z_a", 0.25f, [] (MasterData& m) { return m.masterVolume; }, 1.0 },
        { "J_Z_a", 0.3f, [] (MasterData& m) { return m.stepModeData.samplerData.unit (4, 0).unitVolume; }, 0.3f },
        { "W_s10", 0.0f, [] (MasterData& m) { return m.stepModeData.chainPatterns[0]; }, -1 },
        { "W_s25", 32.0f, [] (MasterData& m) { return m.stepModeData.chainPatterns[15]; }, 31 },
        { "W_t12", 3.9f, [] (MasterData& m) { return m.stepModeData.chainRepeats[2]; }, 3 },
        { "W_p", 1.0f, [] (MasterData& m) { return m.stepModeData.chainerOn; }, 1 },
        { "W_q", 2.0f, [] (MasterData& m) { return m.stepModeData.chainerIncrement; }, 2 },
        { "W_r", 7.0f, [] (MasterData& m) { return m.stepModeData.chainerSteps; }, 7 },
        { "F_A_f", 0.9f, [] (MasterData& m) { return m.gridSendFx.delayTime; }, 0.9f },
        { "F_C_f", 0.9f, [] (MasterData& m) { return m.stepModeData.sendFx.delayTime; }, 0.9f },
        { "F_C_f", 0.9f, [] (MasterData& m) { return m.gridSendFx.delayTime; }, 0.5f },
        { "F_C_c", 1.7f, [] (MasterData& m) { return m.stepModeData.sendFx.delayClockType; }, 1 },
        { "F_C_d", 0.51f, [] (MasterData& m) { return m.stepModeData.sendFx.delayPingPong; }, 1 },
        { "F_C_p", 0.1f, [] (MasterData& m) { return m.stepModeData.sendFx.delayDuckRelease; }, 0.1f },
        { "F_D_k", 0.2f, [] (MasterData& m) { return m.stepModeData.sendFx.reverbDuckRelease; }, 0.2f },
        { "F_B_b", 0.2f, [] (MasterData& m) { return m.gridSendFx.reverbPreDelay; }, 0.2f },
        { "I_A_e", 0.9f, [] (MasterData& m) { return m.stepModeData.masterFx.eqLowFreq; }, 0.9f },
        { "H_A_e", 0.9f, [] (MasterData& m) { return m.masterFx.eqLowFreq; }, 0.9f },
        { "H_A_e", 0.9f, [] (MasterData& m) { return m.stepModeData.masterFx.eqLowFreq; }, 0.5f },
        { "I_C_b", 1.9f, [] (MasterData& m) { return m.stepModeData.masterFx.clipType; }, 1 },
        { "I_B_h", 0.6f, [] (MasterData& m) { return m.stepModeData.masterFx.compAutoMakeup; }, 1 },
        { "I_B_f", 0.7f, [] (MasterData& m) { return m.stepModeData.masterFx.compOutGain; }, 0.7f },
        { "B_C_A_A_y", 1.0f, [] (MasterData& m) { return A0 (m).lanes.A.on; }, 1 },
        { "B_C_A_A_z", 1.0f, [] (MasterData& m) { return A0 (m).lanes.A.on; }, 1 },
        { "B_C_A_D_z", 1.0f, [] (MasterData& m) { return A0 (m).lanes.D.on; }, 0 },
        { "B_C_A_D_y", 1.0f, [] (MasterData& m) { return A0 (m).lanes.D.on; }, 1 },
        { "B_C_A_E_q", 1.0f, [] (MasterData& m) { return A0 (m).lanes.E.on; }, 0 },
        { "B_C_A_K_q", 1.0f, [] (MasterData& m) { return A0 (m).lanes.K.on; }, 1 },
        { "B_C_A_H_k", 2.7f, [] (MasterData& m) { return A0 (m).filterType; }, 2 },
        { "B_C_A_C_i", 0.6f, [] (MasterData& m) { return A0 (m).reverseOn; }, 1 },
        { "B_C_A_I_j", 0.2f, [] (MasterData& m) { return A0 (m).decay; }, 0.2f },
        { "B_C_A_E_a12", 3.6f, [] (MasterData& m) { return A0 (m).lanes.E.stepValues[2]; }, 3 },
        { "B_C_A_A_b10", 5.0f, [] (MasterData& m) { return A0 (m).lanes.A.stepChoices[0]; }, 5 },
        { "B_C_A_G_a25", 0.3f, [] (MasterData& m) { return A0 (m).lanes.G.stepValues[15]; }, 0.3f },
        { "B_C_A_Q_a", 1.0f, [] (MasterData& m) { return A0 (m).mute; }, 1 },
        { "B_C_A_Q_f", 0.0f, [] (MasterData& m) { return A0 (m).mono; }, 0 },
        { "B_C_A_Q_c", 7.0f, [] (MasterData& m) { return A0 (m).lastStep; }, 7 },
        { "B_C_A_S_a13", 0.0f, [] (MasterData& m) { return A0 (m).stepOn[3]; }, 0 },
        { "B_C_A_R_B_b", 0.2f, [] (MasterData& m) { return A0 (m).fx.compThreshold.value; }, 0.2f },
        { "B_C_A_R_C_h", 2.5f, [] (MasterData& m) { return A0 (m).fx.lofiType; }, 2 },
        { "B_C_A_R_C_b", 0.4f, [] (MasterData& m) { return A0 (m).fx.lofiRate.value; }, 0.4f },
        { "B_C_A_R_D_e", 1.5f, [] (MasterData& m) { return A0 (m).fx.driveMode; }, 1 },
        { "B_C_A_R_A_a", 1.0f, [] (MasterData& m) { return A0 (m).fx.tiltOn; }, 1 },
        { "B_C_P_b", 8.9f, [] (MasterData& m) { return m.stepModeData.stepFxData.fxTypes[3]; }, 8 },
        { "B_C_M_g", 0.7f, [] (MasterData& m) { return m.stepModeData.stepFxData.slots[0][0].knobs[0]; }, 0.7f },
        { "B_C_N_l12", 1.0f, [] (MasterData& m) { return m.stepModeData.stepFxData.slots[1][0].stepOn[2]; }, 1 },
        { "B_C_A_M_g", 0.7f, [] (MasterData& m) { return m.stepModeData.stepFxData.slots[0][0].knobs[0]; }, 0 },
        { "B_H_A_v", 0.3f, [] (MasterData& m) { return m.stepModeData.stepFxData.lanes[0].unitOn[0]; }, 1 },
        { "B_H_A_v", 0.0f, [] (MasterData& m) { return m.stepModeData.stepFxData.lanes[0].unitOn[0]; }, 0 },
        { "B_H_A_w", 0.0f, [] (MasterData& m) { return m.stepModeData.stepFxData.lanes[0].unitOn[0]; }, 1 },
        { "B_I_a", 7.0f, [] (MasterData& m) { return m.stepModeData.stepFxData.lanes[0].lastStep; }, 7 },
        { "B_I_b", 3.0f, [] (MasterData& m) { return m.stepModeData.stepFxData.lanes[0].direction; }, 3 },
        { "B_G_a12", 1.0f, [] (MasterData& m) { return m.stepModeData.samplerData.stepLocks[2]; }, 1 },
        { "B_B_A_103_a", 0.25f, [] (MasterData& m) { return A0 (m).slices[3].rangeStart; }, 0.25f },
        { "B_B_B_115_b", 0.75f, [] (MasterData& m) { return m.stepModeData.samplerData.unit (1, 0).slices[15].rangeEnd; }, 0.75f },
        { "B_Z_a", 0.0f, [] (MasterData& m) { return m.stepModeData.clockOn; }, 0 },
        { "B_Z_c", 2.0f, [] (MasterData& m) { return m.stepModeData.clockSpeed; }, 2 },
        { "B_Z_d", 1.0f, [] (MasterData& m) { return m.stepModeData.clockType; }, 1 },
        { "B_Z_f", -0.4f, [] (MasterData& m) { return m.stepModeData.shuffle; }, -0.4f },
        { "X_A_C_e", 0.3f, [] (MasterData& m) { return m.gridSamplers[0].fx.lofiRate.value; }, 0.3f },
        { "X_A_C_e2", 0.4f, [] (MasterData& m) { return m.gridSamplers[0].fx.lofiRate.depth1; }, 0.4f },
        { "X_A_C_e2", 0.4f, [] (MasterData& m) { return m.gridSamplers[0].fx.lofiRate.value; }, 1.0 },
        { "X_B_C_b", 2.2f, [] (MasterData& m) { return m.gridSamplers[1].fx.lofiType; }, 2 },
        { "X_P_E_b", 0.6f, [] (MasterData& m) { return m.gridSamplers[15].fx.sendReverb.value; }, 0.6f },
        { "X_A___a", 1.0f, [] (MasterData& m) { return m.gridSamplers[0].fx.tiltOn; }, 0 },
        { "A_C_e", 3.0f, [] (MasterData& m) { return m.gridSamplers[2].tune.value; }, 3 },
        { "A_C_e1", 4.0f, [] (MasterData& m) { return m.gridSamplers[2].tune.src1; }, 4 },
        { "A_D_j", 2.9f, [] (MasterData& m) { return m.gridSamplers[3].filterType; }, 2 },
        { "A_E_t", 1.0f, [] (MasterData& m) { return m.gridSamplers[4].reverse; }, 1 },
        { "A_E_x", 0.6f, [] (MasterData& m) { return m.gridSamplers[4].startPos.value; }, 0.6f },
        { "A_A_a", 7.0f, [] (MasterData& m) { return m.gridSeqData.patterns[0].trackLength[0]; }, 7 },
        { "A_B_c", 1.0f, [] (MasterData& m) { return m.gridSeqData.patterns[0].trackFlagC[1]; }, 1 },
        { "G_B_B_j", 5.0f, [] (MasterData& m) { return m.gridSamplers[1].lfos[0].syncedRate; }, 5 },
        { "G_B_C_i", 0.7f, [] (MasterData& m) { return m.gridSamplers[1].lfos[1].freeRate; }, 0.7f },
        { "G_A_E_f", 3.0f, [] (MasterData& m) { return m.gridSamplers[0].lfos2d[1].syncedRate; }, 3 },
        { "G_A_F_d", 1.0f, [] (MasterData& m) { return m.gridSamplers[0].sahs[0].bipolar; }, 1 },
        { "G_A_F_d", 1.0f, [] (MasterData& m) { return m.modDisplayRefresh.load(); }, 1 },
        { "G_A_I_d", 0.2f, [] (MasterData& m) { return m.gridSamplers[0].envs[1].decay; }, 0.2f },
        { "G_A_A_a", 1.0f, [] (MasterData& m) { return m.gridSamplers[0].lfos[0].on; }, 0 },
        { "Y_d", 3.0f, [] (MasterData& m) { return m.gridSeqData.clockSpeed; }, 3 },
        { "z_d", 0.2f, [] (MasterData& m) { return m.masterVolume; }, 1.0 },
        { "w_k", 2.0f, [] (MasterData& m) { return m.stepModeData.bank.load(); }, 0 },
    };

    for (const auto& c : cases)
    {
        // Each row gets its own instance, so no earlier row's write can satisfy or spoil a later
        // expectation.
        MasterData m (host, undo);
        m.setParamVal (c.name, c.value);
        EXPECT_DOUBLE_EQ (c.read (m), c.expected) << c.name << " = " << c.value;
    }
}

TEST_F (ModelFixture, UnitVolumeLandsInTheCurrentPatternOnly)
{
    // While held, the pattern change below only selects pattern 10 (1 × 8 + 2) and starts no
    // switch.
    host.held = true;
    md->setParamVal ("W_k", 1.0f);
    md->setParamVal ("W_l", 2.0f);
    md->setParamVal ("J_A_a", 0.5f);
    EXPECT_FLOAT_EQ (unitA (10).unitVolume, 0.5f);
    // Unit volume is stored per pattern: pattern 0's unit keeps the class default.
    EXPECT_FLOAT_EQ (unitA (0).unitVolume, StepUnitData::defaultUnitVolume);
}

// Switching a track on makes it the selected track. Switching another track off leaves the
// selection alone. Switching the selected track off clears it to -1.
TEST_F (ModelFixture, GridSelectedTrackFollowsTheLastTrackSwitchedOn)
{
    auto& p = md->gridSeqData.patterns[0];
    md->setParamVal ("A_B_d", 1.0f);
    EXPECT_EQ (p.selectedTrack, 1);
    md->setParamVal ("A_C_d", 0.0f);
    EXPECT_EQ (p.selectedTrack, 1);
    md->setParamVal ("A_B_d", 0.0f);
    EXPECT_EQ (p.selectedTrack, -1);
}

TEST_F (ModelFixture, ModActiveFollowsSourcesAndDepthsThroughTheDispatcher)
{
    auto& cutoff = md->gridSamplers[0].cutoff;
    // A source alone does not make the parameter modulated; a depth must also be set.
    md->setParamVal ("A_A_h1", 2.0f);
    EXPECT_FALSE (cutoff.modActive);
    md->setParamVal ("A_A_h2", 0.25f);
    EXPECT_TRUE (cutoff.modActive);
    // Changing the base value keeps modActive and leaves depth1 as set.
    md->setParamVal ("A_A_h", 0.1f);
    EXPECT_TRUE (cutoff.modActive);
    EXPECT_FLOAT_EQ (cutoff.value, 0.1f);
    EXPECT_FLOAT_EQ (cutoff.depth1, 0.25f);
}

TEST_F (ModelFixture, PatternChangeRecordsPreviousPatternAndStartsTheSwitchUnlessHeld)
{
    // While held, bank 1 and pattern 5 are stored, but no switch starts.
    host.held = true;
    md->setParamVal ("W_k", 1.0f);
    md->setParamVal ("W_l", 5.0f);
    EXPECT_EQ (host.snapSwitchStarts, 0);

    host.held = false;
    md->stepModeData.samplerData.sliceDataChanged = false;
    md->setParamVal ("W_l", 3.0f);
    // previousPattern is the index before the change, 1 × 8 + 5 = 13. The switch starts and slice
    // data is flagged for reload.
    EXPECT_EQ (md->stepModeData.previousPattern, 13);
    EXPECT_EQ (md->stepModeData.pattern, 3);
    EXPECT_EQ (host.snapSwitchStarts, 1);
    EXPECT_TRUE (md->stepModeData.samplerData.sliceDataChanged.load());

    md->setParamVal ("W_k", 2.0f);
    // A bank change also counts as a pattern change: the previous index is 1 × 8 + 3 = 11 and the
    // current one is 2 × 8 + 3 = 19.
    EXPECT_EQ (md->stepModeData.previousPattern, 11);
    EXPECT_EQ (md->stepModeData.currentPattern(), 19);
    EXPECT_EQ (host.snapSwitchStarts, 2);
}

TEST_F (ModelFixture, NothingIsStoredWhileAPatternIsBeingCopied)
{
    md->isCopyingPattern = true;
    const auto before = fingerprint (*md);
    // The names cover master, bank, unit, mute, master effect and grid fields, and every one is
    // dropped while copying.
    for (auto* name : { "Z_d", "W_k", "J_A_a", "B_C_A_Q_a", "I_A_a", "A_A_e" })
        md->setParamVal (name, 0.5f);
    EXPECT_EQ (fingerprint (*md), before);
    md->isCopyingPattern = false;
    md->setParamVal ("Z_d", 0.5f);
    EXPECT_FLOAT_EQ (md->masterVolume, 0.5f);
}

TEST_F (ModelFixture, NonFiniteValuesNeverReachAField)
{
    auto names = hostParameterIds();
    names.addArray ({ "B_C_A_A_a10", "B_C_A_H_h", "B_C_A_R_B_b", "B_B_A_100_a", "A_A_e", "A_A_e2", "X_A_C_e",
                      "G_A_B_i", "Y_M_A_10", "Y_k", "B_C_M_g", "B_G_a10" });
    const auto before = fingerprint (*md);
    // NaN, +inf and −inf go to every host parameter plus extra lane, slice, modulation and pattern
    // names. None may change the fingerprint or start a switch.
    for (const auto& name : names)
        for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity() })
            md->setParamVal (name, bad);
    EXPECT_EQ (fingerprint (*md), before);
    EXPECT_EQ (host.snapSwitchStarts, 0);
}

TEST_F (ModelFixture, OutOfRangeNamesAndIndexValuesAreIgnored)
{
    // W_s09 and W_s26 bracket the accepted 10..25 suffixes, and B_C_A_S_a05 and a30 fall outside
    // the step suffixes. Index values such as W_k 4 or −1, W_l 8 or 1e9 and lastStep 16 are
    // refused outright rather than clamped. The list ends with empty and truncated names.
    const std::pair<const char*, float> bad[] = {
        { "B_A_F_103_slu", 1 }, { "B_A_A_120_slu", 1 }, { "B_A_A_99_slu", 1 }, { "B_B_Z_100_a", 0.3f },
        { "B_B_A_099_a", 0.3f }, { "B_B_A_116_b", 0.3f }, { "B_C_F_Q_a", 1 }, { "B_C_@_Q_a", 1 },
        { "B_C_A_S_a30", 0 }, { "B_C_A_S_a05", 0 }, { "B_C_F_A_a10", 0.3f }, { "B_C_Z_R_B_b", 0.3f },
        { "B_C_F_R_Z_a", 1 }, { "B_G_a40", 1 }, { "B_G_a-5", 1 }, { "B_H_Z_v", 0 }, { "B_C_Q_l10", 1 },
        { "B_C_M_l30", 1 }, { "B_C_M_l0", 1 }, { "B_C_Z_b", 3 }, { "W_s26", 3 }, { "W_s09", 3 }, { "W_t99", 3 },
        { "A_Q_a", 3 }, { "A_@_e", 0.3f }, { "X_Q_A_a", 1 }, { "G_Q_B_a", 1 }, { "G_A_J_a", 1 },
        { "Y_M_Q_10", 0.3f }, { "Y_Z_A_21", 1 }, { "Y_Z_A_09", 1 }, { "Y_s30", 3 }, { "Y_t05", 3 },
        { "W_k", 4 }, { "W_k", -1 }, { "W_l", 8 }, { "W_l", 1e9f }, { "W_s10", 33 }, { "W_s10", -2 },
        { "W_r", 16 }, { "B_C_A_Q_c", 16 }, { "B_C_A_Q_c", -1 }, { "B_I_a", 99 }, { "Y_k", 5 }, { "Y_l", 9 },
        { "Y_r", 40 }, { "Y_h", 32 }, { "A_A_a", 32 }, { "A_A_a", -3 }, { "", 1 }, { "B", 1 }, { "B_C_", 1 },
    };
    const auto before = fingerprint (*md);
    for (const auto& [name, value] : bad)
        md->setParamVal (name, value);
    EXPECT_EQ (fingerprint (*md), before);
    EXPECT_EQ (host.snapSwitchStarts, 0);
}

TEST_F (ModelFixture, HostParametersAllocateNothingOnAnotherThread)
{
    attach();
    const auto ids = hostParameterIds();
    ASSERT_EQ (ids.size(), 95);

    // Every host parameter is written from a separate thread while the counting allocator is
    // armed.
    std::thread audio ([&]
    {
        countAllocations = true;
        // (i + round) % 3 cycles 0, 1, 2, so each ID gets three different values over the three
        // rounds.
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < ids.size(); ++i)
                md->setParamVal (ids.getReference (i), (float) ((i + round) % 3));
        countAllocations = false;
    });
    audio.join();
    EXPECT_EQ (allocationCount.load(), 0);
    // The pattern switch was only flagged: no timer was started from the other thread.
    EXPECT_EQ (host.snapSwitchStarts, 0);
    // W_k is index 51, so its last write, in round 2, stores (51 + 2) % 3 = 2.
    EXPECT_EQ (md->stepModeData.bank, 2);
}

TEST_F (ModelFixture, PatternSwitchFromAnotherThreadIsStartedByThePollTimer)
{
    attach();
    // A write from a non-message thread stores the pattern at once but leaves starting the switch
    // to the poll timer.
    std::thread audio ([&] { md->setParamVal ("W_l", 4.0f); });
    audio.join();
    EXPECT_EQ (md->stepModeData.pattern, 4);
    EXPECT_EQ (host.snapSwitchStarts, 0);
    pumpMessages (40);
    // Forty pumps let the poll timer start the switch exactly once.
    EXPECT_EQ (host.snapSwitchStarts, 1);
    pumpMessages (20);
    // Further pumping starts no second switch, so the request was consumed.
    EXPECT_EQ (host.snapSwitchStarts, 1);
}
