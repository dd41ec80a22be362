/*
 * Resets, copies and tree loads for the step-mode records. Slices are read from the "stepmodetree"
 * ValueTree: the current pattern from its top level, other patterns from "ptrn" + index children.
 * Each load raises sliceDataChanged so the step engine refreshes its voices. Single-step reloads
 * are gathered per unit in a bitmask and applied together by a 50 ms timer. Step-effect parameters
 * are stored per slot and pattern, with pattern copy and init working on the records in place.
 */
#include "model/StepModeData.h"

#include <utility>

using namespace vxmodel;

//==============================================================================
namespace
{
/** Step values of a fresh lane, lanes A to K. */
constexpr std::array<float, numLanes> laneConstructionValues { 1, 1, 1, 1, 0, 0, 0, 1, 0.75f, 0, 0 };
}

void StepLanes::resetValues() noexcept
{
    for (int L = 0; L < numLanes; ++L)
    {
        const float value = laneConstructionValues[(size_t) L];
        // Lanes differ in element type, so each lane is reached through forLane. The cast makes
        // the int lanes E and F store whole numbers.
        forLane (L, [value] (auto& lane)
        {
            using T = typename std::decay_t<decltype (lane.stepValues)>::value_type;
            // Only values and choices are filled; each lane's `on` switch is left as it was.
            lane.stepValues.fill ((T) value);
            lane.stepChoices.fill (0);
        });
    }
}

//==============================================================================
void StepUnitData::resetPattern() noexcept
{
    // Slices are not touched here; stepModePtrnInit resets them itself before calling this.
    stepOn.fill (true);
    mute = false;
    solo = false;
    direction = 1;
    lastStep = 15;
    clockDivide = 1;
    levelBase = 1.0f;
    chanceBase = 1.0f;
    reverseOn = false;
    reverseChance = 1.0f;
    tuneBase = 0.0f;
    fineTune = 0.0f;
    panBase = 0.5f;
    filterType = 0;
    cutoffBase = 1.0f;
    resonance = 0.0f;
    filterDrive = 0.0f;
    attack = 0.0f;
    hold = 1.0f;
    decay = 0.5f;
    sendDelayBase = 0.0f;
    sendReverbBase = 0.0f;
    unitVolume = defaultUnitVolume;
    lanes.resetValues();
}

void StepUnitData::copyFrom (const StepUnitData& o) noexcept
{
    // Slices, flags and lanes are plain data and are assigned directly. The effect record is
    // non-copyable and goes through copySettingsFrom instead.
    slices = o.slices;
    stepOn = o.stepOn;
    mute = o.mute;
    solo = o.solo;
    // Mono plays, so it travels with the pattern like every other unit flag.
    mono = o.mono;
    direction = o.direction;
    lastStep = o.lastStep;
    clockDivide = o.clockDivide;
    levelBase = o.levelBase;
    chanceBase = o.chanceBase;
    reverseOn = o.reverseOn;
    reverseChance = o.reverseChance;
    tuneBase = o.tuneBase;
    fineTune = o.fineTune;
    panBase = o.panBase;
    filterType = o.filterType;
    cutoffBase = o.cutoffBase;
    resonance = o.resonance;
    filterDrive = o.filterDrive;
    attack = o.attack;
    hold = o.hold;
    decay = o.decay;
    sendDelayBase = o.sendDelayBase;
    sendReverbBase = o.sendReverbBase;
    unitVolume = o.unitVolume;
    // Whole-lane assignment, so each lane's `on` switch travels too.
    lanes = o.lanes;
    fx.copySettingsFrom (o.fx);
}

//==============================================================================
StepSamplerData::StepSamplerData (StepModeData& o) : owner (o) {}

StepSamplerData::~StepSamplerData()
{
    // Stopped here because the Timer base destructor runs only after the members the callback
    // reads are destroyed.
    stopTimer();
}

std::array<std::array<float, 6>, numUnits> StepSamplerData::defaultCoeffs()
{
    std::array<std::array<float, 6>, numUnits> a;
    // Every unit starts with the same six coefficients, in the order given for filterCurveCoeffs.
    a.fill ({ 0.4012064f, 0.8024128f, 0.4012064f, 0.78505343f, -0.18022783f, 0.0f });
    return a;
}

juce::ValueTree StepSamplerData::getStepModeTree() const
{
    // Invalid while treeRef is unbound or has no such child; every caller checks isValid before
    // reading.
    return treeRef.getChildWithName ("stepmodetree");
}

static juce::String sliceName (const char* prefix, int u, int s, const char* suffix)
{
    // Step s is written as 100 + s, so step 5 gives "105" and every step takes three digits.
    return juce::String (prefix) + unitCode (u) + juce::String (100 + s) + "_" + suffix;
}

/** A slot index outside the eight sample slots would index past the slot buffers: such a
    value means "no slice". */
