// The dispatcher: decodes a parameter ID or tree property name character by character and
// stores the value into its field. Runs on the audio thread for host automation, so nothing
// here allocates, locks or starts a timer off the message thread.
#include "model/MasterData.h"
#include "model/FieldTable.h"

using namespace vxmodel;

namespace
{
using SF = SendFxSettings;
// Send delay, letters "a" to "p" ("a" has no field).
const LetterRow<SF, 16> sendDelayFields { {
    {}, &SF::delaySync, &SF::delayClockType, &SF::delayPingPong, &SF::delayReverse, &SF::delayTime,
    &SF::delaySyncTime, &SF::delayLrOffset, &SF::delayFeedback, &SF::delayHighpass, &SF::delayLowpass,
    &SF::delayDrive, &SF::delayModRate, &SF::delayModDepth, &SF::delayDuckSens, &SF::delayDuckRelease } };
// Send reverb, letters "a" to "k".
const LetterRow<SF, 11> sendReverbFields { {
    {}, &SF::reverbPreDelay, &SF::reverbDamp, &SF::reverbDecay, &SF::reverbHighpass, &SF::reverbLowpass,
    &SF::reverbModRate, &SF::reverbModDepth, &SF::reverbGain, &SF::reverbDuckSens, &SF::reverbDuckRelease } };

using MF = MasterFX;
// Master chain: EQ ("A"), compressor ("B"), clipper ("C"), each by letter "a" ...
const std::array<LetterRow<MF, 8>, 3> masterFxFields { {
    { { &MF::eqOn, &MF::eqLowGain, &MF::eqMidGain, &MF::eqHighGain, &MF::eqLowFreq, &MF::eqMidFreq, &MF::eqHighFreq, {} } },
    { { &MF::compOn, &MF::compThreshold, &MF::compRatio, &MF::compAttack, &MF::compRelease, &MF::compOutGain, &MF::compMix, &MF::compAutoMakeup } },
    { { &MF::clipOn, &MF::clipType, &MF::clipDrive, &MF::clipLowpass, &MF::clipMix, {}, {}, {} } },
} };

using SX = SamplerFxData;
// Step unit track effects: tilt EQ ("A"), compressor ("B"), lo-fi ("C"), drive ("D").
const std::array<LetterRow<SX, 8>, 4> unitFxFields { {
    { { &SX::tiltOn, &SX::tiltCenter, &SX::tiltAmount, &SX::tiltQ, {}, {}, {}, {} } },
    { { &SX::compOn, &SX::compThreshold, &SX::compRatio, &SX::compAttack, &SX::compRelease, &SX::compGain, &SX::compMix, &SX::compMakeup } },
    { { &SX::lofiOn, &SX::lofiRate, &SX::lofiBits, &SX::lofiQuality, &SX::lofiMix, &SX::lofiHighpass, &SX::lofiLowpass, &SX::lofiType } },
    { { &SX::driveOn, &SX::driveAmount, &SX::driveGain, &SX::driveMix, &SX::driveMode, {}, {}, {} } },
} };
// Grid track effects: tilt EQ, compressor, lo-fi (other letter order), ring modulator, send.
const std::array<LetterRow<SX, 8>, 5> gridFxFields { {
    { { &SX::tiltOn, &SX::tiltCenter, &SX::tiltAmount, &SX::tiltQ, {}, {}, {}, {} } },
    { { &SX::compOn, &SX::compThreshold, &SX::compRatio, &SX::compAttack, &SX::compRelease, &SX::compGain, &SX::compMix, &SX::compMakeup } },
    { { &SX::lofiOn, &SX::lofiType, &SX::lofiHighpass, &SX::lofiLowpass, &SX::lofiRate, &SX::lofiBits, &SX::lofiQuality, &SX::lofiMix } },
    { { &SX::ringOn, &SX::ringFreq, &SX::ringLrOffset, &SX::ringDrive, &SX::ringMix, {}, {}, {} } },
    { { &SX::sendDelay, &SX::sendReverb, {}, {}, {}, {}, {}, {} } },
} };

using GS = GridSamplerData;
// Grid track sampler settings, letters "e" to "x" ("a" to "d" write the grid pattern).
const LetterRow<GS, 24> gridTrackFields { {
    {}, {}, {}, {},
    &GS::tune, &GS::fineTune, &GS::trigDelay, &GS::cutoff, &GS::resonance, &GS::filterType,
    &GS::attack, &GS::hold, &GS::decay, &GS::velocityAmount, &GS::pan, &GS::volume,
    &GS::filterDrive, &GS::randomPan, &GS::chokeGroup, &GS::reverse, &GS::phaseInvert,
    &GS::filterDriveOn, {}, &GS::startPos } };

// LFO settings by letter from "a" (index 0): letter "e" lands on bipolar, which is why dispatchG
// raises modDisplayRefresh for "e" in this family.
const LetterRow<LfoSettings, 14> lfoFields { {
    &LfoSettings::on, &LfoSettings::waveform, &LfoSettings::sync, &LfoSettings::syncType, &LfoSettings::bipolar,
    &LfoSettings::invert, &LfoSettings::exponential, &LfoSettings::saturate, &LfoSettings::freeRate,
    &LfoSettings::syncedRate, &LfoSettings::phase, &LfoSettings::offset, &LfoSettings::smooth, &LfoSettings::level } };
// Two-dimensional LFO settings, letters "a" to "h".
const LetterRow<TdLfoSettings, 8> tdLfoFields { {
    &TdLfoSettings::on, &TdLfoSettings::figure, &TdLfoSettings::sync, &TdLfoSettings::syncType,
    &TdLfoSettings::freeRate, &TdLfoSettings::syncedRate, &TdLfoSettings::shape, &TdLfoSettings::size } };
// Sample-and-hold settings, letters "a" to "i": letter "d" lands on bipolar, matching the refresh
// flag dispatchG raises for "d".
const LetterRow<SahSettings, 9> sahFields { {
    &SahSettings::on, &SahSettings::sync, &SahSettings::syncType, &SahSettings::bipolar, &SahSettings::glide,
    &SahSettings::freeRate, &SahSettings::syncedRate, &SahSettings::smooth, &SahSettings::level } };
// Envelope settings, letters "a" to "d".
const LetterRow<EnvSettings, 4> envFields { {
    &EnvSettings::on, &EnvSettings::attack, &EnvSettings::hold, &EnvSettings::decay } };

/** Lane base settings of a unit for the nine-character lane names, by lane and letter. */
struct LaneBase
{
    // Lane index 0..10, compared with character 6 of the name minus 'A'.
    int lane;
    // Compared with the last character of a nine-character lane name.
    char letter;
    Field<StepUnitData> field;
};
using SU = StepUnitData;
// Searched in order by dispatchBC, and the first lane and letter match wins: for example lane 7
// with last letter 'k' stores filterType. A pair that is not listed falls through to the lane's on
// switch instead.
const LaneBase laneBaseFields[] = {
    { 0, 'h', &SU::levelBase },      { 1, 'h', &SU::chanceBase },
    { 2, 'h', &SU::reverseChance },  { 2, 'i', &SU::reverseOn },
    { 5, 'h', &SU::tuneBase },       { 5, 'i', &SU::fineTune },
    { 6, 'h', &SU::panBase },
    { 7, 'h', &SU::cutoffBase },     { 7, 'i', &SU::resonance },  { 7, 'j', &SU::filterDrive }, { 7, 'k', &SU::filterType },
    { 8, 'h', &SU::attack },         { 8, 'i', &SU::hold },       { 8, 'j', &SU::decay },
    { 9, 'h', &SU::sendDelayBase },  { 10, 'h', &SU::sendReverbBase },
};

// Lanes 3 and 4 have no base settings in the table, so for them only a nine-character name ending
// in 'y' sets the lane's on switch.
constexpr int laneD = 3;
constexpr int laneE = 4;
} // namespace

