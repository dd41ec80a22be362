/*
 * Tests how the step-mode model is rebuilt from the "stepmodetree". recallStepModeStates reads the
 * tree's own properties and its "ptrnN" snapshot children into the 32 patterns of unit A and the
 * step-effect lanes and slots, with some fields of the current pattern taken from host parameters.
 * loadAllSamplerData reads the slices of every unit. recalledFields lists every recalled field
 * with an accessor into any model. That lets one test scramble all of them and compare the recall
 * field by field with a freshly built model. The last two tests cover the deferred recall started
 * by requestStepRecall.
 */
#include "ModelFingerprint.h"
#include "ModelTestSupport.h"

#include <functional>
#include <string>
#include <variant>

namespace
{
// Property prefix shared by unit A's step settings.
const juce::String ua = "B_C_A_";

/** Every per-pattern field the recall writes, by name, so a recall of a state that lacks a
    property can be compared field by field with the model as it is built. */
using FieldRef = std::variant<float*, int32_t*, bool*>;
// at returns a pointer into whichever model it is given, so the same row reads both the recalled
// model and the freshly built one.
struct RecalledField
{
    std::string name;
    std::function<FieldRef (MasterData&, int p)> at;
};

double valueOf (FieldRef f)
{
    // Widening to double lets fields of different types be compared with one EXPECT_EQ, with bools
    // becoming 0 or 1.
    return std::visit ([] (auto* v) { return (double) *v; }, f);
}

/** Moves a field away from any value it could be built with. */
void scribble (FieldRef f)
{
    // Any change is enough: a bool flips, a float gains 0.3125 (1.0 becomes 1.3125) and an int
    // gains 3.
    std::visit ([] (auto* v)
    {
        using T = std::remove_pointer_t<decltype (v)>;
        if constexpr (std::is_same_v<T, bool>) *v = ! *v;
        else if constexpr (std::is_same_v<T, float>) *v += 0.3125f;
        else *v += 3;
    }, f);
}

std::vector<RecalledField> recalledFields()
{
    std::vector<RecalledField> rows;
    // Only unit 0 is listed, because the recall leaves units B to E alone (see
    // RecallLeavesUnitsBToEAlone).
    auto unitField = [&rows] (std::string name, auto member)
    {
        rows.push_back ({ std::move (name), [member] (MasterData& m, int p) -> FieldRef
                          { return &(m.stepModeData.samplerData.unit (0, p).*member); } });
    };
    unitField ("unitVolume", &StepUnitData::unitVolume);
    unitField ("mute", &StepUnitData::mute);           unitField ("solo", &StepUnitData::solo);
    unitField ("mono", &StepUnitData::mono);           unitField ("direction", &StepUnitData::direction);
    unitField ("lastStep", &StepUnitData::lastStep);   unitField ("clockDivide", &StepUnitData::clockDivide);
    unitField ("levelBase", &StepUnitData::levelBase); unitField ("chanceBase", &StepUnitData::chanceBase);
    unitField ("reverseOn", &StepUnitData::reverseOn); unitField ("reverseChance", &StepUnitData::reverseChance);
    unitField ("tuneBase", &StepUnitData::tuneBase);   unitField ("fineTune", &StepUnitData::fineTune);
    unitField ("panBase", &StepUnitData::panBase);     unitField ("filterType", &StepUnitData::filterType);
    unitField ("cutoffBase", &StepUnitData::cutoffBase); unitField ("resonance", &StepUnitData::resonance);
    unitField ("filterDrive", &StepUnitData::filterDrive); unitField ("attack", &StepUnitData::attack);
    unitField ("hold", &StepUnitData::hold);           unitField ("decay", &StepUnitData::decay);
    unitField ("sendDelayBase", &StepUnitData::sendDelayBase);
    unitField ("sendReverbBase", &StepUnitData::sendReverbBase);

    for (int s = 0; s < 16; ++s)
        rows.push_back ({ "stepOn" + std::to_string (s), [s] (MasterData& m, int p) -> FieldRef
                          { return &m.stepModeData.samplerData.unit (0, p).stepOn[(size_t) s]; } });

    // Eleven lanes, A to K, addressed by index through forLane.
    for (int L = 0; L < 11; ++L)
    {
        const std::string lane = std::string ("lane ") + (char) ('A' + L);
        // forLane passes lane L as whichever MyStepParam type it has, so each row takes one
        // accessor for float lanes and one for int32 lanes, and the right one is picked at compile
        // time.
        auto laneField = [&rows, L] (std::string name, std::function<FieldRef (MyStepParam<float>&)> f,
                                     std::function<FieldRef (MyStepParam<int32_t>&)> i)
        {
            rows.push_back ({ std::move (name), [L, f, i] (MasterData& m, int p)
            {
                FieldRef out = (bool*) nullptr;
                m.stepModeData.samplerData.unit (0, p).lanes.forLane (L, [&] (auto& ln)
                {
                    if constexpr (std::is_same_v<std::decay_t<decltype (ln)>, MyStepParam<float>>) out = f (ln);
                    else out = i (ln);
                });
                return out;
            } });
        };
        laneField (lane + " on", [] (auto& l) { return FieldRef (&l.on); }, [] (auto& l) { return FieldRef (&l.on); });
        for (int s = 0; s < 16; ++s)
        {
            laneField (lane + " value " + std::to_string (s),
                       [s] (auto& l) { return FieldRef (&l.stepValues[(size_t) s]); },
                       [s] (auto& l) { return FieldRef (&l.stepValues[(size_t) s]); });
            if (L >= 2 && L <= 4)   // the lanes whose choices are recalled
                laneField (lane + " choice " + std::to_string (s),
                           [s] (auto& l) { return FieldRef (&l.stepChoices[(size_t) s]); },
                           [s] (auto& l) { return FieldRef (&l.stepChoices[(size_t) s]); });
        }
    }

    // For a MyParam<float> member, only .value is recalled and compared, so its sources and depths
    // are not rows. Other members are compared directly.
    auto fxField = [&rows] (std::string name, auto member)
    {
        rows.push_back ({ "fx " + name, [member] (MasterData& m, int p) -> FieldRef
        {
            auto& v = m.stepModeData.samplerData.unit (0, p).fx.*member;
            if constexpr (std::is_same_v<std::decay_t<decltype (v)>, MyParam<float>>) return &v.value;
            else return &v;
        } });
    };
    fxField ("tiltOn", &SamplerFxData::tiltOn);       fxField ("tiltCenter", &SamplerFxData::tiltCenter);
    fxField ("tiltAmount", &SamplerFxData::tiltAmount); fxField ("tiltQ", &SamplerFxData::tiltQ);
    fxField ("compOn", &SamplerFxData::compOn);       fxField ("compThreshold", &SamplerFxData::compThreshold);
    fxField ("compRatio", &SamplerFxData::compRatio); fxField ("compAttack", &SamplerFxData::compAttack);
    fxField ("compRelease", &SamplerFxData::compRelease); fxField ("compGain", &SamplerFxData::compGain);
    fxField ("compMix", &SamplerFxData::compMix);     fxField ("compMakeup", &SamplerFxData::compMakeup);
    fxField ("lofiOn", &SamplerFxData::lofiOn);       fxField ("lofiRate", &SamplerFxData::lofiRate);
    fxField ("lofiBits", &SamplerFxData::lofiBits);   fxField ("lofiQuality", &SamplerFxData::lofiQuality);
    fxField ("lofiMix", &SamplerFxData::lofiMix);     fxField ("lofiHighpass", &SamplerFxData::lofiHighpass);
    fxField ("lofiLowpass", &SamplerFxData::lofiLowpass); fxField ("lofiType", &SamplerFxData::lofiType);
    fxField ("driveOn", &SamplerFxData::driveOn);     fxField ("driveAmount", &SamplerFxData::driveAmount);
    fxField ("driveGain", &SamplerFxData::driveGain); fxField ("driveMix", &SamplerFxData::driveMix);
    fxField ("driveMode", &SamplerFxData::driveMode);

    // Step-effect lanes are indexed by pattern directly, with no unit.
    auto fxLane = [&rows] (std::string name, std::function<FieldRef (StepFxLaneData&)> f)
    {
        rows.push_back ({ "step-fx lane " + name, [f] (MasterData& m, int p) { return f (m.stepModeData.stepFxData.lanes[(size_t) p]); } });
    };
    fxLane ("direction", [] (auto& l) { return FieldRef (&l.direction); });
    fxLane ("lastStep", [] (auto& l) { return FieldRef (&l.lastStep); });
    fxLane ("clockDivide", [] (auto& l) { return FieldRef (&l.clockDivide); });
    for (int u = 0; u < 5; ++u)
        fxLane ("unitOn" + std::to_string (u), [u] (auto& l) { return FieldRef (&l.unitOn[(size_t) u]); });

    // Each of the 4 slots adds a mix, 4 knobs, 4 switches and 16 step flags: 25 rows per slot, 100
    // in all.
    for (int k = 0; k < 4; ++k)
    {
        auto slot = [&rows, k] (std::string name, std::function<FieldRef (StepFxSlotData&)> f)
        {
            rows.push_back ({ "slot " + std::to_string (k) + " " + name, [k, f] (MasterData& m, int p)
                              { return f (m.stepModeData.stepFxData.slots[(size_t) k][(size_t) p]); } });
        };
        slot ("mix", [] (auto& c) { return FieldRef (&c.mix); });
        for (int j = 0; j < 4; ++j)
        {
            slot ("knob" + std::to_string (j), [j] (auto& c) { return FieldRef (&c.knobs[(size_t) j]); });
            slot ("switch" + std::to_string (j), [j] (auto& c) { return FieldRef (&c.switches[(size_t) j]); });
        }
        for (int s = 0; s < 16; ++s)
            slot ("stepOn" + std::to_string (s), [s] (auto& c) { return FieldRef (&c.stepOn[(size_t) s]); });
    }
    // 407 rows in all: 23 unit fields, 16 step flags, 235 lane entries (11 on switches, 176
    // values, 48 choices for lanes C to E), 25 effect fields, 8 step-effect lane fields and 100
    // slot fields.
    return rows;
}
} // namespace

