#include "model/MasterData.h"
#include "model/FieldTable.h"

using namespace vxmodel;

MasterData::MasterData (MasterDataHost& p, juce::UndoManager& um)
    : VxDataModelBase (um),
      gridSeqData (um, cashedVt),
      processor (p)
{
}

MasterData::~MasterData()
{
    for (int id = sampleAssignTimer; id <= deferredPollTimer; ++id)
        stopTimer (id);
    if (cashedVt.isValid())
        cashedVt.removeListener (this);
}

void MasterData::setValueTreeToCashedVt (juce::ValueTree tree)
{
    if (cashedVt.isValid())
        cashedVt.removeListener (this);
    ownerThread = {};
    cashedVt = tree;
    stepModeData.samplerData.treeRef = tree;
    cashedVt.addListener (this);
    startTimer (deferredPollTimer, deferredPollMs);
}

//==============================================================================
void MasterData::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    const auto& name = property.toString();
    const auto c0 = charAt (name, 0);

    if (c0 == 'E')
        return;

    if (c0 == 'D')
    {
        pendingSampleTrack = juce::jlimit (0, numGridTracks - 1, (int) charAt (name, 2) - 'A');
        startTimer (sampleAssignTimer, 5);
        return;
    }

    const float v = treeValueAsFloat (tree, property);

    if (c0 == 'F')
    {
        const int t = letterIndex (charAt (name, 2), 'A', numGridTracks);
        if (t < 0 || ! isFiniteValue (v))
            return;
        auto& g = gridSamplers[(size_t) t];
        const auto c4 = charAt (name, 4);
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

    if (charAt (name, 4) == 'Z')
    {
        if (charAt (name, 6) != 'a')
            return;
        const int t = letterIndex (charAt (name, 2), 'A', numGridTracks);
        if (t >= 0)
            gridSamplers[(size_t) t].fx.setFxOrderText (tree.getProperty (property).toString());
        return;
    }

    setParamVal (name, v);
}

//==============================================================================
void MasterData::timerCallback (int id)
{
    switch (id)
    {
        case sampleAssignTimer:
            stopTimer (id);
            sampleUpdateTrack.store (pendingSampleTrack);
            break;
        case unitFxOrderTimer:
            handleUnitFxOrderTimer();
            break;
        case stepRecallTimer:
            stopTimer (id);
            recallStepModeStates();
            break;
        case deferredPollTimer:
            serviceDeferredRequests();
            break;
        default:
            break;
    }
}

void MasterData::serviceDeferredRequests()
{
    const auto bits = deferred.exchange (0);
    if ((bits & deferSnapSwitch) != 0)
        processor.startSnapSwitchTimer();
    if ((bits & deferSliceReload) != 0)
    {
        const int packed = deferredSliceReload.load();
        stepModeData.samplerData.requestSliceReload (packed / numSteps, packed % numSteps);
    }
    if ((bits & deferFxOrder) != 0)
    {
        pendingFxOrderName = stepModeData.unitFxOrderKeys[(size_t) juce::jlimit (0, numUnits - 1, deferredFxOrderUnit.load())];
        startTimer (unitFxOrderTimer, 10);
    }
    gridSeqData.serviceDeferred();
}

void MasterData::handleUnitFxOrderTimer()
{
    stopTimer (unitFxOrderTimer);
    const auto s = cashedVt.getChildWithName ("stepmodetree");
    if (pendingFxOrderName.isEmpty() || ! s.hasProperty (pendingFxOrderName))
        return;
    const int u = juce::jlimit (0, numUnits - 1, (int) charAt (pendingFxOrderName, 4) - 'A');
    const int p = stepModeData.currentPattern();
    stepModeData.samplerData.unit (u, p).fx.setFxOrderText (s.getProperty (pendingFxOrderName).toString());
}