//==============================================================================
void MasterData::setParamVal (const juce::String& name, float v)
{
    // Relaxed load: a name that arrives while a pattern copy runs is dropped, not queued, so its
    // value never reaches a field.
    if (isCopyingPattern.load (std::memory_order_relaxed))
        return;
    // A NaN or infinity from a damaged state or a host keeps the previous value.
    if (! isFiniteValue (v))
        return;

    // The first character selects the family. An empty name reads as 0 here and falls to default,
    // so nothing is stored.
    switch (charAt (name, 0))
    {
        case 'Z':
            // Only a third character 'd' is stored, into the master volume; any other "Z" name is
            // ignored.
            if (charAt (name, 2) == 'd')
                masterVolume = v;
            break;

        case 'Y':
            // The whole name goes on to the grid sequencer's own dispatcher.
            gridSeqData.setParamVal (name, v);
            break;

        case 'J':
        {
            // The unit letter is clamped, not rejected: a letter past 'E' writes unit 4, and a
            // missing or lower one writes unit 0. The write goes into the record of the current
            // pattern.
            const int u = juce::jlimit (0, numUnits - 1, (int) charAt (name, 2) - 'A');
            stepModeData.samplerData.unit (u, stepModeData.currentPattern()).unitVolume = v;
            break;
        }

        case 'W':
            dispatchW (name, v);
            break;

        case 'F':
        {
            const auto block = charAt (name, 2);
            // Blocks "A" and "B" write the grid send record and "C" and "D" the step-mode one;
            // "A"/"C" are delay and "B"/"D" reverb. Any other block letter picks the step record
            // but stores nothing.
            auto& rec = (block == 'A' || block == 'B') ? gridSendFx : stepModeData.sendFx;
            if (block == 'A' || block == 'C')
                storeByLetter (sendDelayFields, charAt (name, 4), rec, name, v);
            else if (block == 'B' || block == 'D')
                storeByLetter (sendReverbFields, charAt (name, 4), rec, name, v);
            break;
        }

        case 'H':
        case 'I':
        {
            // "H" writes the grid master chain and "I" the step-mode one. Character 2 picks EQ,
            // compressor or clipper, and any letter outside "A".."C" is ignored.
            auto& rec = charAt (name, 0) == 'H' ? masterFx : stepModeData.masterFx;
            const int e = letterIndex (charAt (name, 2), 'A', 3);
            if (e >= 0)
                storeByLetter (masterFxFields[(size_t) e], charAt (name, 4), rec, name, v);
            break;
        }

        case 'B': dispatchB (name, v); break;
        case 'A': dispatchA (name, v); break;
        case 'X': dispatchX (name, v); break;
        case 'G': dispatchG (name, v); break;
        default: break;
    }
}

