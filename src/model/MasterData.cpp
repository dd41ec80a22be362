/*
 * Keeps the engine-side copies of the plugin state in step with the "mastertree" value tree. Live
 * property changes are routed by the letters of their names: to the grid samplers, to
 * GridSeqData's "Y" dispatcher, to effect-order text or to setParamVal. Work that must not run
 * inside the listener is handed to timers: a 5 ms sample-assign timer, a 10 ms effect-order timer,
 * a 10 ms step-recall timer and a repeating poll that services flags raised on other threads. The
 * recall methods rebuild grid and step-mode state from the tree, reading step-mode settings
 * through field tables so that names, defaults and destinations stay in one place.
 */
#include "model/MasterData.h"
#include "model/FieldTable.h"

using namespace vxmodel;

// gridSeqData keeps a reference to cashedVt, so it reads whatever tree setValueTreeToCashedVt
// binds later.
MasterData::MasterData (MasterDataHost& p, juce::UndoManager& um)
    : VxDataModelBase (um),
      gridSeqData (um, cashedVt),
      processor (p)
{
}

MasterData::~MasterData()
{
    // Stops every timer id from sampleAssignTimer to deferredPollTimer inclusive before detaching
    // from the tree.
    for (int id = sampleAssignTimer; id <= deferredPollTimer; ++id)
        stopTimer (id);
    if (cashedVt.isValid())
        cashedVt.removeListener (this);
}

void MasterData::setValueTreeToCashedVt (juce::ValueTree tree)
{
    // Detach from the old tree first, so that it stops calling valueTreePropertyChanged once the
    // handle is replaced.
    if (cashedVt.isValid())
        cashedVt.removeListener (this);
    ownerThread = {};
    cashedVt = tree;
    // The sampler data holds its own handle to the same tree.
    stepModeData.samplerData.treeRef = tree;
    cashedVt.addListener (this);
    // Binding comes with a load's worth of work: start fast.
    pollPace.restart();
    startTimer (deferredPollTimer, deferredPollMs);
}

//==============================================================================
void MasterData::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    const auto& name = property.toString();
    const auto c0 = charAt (name, 0);

    // Names starting with 'E' are ignored here.
    if (c0 == 'E')
        return;

    if (c0 == 'D')
    {
        // The third character is the track letter: "D_C…" selects track 2. The result is clamped
        // to 0..15, so any letter past 'P' maps to 15.
        pendingSampleTrack = juce::jlimit (0, numGridTracks - 1, (int) charAt (name, 2) - 'A');
        // startTimer restarts a running timer, so a burst of changes stores only the last track, 5
        // ms after the last change.
        startTimer (sampleAssignTimer, 5);
        return;
    }

    // The value is converted only after the 'E' and 'D' paths, which do not need it.
    const float v = treeValueAsFloat (tree, property);

    if (c0 == 'F')
    {
        // A letter outside the 16 tracks, or a non-finite value, leaves the samplers untouched.
        const int t = letterIndex (charAt (name, 2), 'A', numGridTracks);
        if (t < 0 || ! isFiniteValue (v))
            return;
        auto& g = gridSamplers[(size_t) t];
        const auto c4 = charAt (name, 4);
        // Setting one end drags the other along, so start <= end always holds. Example: start 0.2,
        // end 0.5, a new start of 0.7 moves the end to 0.7.
        if (c4 == 'a')
        {
            g.sampleStart = v;
            if (v > g.sampleEnd)
                g.sampleEnd = v;
        }
        else if (c4 == 'b')
        {
            g.sampleEnd = v;
            if (v < g.sampleStart)
                g.sampleStart = v;
        }
        return;
    }

    if (c0 == 'Y')
    {
        gridSeqData.setParamVal (name, v);
        return;
    }

    // A fifth character of 'Z' marks effect-order text. Only the 'a' entry is used, and it is read
    // as a string rather than through v.
    if (charAt (name, 4) == 'Z')
    {
        if (charAt (name, 6) != 'a')
            return;
        const int t = letterIndex (charAt (name, 2), 'A', numGridTracks);
        if (t >= 0)
            gridSamplers[(size_t) t].fx.setFxOrderText (tree.getProperty (property).toString());
        return;
    }

    // Every remaining name goes to the float parameter setter.
    setParamVal (name, v);
}