//==============================================================================
void MasterData::recallVariousSettingStates()
{
    const auto g = cashedVt.getChildWithName ("gridtree");
    const auto st = g.getChildWithName ("gridtrksettingtree");
    const auto sp = g.getChildWithName ("gridsteptree");

    auto replay = [this] (juce::ValueTree tree)
    {
        for (int i = 0; i < tree.getNumProperties(); ++i)
            valueTreePropertyChanged (tree, tree.getPropertyName (i));
    };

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
            gs.sampleEnd = juce::jmax (a, b);
        }
        if (mt.isValid())
            replay (mt);
        if (pt.isValid())
            replay (pt);

        const auto sk = sp.getChildWithName ("trktree" + num);
        if (sk.isValid())
        {
            replay (sk);
            for (int c = 0; c < sk.getNumChildren(); ++c)
                replay (sk.getChild (c));
        }
    }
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
            if (t == 0)
                pat.selectedTrack = -1;
            const auto d = trk.getChildWithName ("dirsizetree" + juce::String (p + 1));
            if (! d.isValid())
                continue;
            int32_t length = 15;
            if (readTreeInt (d, "A_" + L + "_a", 15.0f, length) && inRange (length, numGridSteps))
                pat.trackLength[(size_t) t] = length;
            readTreeInt (d, "A_" + L + "_b", 0.0f, pat.trackDirection[(size_t) t]);
            int32_t flag = 0;
            if (readTreeInt (d, "A_" + L + "_c", 0.0f, flag))
                pat.trackFlagC[(size_t) t] = flag != 0;
            int32_t selected = 0;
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

/** Base settings of the lanes, in recall order: lane, suffix letter, default, field. */
struct BaseRead
{
    int lane;
    char letter;
    float def;
    Field<SU> field;
};
const BaseRead laneBaseReads[] = {
    { 0, 'h', 1.0f, &SU::levelBase },
    { 1, 'h', 1.0f, &SU::chanceBase },
    { 2, 'h', 1.0f, &SU::reverseChance }, { 2, 'i', 0.0f, &SU::reverseOn },
    { 5, 'h', 0.0f, &SU::tuneBase },      { 5, 'i', 0.0f, &SU::fineTune },
    { 6, 'h', 0.0f, &SU::panBase },
    { 7, 'h', 1.0f, &SU::cutoffBase },    { 7, 'i', 0.0f, &SU::resonance }, { 7, 'j', 0.0f, &SU::filterDrive }, { 7, 'k', 0.0f, &SU::filterType },
    { 8, 'h', 0.0f, &SU::attack },        { 8, 'i', 1.0f, &SU::hold },      { 8, 'j', 0.5f, &SU::decay },
    { 9, 'h', 0.0f, &SU::sendDelayBase },
    { 10, 'h', 0.0f, &SU::sendReverbBase },
};

/** Per-step reads of a lane: value default, and how the choice is read (if at all). */
enum class ChoiceRead { none, truncated, intText };
struct StepRead
{
    float valueDef;
    ChoiceRead choice;
    int choiceDef;
};
const StepRead laneStepReads[numLanes] = {
    { 1.0f, ChoiceRead::none, 0 }, { 1.0f, ChoiceRead::none, 0 }, { 1.0f, ChoiceRead::truncated, 0 },
    { 1.0f, ChoiceRead::truncated, 1 }, { 0.0f, ChoiceRead::intText, 1 }, { 0.0f, ChoiceRead::none, 0 },
    { 0.0f, ChoiceRead::none, 0 }, { 1.0f, ChoiceRead::none, 0 }, { 1.0f, ChoiceRead::none, 0 },
    { 0.0f, ChoiceRead::none, 0 }, { 0.0f, ChoiceRead::none, 0 },
};

/** Unit flags ("Q"), in recall order. */
const BaseRead unitFlagReads[] = {
    { 0, 'a', 0.0f, &SU::mute }, { 0, 'b', 0.0f, &SU::solo }, { 0, 'c', 15.0f, &SU::lastStep },
    { 0, 'd', 1.0f, &SU::direction }, { 0, 'e', 1.0f, &SU::clockDivide }, { 0, 'f', 1.0f, &SU::mono },
};