static int32_t validSliceUnit (double v)
{
    const int32_t u = toInt ((float) v);
    // Slots 0..7 pass unchanged; 8 or -3 become -1.
    return (u >= 0 && u < numSampleSlots) ? u : -1;
}

void StepSamplerData::readSliceFromTree (const juce::ValueTree& src, int u, int s, StepSlice& slice, bool floatTextRule)
{
    // Text path, used by the delayed single-step reload. Its defaults (-1, -1, 0, 1, -1) match the
    // values setCleared writes.
    if (floatTextRule)
    {
        readTreeFloat (src, sliceName ("B_A_", u, s, "slp1"), -1.0f, slice.sliceStart);
        readTreeFloat (src, sliceName ("B_A_", u, s, "slp2"), -1.0f, slice.sliceEnd);
        readTreeFloat (src, sliceName ("B_B_", u, s, "a"), 0.0f, slice.rangeStart);
        readTreeFloat (src, sliceName ("B_B_", u, s, "b"), 1.0f, slice.rangeEnd);
        slice.sliceUnit = validSliceUnit (readTreeIntText (src, sliceName ("B_A_", u, s, "slu"), -1));
        return;
    }

    // Numeric path: a field is written only when readTreeNumber reports success, otherwise it
    // keeps its previous value. sliceUnit is the exception and falls back to -1.
    double d = 0.0;
    if (readTreeNumber (src, sliceName ("B_B_", u, s, "b"), 1.0, d))  slice.rangeEnd = (float) d;
    if (readTreeNumber (src, sliceName ("B_B_", u, s, "a"), 0.0, d))  slice.rangeStart = (float) d;
    if (readTreeNumber (src, sliceName ("B_A_", u, s, "slp2"), -1.0, d)) slice.sliceEnd = (float) d;
    if (readTreeNumber (src, sliceName ("B_A_", u, s, "slp1"), -1.0, d)) slice.sliceStart = (float) d;
    if (readTreeNumber (src, sliceName ("B_A_", u, s, "slu"), -1.0, d)) slice.sliceUnit = validSliceUnit (d);
    else slice.sliceUnit = -1;
}

void StepSamplerData::loadAllSamplerData()
{
    // Cleared first and raised only after every slice is written, so the engine's refresh follows
    // a complete load.
    sliceDataChanged.store (false);
    const auto T = getStepModeTree();
    const int cur = owner.currentPattern();

    for (int u = 0; u < numUnits; ++u)
    {
        for (int p = 0; p < numPatterns; ++p)
        {
            // The current pattern's data lives at the tree's top level, others under "ptrn" +
            // index (pattern 3 reads "ptrn3"). A missing child clears that pattern's slices.
            const auto S = p == cur ? T : T.getChildWithName ("ptrn" + juce::String (p));
            auto& rec = units[(size_t) u][(size_t) p];
            for (int s = 0; s < numSteps; ++s)
            {
                if (S.isValid())
                    readSliceFromTree (S, u, s, rec.slices[(size_t) s], false);
                else
                    rec.slices[(size_t) s].setCleared();
            }
        }
    }
    sliceDataChanged.store (true);
}

void StepSamplerData::stepModePtrnCopyPaste (int from, int to)
{
    // Out-of-range patterns, or copying a pattern onto itself, do nothing.
    if (! inRange (from, numPatterns) || ! inRange (to, numPatterns) || from == to)
        return;
    for (int u = 0; u < numUnits; ++u)
        units[(size_t) u][(size_t) to].copyFrom (units[(size_t) u][(size_t) from]);
}

void StepSamplerData::stepModePtrnInit (int p)
{
    if (! inRange (p, numPatterns))
        return;
    for (int u = 0; u < numUnits; ++u)
    {
        auto& rec = units[(size_t) u][(size_t) p];
        for (auto& slice : rec.slices)
            slice.setReset();
        rec.resetPattern();
    }
}

// The direction is not used: the tree already holds the rotated steps.
void StepSamplerData::stepModeStepNudged (int u, int /*direction*/, int p)
{
    if (! inRange (u, numUnits) || ! inRange (p, numPatterns))
        return;
    auto& rec = units[(size_t) u][(size_t) p];
    const auto T = getStepModeTree();
    if (! T.isValid())
    {
        // With no tree, the slices are cleared and every step is switched on.
        for (auto& slice : rec.slices)
            slice.setCleared();
        rec.stepOn.fill (true);
        return;
    }
    for (int s = 0; s < numSteps; ++s)
    {
        readSliceFromTree (T, u, s, rec.slices[(size_t) s], false);
        // The key for step 3 ends in "S_a13". A value above 0 means on, and the default 1 leaves a
        // step on when nothing is read.
        rec.stepOn[(size_t) s] = readTreeIntText (T, "B_C_" + unitCode (u) + "S_a" + juce::String (10 + s), 1) > 0;
    }
}