void MasterData::dispatchW (const juce::String& name, float v) noexcept
{
    auto& sm = stepModeData;
    const auto c2 = charAt (name, 2);
    switch (c2)
    {
        case 'k':
        case 'l':
        {
            // Bank must lie in 0..3 and pattern in 0..7. previousPattern is taken before the
            // store, so it keeps the old flat index: bank 2 pattern 3 gives 2 x 8 + 3 = 19.
            const int32_t n = toInt (v);
            // Bank and pattern index the 32 pattern records: a value outside them is ignored.
            if (! inRange (n, c2 == 'k' ? numBanks : patternsPerBank))
                break;
            sm.previousPattern = sm.bank.load() * patternsPerBank + sm.pattern.load();
            (c2 == 'k' ? sm.bank : sm.pattern).store (n);
            // While the host holds snap switching, only the slice-change flag below is raised and
            // the live pattern stays as it is.
            if (! processor.isSnapSwitchHeld())
                requestSnapSwitch();
            sm.samplerData.sliceDataChanged.store (true);
            break;
        }
        case 'p': sm.chainerOn = isOn (v); break;
        // Stored unchecked; only the step count below is range-checked.
        case 'q': sm.chainerIncrement = toInt (v); break;
        case 'r':
        {
            const int32_t n = toInt (v);
            if (inRange (n, numChainEntries))
                sm.chainerSteps = n;
            break;
        }
        case 's':
        {
            // The last two characters minus 10 give the entry, so "10".."25" map to entries 0..15.
            // A value p in 0..32 is stored as p - 1, so 0 stores -1 and 32 stores 31.
            const int e = lastTwoNumber (name) - 10;
            const int32_t p = toInt (v);
            if (inRange (e, numChainEntries) && p >= 0 && p <= numPatterns)
                sm.chainPatterns[(size_t) e] = p - 1;
            break;
        }
        case 't':
        {
            // Same entry rule as "s"; the repeat count itself is stored without a range check.
            const int e = lastTwoNumber (name) - 10;
            if (inRange (e, numChainEntries))
                sm.chainRepeats[(size_t) e] = toInt (v);
            break;
        }
        default: break;
    }
}