// A state saved before a setting was ever touched lacks that property (a new instance's own
// state has an empty "stepmodetree"): it must come back as the model is built, or a project
// plays differently after reopening.
TEST_F (ModelFixture, EveryMissingPropertyIsRecalledAsItsConstructionValue)
{
    FakeModelHost freshHost;
    juce::UndoManager freshUndo;
    // Never attached to a tree, so it holds the construction values that the recall must
    // reproduce.
    const auto built = std::make_unique<MasterData> (freshHost, freshUndo);

    attach();
    const auto rows = recalledFields();
    // 407 rows are expected, so this fails if the table comes out far shorter.
    ASSERT_GT (rows.size(), 300u);
    // Scrambles every listed field of every pattern. fxOrder isn't a row, so it is scrambled and
    // compared separately.
    for (int p = 0; p < 32; ++p)
        for (const auto& row : rows)
            scribble (row.at (*md, p));
    for (int p = 0; p < 32; ++p)
        unitA (p).fx.fxOrder.set ({ 3, 2, 1, 0 });
    // The current pattern's volume, mute, solo and mono follow their host parameters.
    host.params[50] = StepUnitData::defaultUnitVolume;
    host.params[88] = 1.0f;

    // attach() supplies a step tree with no properties or snapshots, so every recalled field is
    // missing from it.
    md->recallStepModeStates();

    for (int p = 0; p < 32; ++p)
    {
        for (const auto& row : rows)
            EXPECT_EQ (valueOf (row.at (*md, p)), valueOf (row.at (*built, p))) << row.name << ", pattern " << p;
        EXPECT_EQ (unitA (p).fx.fxOrder.get(), built->stepModeData.samplerData.unit (0, p).fx.fxOrder.get()) << p;
    }

    // A step without a slice is never triggered, whatever its other slice values.
    md->stepModeData.samplerData.loadAllSamplerData();
    for (int u = 0; u < 5; ++u)
        for (int p = 0; p < 32; ++p)
            for (int s = 0; s < 16; ++s)
                EXPECT_EQ (unitOf (u, p).slices[(size_t) s].sliceUnit, -1);
}