//==============================================================================
void MasterData::timerCallback (int id)
{
    switch (id)
    {
        case sampleAssignTimer:
            // One-shot: the timer stops itself, then publishes the pending track through the
            // atomic.
            stopTimer (id);
            sampleUpdateTrack.store (pendingSampleTrack);
            break;
        case unitFxOrderTimer:
            // handleUnitFxOrderTimer stops its own timer.
            handleUnitFxOrderTimer();
            break;
        case stepRecallTimer:
            stopTimer (id);
            runPendingStepRecall();
            break;
        case deferredPollTimer:
            // The only repeating timer; its interval is retuned on each tick.
            pollDeferredRequests();
            break;
        default:
            break;
    }
}

void MasterData::pollDeferredRequests()
{
    const bool flagged = serviceDeferredRequests();
    // transportRanSince compares against transportBlocksSeen to tell whether the transport ran
    // since the last poll.
    const bool playing = transportRanSince (transportBlocksSeen);
    const int interval = pollPace.next (flagged || playing);
    // startTimer is called only when the pace changes, so a steady interval keeps its countdown.
    if (getTimerInterval (deferredPollTimer) != interval)
        startTimer (deferredPollTimer, interval);
}

bool MasterData::serviceDeferredRequests()
{
    // Reading and clearing in one atomic step means a flag raised by another thread between the
    // two is never lost.
    const auto bits = deferred.exchange (0);
    if ((bits & deferSnapSwitch) != 0)
        processor.startSnapSwitchTimer();
    if ((bits & deferSliceReload) != 0)
    {
        const int packed = deferredSliceReload.load();
        // The packed value holds first * numSteps + second; division and remainder split it back
        // into the two arguments.
        stepModeData.samplerData.requestSliceReload (packed / numSteps, packed % numSteps);
    }
    if ((bits & deferFxOrder) != 0)
    {
        // The unit index is clamped before it indexes unitFxOrderKeys. The text is then applied 10
        // ms later by unitFxOrderTimer.
        pendingFxOrderName = stepModeData.unitFxOrderKeys[(size_t) juce::jlimit (0, numUnits - 1, deferredFxOrderUnit.load())];
        startTimer (unitFxOrderTimer, 10);
    }
    // Grid requests are serviced on every poll. A request on either side counts as activity for
    // the pace.
    const bool gridFlagged = gridSeqData.serviceDeferred();
    return bits != 0 || gridFlagged;
}

void MasterData::handleUnitFxOrderTimer()
{
    stopTimer (unitFxOrderTimer);
    const auto s = cashedVt.getChildWithName ("stepmodetree");
    // Nothing happens unless the pending name is set and still exists in "stepmodetree".
    if (pendingFxOrderName.isEmpty() || ! s.hasProperty (pendingFxOrderName))
        return;
    // The fifth character of the key is the unit letter, clamped to the valid units. The text goes
    // to that unit in the current pattern only.
    const int u = juce::jlimit (0, numUnits - 1, (int) charAt (pendingFxOrderName, 4) - 'A');
    const int p = stepModeData.currentPattern();
    stepModeData.samplerData.unit (u, p).fx.setFxOrderText (s.getProperty (pendingFxOrderName).toString());
}

//==============================================================================
void MasterData::requestStepRecall()
{
    stepRecall.request();
    // Requests within 10 ms of each other restart the timer, so a burst leads to one recall.
    startTimer (stepRecallTimer, 10);
}

bool MasterData::runPendingStepRecall (int maxWaitMs)
{
    // stepRecall decides whether recallStepModeStates runs. maxWaitMs is passed through to it.
    return stepRecall.runIfPendingOrAwait ([this] { recallStepModeStates(); }, maxWaitMs);
}