void MasterData::dispatchB (const juce::String& name, float v) noexcept
{
    auto& sm = stepModeData;
    auto& sd = sm.samplerData;
    const int pat = sm.currentPattern();

    switch (charAt (name, 2))
    {
        case 'A':
        {
            const int u = letterIndex (charAt (name, 4), 'A', numUnits);
            // Three characters from index 6 minus 100, so "100".."115" address steps 0..15, and
            // anything else is dropped.
            const int s = readIntAt (name, 6, 3) - 100;
            if (u < 0 || ! inRange (s, numSteps))
                break;
            // A slice reload may only be requested on the owner thread. Off it, the step is packed
            // as unit x 16 + step (unit 2, step 5 gives 37) and left for the poll timer. A second
            // request made before the poll replaces the first.
            if (ownerThread.isCurrent())
                sd.requestSliceReload (u, s);
            else
            {
                deferredSliceReload.store (u * numSteps + s);
                deferred.fetch_or (deferSliceReload);
            }
            break;
        }
        case 'B':
        {
            const int u = letterIndex (charAt (name, 4), 'A', numUnits);
            const int s = readIntAt (name, 6, 3) - 100;
            if (u < 0 || ! inRange (s, numSteps))
                break;
            // Slice ranges are written into the current pattern's unit; last letter "a" is the
            // start, "b" the end, and any other letter is ignored.
            auto& slice = sd.unit (u, pat).slices[(size_t) s];
            const auto last = lastChar (name);
            if (last == 'a')
                slice.rangeStart = v;
            else if (last == 'b')
                slice.rangeEnd = v;
            break;
        }
        case 'C':
            dispatchBC (name, v, pat);
            break;
        case 'G':
        {
            // The step lock is shared by all units and patterns and is indexed only by the step
            // number "10".."25".
            const int s = lastTwoNumber (name) - 10;
            if (inRange (s, numSteps))
                sd.stepLocks[(size_t) s] = isOn (v);
            break;
        }
        case 'H':
        {
            // Only names ending in 'v' switch a unit. Any positive value turns it on, unlike isOn,
            // which needs a value above 0.5.
            if (lastChar (name) != 'v')
                break;
            const int u = letterIndex (charAt (name, 4), 'A', numUnits);
            if (u >= 0)
                sm.stepFxData.lanes[(size_t) pat].unitOn[(size_t) u] = v > 0.0f;
            break;
        }
        // Lane settings of the current pattern's step-effect lane; the last step must lie in
        // 0..15, while direction and clock divide are stored unchecked.
        case 'I':
        {
            auto& lane = sm.stepFxData.lanes[(size_t) pat];
            const auto last = lastChar (name);
            if (last == 'a')
            {
                const int32_t n = toInt (v);
                if (inRange (n, numSteps))
                    lane.lastStep = n;
            }
            else if (last == 'b')
                lane.direction = toInt (v);
            else if (last == 'c')
                lane.clockDivide = toInt (v);
            break;
        }
        case 'Z':
            // Step clock settings, chosen by character 4; letters "b" and "e" have no field here.
            switch (charAt (name, 4))
            {
                case 'a': sm.clockOn = isOn (v); break;
                case 'c': sm.clockSpeed = toInt (v); break;
                case 'd': sm.clockType = toInt (v); break;
                case 'f': sm.shuffle = v; break;
                default: break;
            }
            break;
        default: break;
    }
}