TEST_F (ModelFixture, RecallWithoutSnapshotsFillsOtherPatternsWithDefaults)
{
    attach();
    // Scribble over every pattern first so the recall has something to undo.
    for (int p = 0; p < 32; ++p)
    {
        auto& R = unitA (p);
        // Scrambles what the recall should reset: stepOn off, lanes on, fxOrder {3,3,3,3} and
        // step-effect lanes.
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

    // The tree has no snapshots, so patterns 1 to 31 must come back as built, while pattern 0
    // follows the host.
    md->recallStepModeStates();

    for (int p = 1; p < 32; ++p)
    {
        const auto& R = unitA (p);
        EXPECT_EQ (R.unitVolume, StepUnitData::defaultUnitVolume) << p;
        for (auto on : R.stepOn) EXPECT_TRUE (on);
        EXPECT_EQ (R.direction, 1);
        EXPECT_EQ (R.lastStep, 15);
        EXPECT_EQ (R.clockDivide, 1);
        EXPECT_TRUE (R.mono);
        EXPECT_FALSE (R.mute);
        EXPECT_FALSE (R.solo);
        EXPECT_FLOAT_EQ (R.panBase, 0.5f);
        EXPECT_FLOAT_EQ (R.hold, 1.0f);
        EXPECT_FLOAT_EQ (R.decay, 0.5f);
        EXPECT_FLOAT_EQ (R.cutoffBase, 1.0f);
        // forLane is called through a non-const reference here; the cast only lets the const R
        // reach it, and the callback only reads.
        auto& lanes = const_cast<StepLanes&> (R.lanes);
        // Built values for lanes A to K in order. Lane I's 0.75 matches the value a pattern reset
        // gives (PatternResetKeepsMonoStepControlsAndEffects).
        const float expectedValues[11] = { 1, 1, 1, 1, 0, 0, 0, 1, 0.75f, 0, 0 };
        for (int L = 0; L < 11; ++L)
            lanes.forLane (L, [&] (auto& lane)
            {
                EXPECT_FALSE (lane.on) << "lane " << L;
                for (auto v : lane.stepValues) EXPECT_FLOAT_EQ ((float) v, expectedValues[L]) << "lane " << L;
                // Lanes whose choices the recall doesn't read keep what they had.
                const int expectedChoice = (L == 2 || L == 3 || L == 4) ? 0 : 9;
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
    // With the listener gone, the tree edits below reach the model only through the recall.
    root.removeListener (md.get());   // the recall alone must bring the values in
    auto T = stepTree();
    // The live volume of 0.2 is overridden by host parameter 50 (0.55), as the first check after
    // the recall shows.
    T.setProperty ("J_A_a", 0.2, nullptr);
    T.setProperty (ua + "Q_a", 1, nullptr);
    T.setProperty ("B_C_M_g", 0.4, nullptr);

    juce::ValueTree p5 ("ptrn5");
    p5.setProperty ("J_A_a", 0.33, nullptr);
    p5.setProperty (ua + "S_a12", 0.9, nullptr);           // integer text: 0, step off
    // Text "2" reads as an integer, so step 3 stays on.
    p5.setProperty (ua + "S_a13", "2", nullptr);
    p5.setProperty (ua + "R_A_a", 0.5, nullptr);            // 0.5 is off
    p5.setProperty (ua + "R_B_a", 0.51, nullptr);
    p5.setProperty (ua + "R_Z_a", "TB:4 3 2 1", nullptr);
    // Values drop their fraction: 2.7 becomes lofiType 2, text "3.9" becomes lane E choice 3, 1.9
    // becomes lane C choice 1, and -2.6 becomes lane F value -2.
    p5.setProperty (ua + "R_C_h", 2.7, nullptr);
    p5.setProperty (ua + "E_b10", "3.9", nullptr);
    p5.setProperty (ua + "C_b11", 1.9, nullptr);
    p5.setProperty (ua + "F_a12", -2.6, nullptr);
    p5.setProperty (ua + "H_y", 1, nullptr);
    p5.setProperty (ua + "Q_d", 3, nullptr);
    p5.setProperty (ua + "Q_c", 40, nullptr);               // no such last step: keeps the previous
    p5.setProperty ("B_I_a", 9, nullptr);
    p5.setProperty ("B_H_C_v", 0, nullptr);
    // Step digits use the same offset of 10: "l14" turns on step 4 of slot 1 in pattern 5.
    p5.setProperty ("B_C_N_l14", 1, nullptr);
    T.appendChild (p5, nullptr);
    // An empty snapshot for pattern 6 shows that slot knobs fall back to the live value even when
    // a snapshot exists.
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
    // Scrambles unit B in pattern 3, which the recall must not touch.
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
    // Without attach() there is no tree, yet the recall still resets unit A to construction
    // values.
    unitA (4).levelBase = 0.2f;
    md->recallStepModeStates();
    EXPECT_FLOAT_EQ (unitA (4).levelBase, 1.0f);
}

TEST_F (ModelFixture, SliceReloadReadsEveryUnitAndPattern)
{
    attach();
    root.removeListener (md.get());
    auto T = stepTree();
    // "B_A_C_102" addresses unit C, step 2 of the live pattern 0, and slp2 given as text "0.5" is
    // still parsed.
    T.setProperty ("B_A_C_102_slu", 2, nullptr);
    T.setProperty ("B_A_C_102_slp1", 0.25, nullptr);
    T.setProperty ("B_A_C_102_slp2", "0.5", nullptr);
    juce::ValueTree p7 ("ptrn7");
    // Inside snapshot 7, unit A step 15 gets slice unit 1 and rangeStart 0.1, while an
    // out-of-range slice unit of 99 leaves step 14 empty.
    p7.setProperty ("B_A_A_115_slu", 1, nullptr);
    p7.setProperty ("B_B_A_115_a", 0.1, nullptr);
    p7.setProperty ("B_A_A_114_slu", 99, nullptr);
    T.appendChild (p7, nullptr);

    // Cleared first so the check after the load shows that loading sets the flag.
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
    // Unit E in pattern 9 has no properties anywhere, so it shows the empty slice values.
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
    // The request alone changes nothing; the recall runs only once pumped messages let its timer
    // fire.
    md->requestStepRecall();
    pumpMessages (60);
    EXPECT_FLOAT_EQ (unitA (3).levelBase, 1.0f);
}

// An offline render runs the recall itself; the timer started for it must not run it again.
TEST_F (ModelFixture, RecallRunNowIsNotRepeatedByItsTimer)
{
    attach();
    md->requestStepRecall();
    unitA (3).levelBase = 0.2f;
    // runPendingStepRecall runs the requested recall at once and reports true.
    EXPECT_TRUE (md->runPendingStepRecall());
    EXPECT_FLOAT_EQ (unitA (3).levelBase, 1.0f);

    unitA (3).levelBase = 0.2f;   // an edit after the recall
    // The timer gets a chance to fire, and levelBase staying at 0.2 shows the recall did not run a
    // second time.
    pumpMessages (60);
    EXPECT_FLOAT_EQ (unitA (3).levelBase, 0.2f);
}