//==============================================================================
void MasterData::recallVariousSettingStates()
{
    // A missing child yields an invalid tree, and lookups on it stay invalid, so the isValid
    // checks below skip absent tracks.
    const auto g = cashedVt.getChildWithName ("gridtree");
    const auto st = g.getChildWithName ("gridtrksettingtree");
    const auto sp = g.getChildWithName ("gridsteptree");

    // Each property is fed through the live listener, so a recall takes the same routing as an
    // edit.
    auto replay = [this] (juce::ValueTree tree)
    {
        for (int i = 0; i < tree.getNumProperties(); ++i)
            valueTreePropertyChanged (tree, tree.getPropertyName (i));
    };

    // Child names are 1-based ("trktree1"), while the sampler and letter indices are t - 1.
    for (int t = 1; t <= numGridTracks; ++t)
    {
        const auto L = trackLetter (t - 1);
        const auto num = juce::String (t);
        const auto tk = st.getChildWithName ("trktree" + num);
        const auto mt = st.getChildWithName ("modtree" + num);
        const auto pt = st.getChildWithName ("prmtree" + num);

        if (tk.isValid())
        {
            float a = 0.0f, b = 1.0f;
            readTreeFloat (tk, "F_" + L + "_a", 0.0f, a);
            readTreeFloat (tk, "F_" + L + "_b", 1.0f, b);
            auto& gs = gridSamplers[(size_t) (t - 1)];
            gs.sampleStart = a;
            // Unlike the live path, the start is kept and the end is raised to it. Example: a 0.6
            // and b 0.4 give start 0.6 and end 0.6.
            gs.sampleEnd = juce::jmax (a, b);
        }
        if (mt.isValid())
            replay (mt);
        if (pt.isValid())
            replay (pt);

        const auto sk = sp.getChildWithName ("trktree" + num);
        if (sk.isValid())
        {
            // The step tree and each of its children are replayed; their "Y" names reach
            // gridSeqData.setParamVal.
            replay (sk);
            for (int c = 0; c < sk.getNumChildren(); ++c)
                replay (sk.getChild (c));
        }
    }
    // Runs after the replay, so these tree values are the last ones written.
    recallSizeDirStates();
}

void MasterData::recallSizeDirStates()
{
    const auto sp = cashedVt.getChildWithName ("gridtree").getChildWithName ("gridsteptree");

    for (int t = 0; t < numGridTracks; ++t)
    {
        const auto L = trackLetter (t);
        const auto trk = sp.getChildWithName ("trktree" + juce::String (t + 1));
        for (int p = 0; p < numPatterns; ++p)
        {
            auto& pat = gridSeqData.patterns[(size_t) p];
            // Every pattern's selection is cleared while t is 0, before the continue, so patterns
            // without a size tree are reset too.
            if (t == 0)
                pat.selectedTrack = -1;
            const auto d = trk.getChildWithName ("dirsizetree" + juce::String (p + 1));
            if (! d.isValid())
                continue;
            int32_t length = 15;
            // A length is accepted only inside the grid's step range; otherwise the pattern keeps
            // its current value.
            if (readTreeInt (d, "A_" + L + "_a", 15.0f, length) && inRange (length, numGridSteps))
                pat.trackLength[(size_t) t] = length;
            readTreeInt (d, "A_" + L + "_b", 0.0f, pat.trackDirection[(size_t) t]);
            int32_t flag = 0;
            if (readTreeInt (d, "A_" + L + "_c", 0.0f, flag))
                pat.trackFlagC[(size_t) t] = flag != 0;
            int32_t selected = 0;
            // Later tracks overwrite earlier ones, so the highest track flagged 1 becomes
            // selected.
            if (readTreeInt (d, "A_" + L + "_d", 0.0f, selected) && selected == 1)
                pat.selectedTrack = t;
        }
    }
}