/** Track effect settings, in recall order: group letter, setting letter, default, field. */
struct FxRead
{
    char group;
    char letter;
    float def;
    Field<SX> field;
};
const FxRead unitFxReads[] = {
    { 'A', 'a', 0.0f, &SX::tiltOn }, { 'A', 'b', 0.5f, &SX::tiltCenter }, { 'A', 'c', 0.5f, &SX::tiltAmount }, { 'A', 'd', 0.5f, &SX::tiltQ },
    { 'B', 'a', 0.0f, &SX::compOn }, { 'B', 'b', 0.8728f, &SX::compThreshold }, { 'B', 'c', 0.552f, &SX::compRatio },
    { 'B', 'd', 0.15f, &SX::compAttack }, { 'B', 'e', 0.43f, &SX::compRelease }, { 'B', 'f', 0.5f, &SX::compGain },
    { 'B', 'g', 1.0f, &SX::compMix }, { 'B', 'h', 0.0f, &SX::compMakeup },
    { 'C', 'a', 0.0f, &SX::lofiOn }, { 'C', 'b', 1.0f, &SX::lofiRate }, { 'C', 'c', 1.0f, &SX::lofiBits },
    { 'C', 'd', 1.0f, &SX::lofiQuality }, { 'C', 'e', 1.0f, &SX::lofiMix }, { 'C', 'f', 0.0f, &SX::lofiHighpass },
    { 'C', 'g', 1.0f, &SX::lofiLowpass }, { 'C', 'h', 0.0f, &SX::lofiType },
    { 'D', 'a', 0.0f, &SX::driveOn }, { 'D', 'b', 0.0f, &SX::driveAmount }, { 'D', 'c', 0.5f, &SX::driveGain },
    { 'D', 'd', 1.0f, &SX::driveMix }, { 'D', 'e', 0.0f, &SX::driveMode },
};

constexpr int hostParamUnitVolume = 50;
constexpr int hostParamMono = 88;
constexpr int hostParamMute = 89;
constexpr int hostParamSolo = 90;

template <typename R>
void readField (const juce::ValueTree& src, const juce::String& name, float def, const Field<R>& field, R& rec)
{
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

    for (int p = 0; p < numPatterns; ++p)
    {
        const auto S = p == cur ? T : T.getChildWithName ("ptrn" + juce::String (p));
        recallPattern (S, T, p, p == cur);
    }
}