void StepSamplerData::clearStepSliceLane (int u, const std::array<bool, numSteps>& locks, int p)
{
    if (! inRange (u, numUnits) || ! inRange (p, numPatterns))
        return;
    auto& rec = units[(size_t) u][(size_t) p];
    for (int s = 0; s < numSteps; ++s)
    {
        // Locked steps keep both their slice and their on flag.
        if (locks[(size_t) s])
            continue;
        rec.slices[(size_t) s].setCleared();
        rec.stepOn[(size_t) s] = true;
    }
}

void StepSamplerData::clearStepSliceLane (int u, const bool (&locks)[numSteps], int p)
{
    // Copies the C array so the std::array overload does the work.
    std::array<bool, numSteps> a;
    std::copy (std::begin (locks), std::end (locks), a.begin());
    clearStepSliceLane (u, a, p);
}

void StepSamplerData::requestSliceReload (int u, int s)
{
    // The unit and step are recorded even when out of range; only a valid pair sets a bit.
    reloadUnit = u;
    reloadStep = s;
    if (inRange (u, numUnits) && inRange (s, numSteps))
        pendingSliceReloads[(size_t) u] = (uint16_t) (pendingSliceReloads[(size_t) u] | (1u << s));
    // Restarts the 50 ms countdown, so a steady stream of requests delays the reload until it
    // pauses.
    startTimer (50);
}

void StepSamplerData::timerCallback()
{
    stopTimer();
    const auto T = getStepModeTree();
    // Reloads go to the pattern that is current when the timer fires, not when the request was
    // made.
    const int p = owner.currentPattern();
    for (int u = 0; u < numUnits; ++u)
    {
        // Takes and zeroes the unit's bits in one step. With no valid tree, the taken bits are
        // dropped and nothing is read.
        const auto steps = std::exchange (pendingSliceReloads[(size_t) u], (uint16_t) 0);
        for (int s = 0; s < numSteps && T.isValid(); ++s)
            if ((steps & (1u << s)) != 0)
                readSliceFromTree (T, u, s, units[(size_t) u][(size_t) p].slices[(size_t) s], true);
    }
    // Raised even when no bit was set.
    sliceDataChanged.store (true);
}

//==============================================================================
void StepModeFxData::handleParamVals (const juce::String& name, float v, int k, int p) noexcept
{
    // Character 6 of "B_C_M_g" is 'g', which is knob 0. Letters c..f are switches 0..3 and g..j
    // are knobs 0..3.
    const auto letter = charAt (name, 6);
    if (letter == 0 || ! inRange (k, numFxSlots) || ! inRange (p, numPatterns))
        return;
    auto& C = slots[(size_t) k][(size_t) p];
    switch (letter)
    {
        case 'b':
            // The type belongs to the slot, not the pattern, yet p must still be in range to store
            // it.
            fxTypes[(size_t) k] = toInt (v);
            fxTypeChanged[(size_t) k].store (true);
            break;
        case 'c': case 'd': case 'e': case 'f':
            C.switches[(size_t) (letter - 'c')] = isOn (v);
            break;
        case 'g': case 'h': case 'i': case 'j':
            C.knobs[(size_t) (letter - 'g')] = v;
            break;
        case 'k':
            C.mix = v;
            break;
        case 'l':
            // Step from the last two digits minus 10: a name ending "l13" sets step 3. The result
            // is clamped to 0..15.
            C.stepOn[(size_t) juce::jlimit (0, numSteps - 1, lastTwoNumber (name) - 10)] = isOn (v);
            break;
        default:
            break;
    }
}

void StepModeFxData::stepModePtrnCopyPaste (int from, int to) noexcept
{
    if (! inRange (from, numPatterns) || ! inRange (to, numPatterns))
        return;
    // Copies the lane and every slot's record for the pattern. fxTypes and the gates are not per
    // pattern and stay as they are.
    lanes[(size_t) to] = lanes[(size_t) from];
    for (auto& slot : slots)
        slot[(size_t) to] = slot[(size_t) from];
}

void StepModeFxData::stepModePtrnInit (int p) noexcept
{
    if (! inRange (p, numPatterns))
        return;
    // Row k holds slot k's reset knob values.
    static constexpr float resetKnobs[numFxSlots][4] = {
        { 1.0f, 0.0f, 0.0f, 0.0f },
        { 0.0f, 0.0f, 0.5f, 0.5f },
        { 0.3f, 0.3f, 0.5f, 0.5f },
        { 1.0f, 1.0f, 0.0f, 0.5f },
    };
    // Default lane: direction 1, last step 15, divide 1, all five units on.
    lanes[(size_t) p] = StepFxLaneData {};
    for (int k = 0; k < numFxSlots; ++k)
    {
        auto& C = slots[(size_t) k][(size_t) p];
        C.switches.fill (false);
        C.mix = 1.0f;
        // Step-effect steps reset to off, unlike unit steps, which reset to on.
        C.stepOn.fill (false);
        for (int j = 0; j < 4; ++j)
            C.knobs[(size_t) j] = resetKnobs[k][j];
    }
}

//==============================================================================
StepModeData::StepModeData() : samplerData (*this) {}