//==============================================================================
namespace
{
using SU = StepUnitData;
using SX = SamplerFxData;

/** Base settings of the lanes, in recall order: lane, suffix letter, field. A missing
    property reads as the field's construction value, so a state saved before a setting was
    ever touched plays as it did. */
struct BaseRead
{
    int lane;
    char letter;
    Field<SU> field;
};
// Lanes 3 and 4 have no base settings in this table.
const BaseRead laneBaseReads[] = {
    { 0, 'h', &SU::levelBase },
    { 1, 'h', &SU::chanceBase },
    { 2, 'h', &SU::reverseChance }, { 2, 'i', &SU::reverseOn },
    { 5, 'h', &SU::tuneBase },      { 5, 'i', &SU::fineTune },
    { 6, 'h', &SU::panBase },
    { 7, 'h', &SU::cutoffBase },    { 7, 'i', &SU::resonance }, { 7, 'j', &SU::filterDrive }, { 7, 'k', &SU::filterType },
    { 8, 'h', &SU::attack },        { 8, 'i', &SU::hold },      { 8, 'j', &SU::decay },
    { 9, 'h', &SU::sendDelayBase },
    { 10, 'h', &SU::sendReverbBase },
};

/** How a lane's per-step choices are read (if at all). */
enum class ChoiceRead { none, truncated, intText };
// Lanes 2 and 3 read choices as truncated floats, lane 4 reads them as integer text, and the other
// lanes read none.
const ChoiceRead laneChoiceReads[numLanes] = {
    ChoiceRead::none, ChoiceRead::none, ChoiceRead::truncated, ChoiceRead::truncated, ChoiceRead::intText,
    ChoiceRead::none, ChoiceRead::none, ChoiceRead::none, ChoiceRead::none, ChoiceRead::none, ChoiceRead::none,
};

/** Unit flags ("Q"), in recall order. */
const BaseRead unitFlagReads[] = {
    { 0, 'a', &SU::mute }, { 0, 'b', &SU::solo }, { 0, 'c', &SU::lastStep },
    { 0, 'd', &SU::direction }, { 0, 'e', &SU::clockDivide }, { 0, 'f', &SU::mono },
};

/** Track effect settings, in recall order: group letter, setting letter, field. */
struct FxRead
{
    char group;
    char letter;
    Field<SX> field;
};
const FxRead unitFxReads[] = {
    { 'A', 'a', &SX::tiltOn }, { 'A', 'b', &SX::tiltCenter }, { 'A', 'c', &SX::tiltAmount }, { 'A', 'd', &SX::tiltQ },
    { 'B', 'a', &SX::compOn }, { 'B', 'b', &SX::compThreshold }, { 'B', 'c', &SX::compRatio },
    { 'B', 'd', &SX::compAttack }, { 'B', 'e', &SX::compRelease }, { 'B', 'f', &SX::compGain },
    { 'B', 'g', &SX::compMix }, { 'B', 'h', &SX::compMakeup },
    { 'C', 'a', &SX::lofiOn }, { 'C', 'b', &SX::lofiRate }, { 'C', 'c', &SX::lofiBits },
    { 'C', 'd', &SX::lofiQuality }, { 'C', 'e', &SX::lofiMix }, { 'C', 'f', &SX::lofiHighpass },
    { 'C', 'g', &SX::lofiLowpass }, { 'C', 'h', &SX::lofiType },
    { 'D', 'a', &SX::driveOn }, { 'D', 'b', &SX::driveAmount }, { 'D', 'c', &SX::driveGain },
    { 'D', 'd', &SX::driveMix }, { 'D', 'e', &SX::driveMode },
};

// Host parameter indices passed to getHostParamValue for the current pattern's overrides.
constexpr int hostParamUnitVolume = 50;
constexpr int hostParamMono = 88;
constexpr int hostParamMute = 89;
constexpr int hostParamSolo = 90;

/** Reads one property into `rec`; a missing one takes the field's value in `fresh`. */
template <typename R>
void readField (const juce::ValueTree& src, const juce::String& name, const Field<R>& field, R& rec, const R& fresh)
{
    // The default comes from the fresh record. The field is stored only when readTreeFloat reports
    // success.
    const float def = field.load (fresh);
    float f = def;
    if (! readTreeFloat (src, name, def, f))
        return;
    field.store (rec, name, f);
}
} // namespace