void MasterData::dispatchBC (const juce::String& name, float v, int pat) noexcept
{
    auto& sm = stepModeData;
    // Character 6 sorts the name: capitals are unit lanes and unit settings, lowercase "a".."k"
    // are step-effect slot settings, and "l" is a slot's step switch.
    const auto c6 = charAt (name, 6);

    if ((c6 >= 'A' && c6 <= 'L') || c6 == 'Q' || c6 == 'R' || c6 == 'S')
    {
        const int u = letterIndex (charAt (name, 4), 'A', numUnits);
        if (u < 0)
            return;
        auto& U = sm.samplerData.unit (u, pat);

        if (c6 >= 'A' && c6 <= 'K')
        {
            const int L = (int) (c6 - 'A');
            // A nine-character name is a lane base setting or the lane switch; a longer name goes
            // on to the lane's own handler.
            if (nameLength (name) == 9)
            {
                const auto last = lastChar (name);
                for (const auto& lb : laneBaseFields)
                {
                    if (lb.lane == L && (juce::juce_wchar) lb.letter == last)
                    {
                        lb.field.store (U, name, v);
                        return;
                    }
                }
                // For lanes other than 3 and 4, any unmatched last letter sets the lane's on
                // switch.
                if ((L != laneD && L != laneE) || last == 'y')
                    U.lanes.forLane (L, [v] (auto& lane) { lane.on = isOn (v); });
                return;
            }
            U.lanes.forLane (L, [&name, v] (auto& lane) { lane.handleParamVals (name, v); });
            return;
        }

        switch (c6)
        {
            case 'Q':
                switch (lastChar (name))
                {
                    case 'a': U.mute = isOn (v); break;
                    case 'b': U.solo = isOn (v); break;
                    case 'c':
                    {
                        const int32_t n = toInt (v);
                        if (inRange (n, numSteps))
                            U.lastStep = n;
                        break;
                    }
                    case 'd': U.direction = toInt (v); break;
                    case 'e': U.clockDivide = toInt (v); break;
                    case 'f': U.mono = isOn (v); break;
                    default: break;
                }
                return;

            // Character 8 picks the effect and character 10 the setting.
            case 'R':
            {
                const auto effect = charAt (name, 8);
                const auto setting = charAt (name, 10);
                // Effect "Z" is the effect order. On the owner thread the name is kept for timer
                // 1, which reads it 10 ms later; a second name within that time replaces the
                // first. Off that thread only the unit is recorded and flagged for the poll.
                if (effect == 'Z')
                {
                    if (setting != 'a')
                        return;
                    if (ownerThread.isCurrent())
                    {
                        pendingFxOrderName = name;
                        startTimer (unitFxOrderTimer, 10);
                    }
                    else
                    {
                        deferredFxOrderUnit.store (u);
                        deferred.fetch_or (deferFxOrder);
                    }
                    return;
                }
                // Effects "A".."D" map to tilt EQ, compressor, lo-fi and drive; any other letter
                // is ignored.
                const int e = letterIndex (effect, 'A', 4);
                if (e >= 0)
                    storeByLetter (unitFxFields[(size_t) e], setting, U.fx, name, v);
                return;
            }

            case 'S':
            {
                // Step switches use the "10".."25" ending for steps 0..15.
                const int s = lastTwoNumber (name) - 10;
                if (inRange (s, numSteps))
                    U.stepOn[(size_t) s] = isOn (v);
                return;
            }
            default: return;   // "L" and anything else
        }
    }

    if (c6 >= 'a' && c6 <= 'k')
    {
        // Names longer than eight characters are ignored here.
        if (nameLength (name) > 8)
            return;
        // The slot is character 4 minus 'M'; letters below 'M' or a missing character give slot 0.
        const int slot = juce::jmax (0, (int) charAt (name, 4) - 'M');
        sm.stepFxData.handleParamVals (name, v, slot, pat);
        return;
    }

    if (c6 == 'l')
    {
        // The slot letter must lie in "M".."P", and the step ending in "10".."25"; otherwise
        // nothing is stored.
        const int slot = letterIndex (charAt (name, 4), 'M', numFxSlots);
        const int s = lastTwoNumber (name) - 10;
        if (slot >= 0 && inRange (s, numSteps))
            sm.stepFxData.slots[(size_t) slot][(size_t) pat].stepOn[(size_t) s] = isOn (v);
    }
}