void MasterData::recallPattern (const juce::ValueTree& S, const juce::ValueTree& T, int p, bool isCurrent)
{
    auto& R = stepModeData.samplerData.unit (0, p);
    auto& F = stepModeData.stepFxData;
    const juce::String unitPrefix = "B_C_A_";

    // Unit volume; the current pattern follows the host parameter.
    readTreeFloat (S, "J_A_a", 0.7f, R.unitVolume);
    if (isCurrent)
    {
        const float hv = processor.getHostParamValue (hostParamUnitVolume);
        if (isFiniteValue (hv))
            R.unitVolume = hv;
    }

    for (int s = 0; s < numSteps; ++s)
        R.stepOn[(size_t) s] = readTreeIntText (S, unitPrefix + "S_a" + juce::String (10 + s), 1) > 0;

    // Step-effect lane of the pattern.
    auto& lane = F.lanes[(size_t) p];
    int32_t last = lane.lastStep;
    if (readTreeInt (S, "B_I_a", 15.0f, last) && inRange (last, numSteps))
        lane.lastStep = last;
    readTreeInt (S, "B_I_b", 1.0f, lane.direction);
    readTreeInt (S, "B_I_c", 1.0f, lane.clockDivide);
    for (int u = 0; u < numUnits; ++u)
    {
        bool on = true;
        if (readTreeOn (S, "B_H_" + unitCode (u) + "v", 1.0f, on))
            lane.unitOn[(size_t) u] = on;
    }

    // Step-effect slots: settings fall back to the live value when the snapshot lacks them.
    for (int k = 0; k < numFxSlots; ++k)
    {
        const auto slotLetter = juce::String::charToString ((juce::juce_wchar) ('M' + k));
        const juce::String prefix = "B_C_" + slotLetter + "_";
        auto& C = F.slots[(size_t) k][(size_t) p];
        auto readWithLiveDefault = [&] (const juce::String& name, float& out)
        {
            float live = 0.0f;
            if (! readTreeFloat (T, name, 0.0f, live))
                live = 0.0f;
            return readTreeFloat (S, name, live, out);
        };
        readWithLiveDefault (prefix + "k", C.mix);
        for (int j = 0; j < 4; ++j)
        {
            float f = 0.0f;
            if (readWithLiveDefault (prefix + juce::String::charToString ((juce::juce_wchar) ('c' + j)), f))
                C.switches[(size_t) j] = isOn (f);
            readWithLiveDefault (prefix + juce::String::charToString ((juce::juce_wchar) ('g' + j)), C.knobs[(size_t) j]);
        }
        for (int s = 0; s < numSteps; ++s)
        {
            bool on = false;
            if (readTreeOn (S, prefix + "l" + juce::String (10 + s), 0.0f, on))
                C.stepOn[(size_t) s] = on;
        }
    }

    // Unit A's lanes.
    for (int L = 0; L < numLanes; ++L)
    {
        const juce::String lanePrefix = unitPrefix + juce::String::charToString ((juce::juce_wchar) ('A' + L)) + "_";
        R.lanes.forLane (L, [&] (auto& ln)
        {
            bool on = false;
            if (readTreeOn (S, lanePrefix + "y", 0.0f, on))
                ln.on = on;
            for (const auto& br : laneBaseReads)
                if (br.lane == L)
                    readField (S, lanePrefix + br.letter, br.def, br.field, R);

            const auto& sr = laneStepReads[L];
            for (int s = 0; s < numSteps; ++s)
            {
                const auto step = juce::String (10 + s);
                float f = sr.valueDef;
                if (readTreeFloat (S, lanePrefix + "a" + step, sr.valueDef, f))
                {
                    using V = typename std::decay_t<decltype (ln.stepValues)>::value_type;
                    if constexpr (std::is_integral_v<V>)
                        ln.stepValues[(size_t) s] = (V) toInt (f);
                    else
                        ln.stepValues[(size_t) s] = (V) f;
                }
                if (sr.choice == ChoiceRead::truncated)
                    readTreeInt (S, lanePrefix + "b" + step, (float) sr.choiceDef, ln.stepChoices[(size_t) s]);
                else if (sr.choice == ChoiceRead::intText)
                    ln.stepChoices[(size_t) s] = readTreeIntText (S, lanePrefix + "b" + step, sr.choiceDef);
            }
        });
    }

    // Unit flags; mute, solo and mono of the current pattern follow the host parameters.
    for (const auto& fr : unitFlagReads)
    {
        const auto name = unitPrefix + "Q_" + fr.letter;
        if (fr.letter == 'c')
        {
            int32_t n = R.lastStep;
            if (readTreeInt (S, name, fr.def, n) && inRange (n, numSteps))
                R.lastStep = n;
            continue;
        }
        readField (S, name, fr.def, fr.field, R);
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
    const auto orderText = S.getProperty (unitPrefix + "R_Z_a", SamplerFxData::defaultOrderText).toString();
    R.fx.fxOrder.set (SamplerFxData::parseOrderText (orderText));
    for (const auto& fr : unitFxReads)
        readField (S, unitPrefix + "R_" + fr.group + "_" + fr.letter, fr.def, fr.field, R.fx);
}