void MasterData::recallStepModeStates()
{
    const auto T = cashedVt.getChildWithName ("stepmodetree");
    const int cur = stepModeData.currentPattern();
    // What a new instance holds: the value of every property a state lacks.
    const auto fresh = std::make_unique<StepUnitData>();

    for (int p = 0; p < numPatterns; ++p)
    {
        // The current pattern lives at the top of "stepmodetree"; every other pattern lives in a
        // 0-based "ptrnN" child.
        const auto S = p == cur ? T : T.getChildWithName ("ptrn" + juce::String (p));
        recallPattern (S, T, p, p == cur, *fresh);
    }
}

void MasterData::recallPattern (const juce::ValueTree& S, const juce::ValueTree& T, int p, bool isCurrent,
                                const StepUnitData& fresh)
{
    // Only unit 0 of each pattern is recalled here, under the "B_C_A_" names.
    auto& R = stepModeData.samplerData.unit (0, p);
    auto& F = stepModeData.stepFxData;
    const juce::String unitPrefix = "B_C_A_";
    const StepFxLaneData freshLane;
    const StepFxSlotData freshSlot;

    // Unit volume; the current pattern follows the host parameter.
    readTreeFloat (S, "J_A_a", fresh.unitVolume, R.unitVolume);
    if (isCurrent)
    {
        const float hv = processor.getHostParamValue (hostParamUnitVolume);
        // A non-finite host value leaves the value read from the tree in place.
        if (isFiniteValue (hv))
            R.unitVolume = hv;
    }

    for (int s = 0; s < numSteps; ++s)
        R.stepOn[(size_t) s] = readTreeIntText (S, unitPrefix + "S_a" + juce::String (10 + s), fresh.stepOn[(size_t) s] ? 1 : 0) > 0;

    // Step-effect lane of the pattern.
    auto& lane = F.lanes[(size_t) p];
    int32_t last = lane.lastStep;
    // An out-of-range last step is ignored, leaving the lane's current value.
    if (readTreeInt (S, "B_I_a", (float) freshLane.lastStep, last) && inRange (last, numSteps))
        lane.lastStep = last;
    readTreeInt (S, "B_I_b", (float) freshLane.direction, lane.direction);
    readTreeInt (S, "B_I_c", (float) freshLane.clockDivide, lane.clockDivide);
    for (int u = 0; u < numUnits; ++u)
    {
        bool on = true;
        if (readTreeOn (S, "B_H_" + unitCode (u) + "v", freshLane.unitOn[(size_t) u] ? 1.0f : 0.0f, on))
            lane.unitOn[(size_t) u] = on;
    }

    // Step-effect slots: settings fall back to the live value when the snapshot lacks them.
    for (int k = 0; k < numFxSlots; ++k)
    {
        // Slots are lettered from 'M', so slot 0 reads "B_C_M_…".
        const auto slotLetter = juce::String::charToString ((juce::juce_wchar) ('M' + k));
        const juce::String prefix = "B_C_" + slotLetter + "_";
        auto& C = F.slots[(size_t) k][(size_t) p];
        auto readWithLiveDefault = [&] (const juce::String& name, float constructed, float& out)
        {
            float live = constructed;
            // The default is the top-level (live) value, or the constructed value when the top
            // level lacks it. For the current pattern S and T are the same tree.
            if (! readTreeFloat (T, name, constructed, live))
                live = constructed;
            return readTreeFloat (S, name, live, out);
        };
        readWithLiveDefault (prefix + "k", freshSlot.mix, C.mix);
        // Four switches use letters 'c' to 'f' and four knobs use 'g' to 'j'.
        for (int j = 0; j < 4; ++j)
        {
            float f = 0.0f;
            if (readWithLiveDefault (prefix + juce::String::charToString ((juce::juce_wchar) ('c' + j)),
                                     freshSlot.switches[(size_t) j] ? 1.0f : 0.0f, f))
                C.switches[(size_t) j] = isOn (f);
            readWithLiveDefault (prefix + juce::String::charToString ((juce::juce_wchar) ('g' + j)),
                                 freshSlot.knobs[(size_t) j], C.knobs[(size_t) j]);
        }
        for (int s = 0; s < numSteps; ++s)
        {
            bool on = false;
            if (readTreeOn (S, prefix + "l" + juce::String (10 + s), freshSlot.stepOn[(size_t) s] ? 1.0f : 0.0f, on))
                C.stepOn[(size_t) s] = on;
        }
    }

    // Unit A's lanes.
    for (int L = 0; L < numLanes; ++L)
    {
        const juce::String lanePrefix = unitPrefix + juce::String::charToString ((juce::juce_wchar) ('A' + L)) + "_";
        // forLane hands over lane L with its concrete type. The nested forLane finds the fresh
        // lane of the same type to supply defaults. If no fresh lane has that type, the lane is
        // skipped.
        R.lanes.forLane (L, [&] (auto& ln)
        {
            using LaneType = std::decay_t<decltype (ln)>;
            const LaneType* constructed = nullptr;
            fresh.lanes.forLane (L, [&constructed] (auto& f)
            {
                if constexpr (std::is_same_v<std::decay_t<decltype (f)>, LaneType>)
                    constructed = &f;
            });
            if (constructed == nullptr)
                return;

            bool on = false;
            if (readTreeOn (S, lanePrefix + "y", constructed->on ? 1.0f : 0.0f, on))
                ln.on = on;
            // Only the table rows for this lane are read, in table order.
            for (const auto& br : laneBaseReads)
                if (br.lane == L)
                    readField (S, lanePrefix + br.letter, br.field, R, fresh);

            const auto choiceRead = laneChoiceReads[L];
            for (int s = 0; s < numSteps; ++s)
            {
                const auto step = juce::String (10 + s);
                const auto valueDef = (float) constructed->stepValues[(size_t) s];
                const auto choiceDef = constructed->stepChoices[(size_t) s];
                float f = valueDef;
                if (readTreeFloat (S, lanePrefix + "a" + step, valueDef, f))
                {
                    using V = typename std::decay_t<decltype (ln.stepValues)>::value_type;
                    // Integer lanes convert through toInt; float lanes store the value as read.
                    if constexpr (std::is_integral_v<V>)
                        ln.stepValues[(size_t) s] = (V) toInt (f);
                    else
                        ln.stepValues[(size_t) s] = (V) f;
                }
                if (choiceRead == ChoiceRead::truncated)
                    readTreeInt (S, lanePrefix + "b" + step, (float) choiceDef, ln.stepChoices[(size_t) s]);
                else if (choiceRead == ChoiceRead::intText)
                    ln.stepChoices[(size_t) s] = readTreeIntText (S, lanePrefix + "b" + step, choiceDef);
            }
        });
    }

    // Unit flags; mute, solo and mono of the current pattern follow the host parameters.
    for (const auto& fr : unitFlagReads)
    {
        const auto name = unitPrefix + "Q_" + fr.letter;
        // The last step bypasses its field so that it can be range-checked the way lane.lastStep
        // is.
        if (fr.letter == 'c')
        {
            int32_t n = R.lastStep;
            if (readTreeInt (S, name, (float) fresh.lastStep, n) && inRange (n, numSteps))
                R.lastStep = n;
            continue;
        }
        readField (S, name, fr.field, R, fresh);
    }
    if (isCurrent)
    {
        const float mono = processor.getHostParamValue (hostParamMono);
        const float mute = processor.getHostParamValue (hostParamMute);
        const float solo = processor.getHostParamValue (hostParamSolo);
        if (isFiniteValue (mute)) R.mute = isOn (mute);
        if (isFiniteValue (solo)) R.solo = isOn (solo);
        if (isFiniteValue (mono)) R.mono = isOn (mono);
    }

    // Effect order (the text itself is not stored) and track effects.
    const auto orderText = S.getProperty (unitPrefix + "R_Z_a", fresh.fx.fxOrderText).toString();
    // Only the parsed order is kept. A missing property falls back to the fresh record's order
    // text.
    R.fx.fxOrder.set (SamplerFxData::parseOrderText (orderText));
    for (const auto& fr : unitFxReads)
        readField (S, unitPrefix + "R_" + fr.group + "_" + fr.letter, fr.field, R.fx, fresh.fx);
}