void MasterData::dispatchA (const juce::String& name, float v) noexcept
{
    // Track letters "A".."P" address the 16 grid tracks; anything else is ignored.
    const int t = letterIndex (charAt (name, 2), 'A', numGridTracks);
    if (t < 0)
        return;
    // The current grid pattern is clamped to 0..31 before indexing, so an out-of-range value
    // writes pattern 0 or pattern 31.
    auto& gp = gridSeqData.patterns[(size_t) juce::jlimit (0, numPatterns - 1, (int) gridSeqData.curPattern)];
    const auto c4 = charAt (name, 4);
    switch (c4)
    {
        case 'a':
        {
            const int32_t n = toInt (v);
            // Track length must lie in 0..31.
            if (inRange (n, numGridSteps))
                gp.trackLength[(size_t) t] = n;
            break;
        }
        case 'b': gp.trackDirection[(size_t) t] = toInt (v); break;
        case 'c': gp.trackFlagC[(size_t) t] = isOn (v); break;
        // Turning a track on selects it. Turning it off clears the selection only when that track
        // is the selected one, so deselecting another track leaves the selection as it is.
        case 'd':
            if (isOn (v))
                gp.selectedTrack = t;
            else if (gp.selectedTrack == t)
                gp.selectedTrack = -1;
            break;
        default:
            // Letters "e".."x" go to the sampler settings. Letters "a".."d" never reach here,
            // which is why the table leaves those entries empty.
            storeByLetter (gridTrackFields, c4, gridSamplers[(size_t) t], name, v);
            break;
    }
}

void MasterData::dispatchX (const juce::String& name, float v) noexcept
{
    const int t = letterIndex (charAt (name, 2), 'A', numGridTracks);
    // Effect letters "A".."E" pick tilt EQ, compressor, lo-fi, ring modulator or send, and the
    // setting letter is character 6.
    const int e = letterIndex (charAt (name, 4), 'A', 5);
    if (t >= 0 && e >= 0)
        storeByLetter (gridFxFields[(size_t) e], charAt (name, 6), gridSamplers[(size_t) t].fx, name, v);
}

void MasterData::dispatchG (const juce::String& name, float v) noexcept
{
    const int t = letterIndex (charAt (name, 2), 'A', numGridTracks);
    // Letters "B".."I" give m = 0..7, where m / 2 picks the modulator kind and m % 2 its slot. For
    // example 'E' gives m = 3: the second two-dimensional LFO.
    const int m = letterIndex (charAt (name, 4), 'B', 8);
    if (t < 0 || m < 0)
        return;
    auto& g = gridSamplers[(size_t) t];
    const auto setting = charAt (name, 6);
    const auto slot = (size_t) (m % 2);
    switch (m / 2)
    {
        case 0:
            storeByLetter (lfoFields, setting, g.lfos[slot], name, v);
            if (setting == 'e')
                modDisplayRefresh.store (true);
            break;
        case 1: storeByLetter (tdLfoFields, setting, g.lfos2d[slot], name, v); break;
        case 2:
            storeByLetter (sahFields, setting, g.sahs[slot], name, v);
            if (setting == 'd')
                modDisplayRefresh.store (true);
            break;
        // m / 2 == 3 ("H" and "I") writes an envelope.
        default: storeByLetter (envFields, setting, g.envs[slot], name, v); break;
    }
}

void MasterData::requestSnapSwitch() noexcept
{
    // On the owner thread the processor's timer starts at once. Elsewhere a bit is set, and
    // repeated requests merge into one pending switch.
    if (ownerThread.isCurrent())
        processor.startSnapSwitchTimer();
    else
        deferred.fetch_or (deferSnapSwitch);
}
