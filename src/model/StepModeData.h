#pragma once

#include "model/SamplerFxData.h"
#include "model/FxSettings.h"
#include <juce_events/juce_events.h>
#include <utility>

class StepModeData;

/** The slice a step plays. */
struct StepSlice
{
    int32_t sliceUnit = -1;      // sample slot 0..7; -1 no slice
    float sliceStart = 0.0f;     // fraction of the slot's sample
    float sliceEnd = 0.0f;
    float rangeStart = 0.0f;     // trimmed part of the slice, 0..1 of its length
    float rangeEnd = 0.0f;

    void setCleared() noexcept { *this = { -1, -1.0f, -1.0f, 0.0f, 1.0f }; }
    void setReset() noexcept { *this = { -1, 0.0f, 0.0f, 0.0f, 0.0f }; }
};

/** The eleven parameter lanes of a unit, lanes A to K. Roll (E) and tune (F) hold whole
    numbers. Generic code reaches a lane by index through forLane(). */
struct StepLanes
{
    enum Index { level = 0, chance, reverse, playFx, roll, tune, pan, cutoff, ampHold, sendDelay, sendReverb };

    MyStepParam<float> A;    // amp level
    MyStepParam<float> B;    // trigger chance
    MyStepParam<float> C;    // reverse probability; choices: per-step reverse switch
    MyStepParam<float> D;    // play effect; choices: shape number
    MyStepParam<int32_t> E;  // roll; choices: roll direction
    MyStepParam<int32_t> F;  // tune, semitones
    MyStepParam<float> G;    // pan
    MyStepParam<float> H;    // filter cutoff
    MyStepParam<float> I;    // amp hold
    MyStepParam<float> J;    // send delay
    MyStepParam<float> K;    // send reverb

    /** Calls fn with lane L (0..10); nothing for other indexes. */
    template <typename Fn>
    void forLane (int L, Fn&& fn)
    {
        switch (L)
        {
            case 0: fn (A); break;  case 1: fn (B); break;  case 2: fn (C); break;
            case 3: fn (D); break;  case 4: fn (E); break;  case 5: fn (F); break;
            case 6: fn (G); break;  case 7: fn (H); break;  case 8: fn (I); break;
            case 9: fn (J); break;  case 10: fn (K); break;
            default: break;
        }
    }

    template <typename Fn>
    void forLane (int L, Fn&& fn) const
    {
        const_cast<StepLanes&> (*this).forLane (L, [&fn] (auto& lane) { fn (std::as_const (lane)); });
    }

    template <typename Fn>
    void forEachLane (Fn&& fn)
    {
        for (int L = 0; L < vxmodel::numLanes; ++L)
            forLane (L, fn);
    }

    /** Construction values: lanes A to D and H at 1, I at 0.75, the others 0; choices 0. */
    void resetValues() noexcept;
};

/** One step unit in one pattern. */
struct StepUnitData
{
    StepUnitData() { lanes.resetValues(); }

    std::array<StepSlice, vxmodel::numSteps> slices {};
    std::array<bool, vxmodel::numSteps> stepOn = allTrue();
    bool mute = false;
    bool solo = false;
    bool mono = true;
    int32_t direction = 1;     // 1..6; the clock uses value - 1
    int32_t lastStep = 15;     // 0..15
    int32_t clockDivide = 1;   // 1..4; the clock uses value - 1
    float levelBase = 1.0f;
    float chanceBase = 1.0f;
    bool reverseOn = false;
    float reverseChance = 1.0f;
    float tuneBase = 0.0f;
    float fineTune = 0.0f;
    float panBase = 0.5f;
    int32_t filterType = 0;
    float cutoffBase = 1.0f;
    float resonance = 0.0f;
    float filterDrive = 0.0f;
    float attack = 0.0f;
    float hold = 1.0f;
    float decay = 0.5f;
    float sendDelayBase = 0.0f;
    float sendReverbBase = 0.0f;
    /** The float 17 units in the last place below the float nearest 0.7. */
    static constexpr float defaultUnitVolume = 0.69999897480010986328125f;
    float unitVolume = defaultUnitVolume;
    StepLanes lanes;
    SamplerFxData fx;

    /** Steps on, flags, base settings, unit volume and lane values to their construction
        values; slices as given. Leaves mono, the lanes' step controls and `fx` alone. */
    void resetPattern() noexcept;

    /** Copies everything that plays (slices, flags including mono, base settings, volume,
        lanes and every effect setting); the effect record's timer and meter stay its own. */
    void copyFrom (const StepUnitData& other) noexcept;

private:
    static std::array<bool, vxmodel::numSteps> allTrue()
    {
        std::array<bool, vxmodel::numSteps> a;
        a.fill (true);
        return a;
    }

    JUCE_DECLARE_NON_COPYABLE (StepUnitData)
};

/** The five units (A to E) of all 32 patterns, the step locks, the filter-curve hand-off and
    the one-step slice reload. */
class StepSamplerData : public juce::Timer
{
public:
    explicit StepSamplerData (StepModeData& owner);
    ~StepSamplerData() override;

    /** Current pattern's record of unit u (dispatcher and editor side). */
    StepUnitData& unit (int u, int p) noexcept { return units[(size_t) u][(size_t) p]; }

    /** Message thread: every unit's slices of every pattern from the tree; sets
        sliceDataChanged at the end. */
    void loadAllSamplerData();

    /** Message thread: copy unit records of pattern `from` onto pattern `to`. */
    void stepModePtrnCopyPaste (int from, int to);

    /** Message thread: reset every unit record of pattern p. */
    void stepModePtrnInit (int p);

    /** Message thread: re-read unit u's slices and step flags of pattern p from the live
        "stepmodetree" after a nudge rotated them there. */
    void stepModeStepNudged (int u, int direction, int p);

    /** Message thread: clear unit u's unlocked slices of pattern p. */
    void clearStepSliceLane (int u, const std::array<bool, vxmodel::numSteps>& locks, int p);
    void clearStepSliceLane (int u, const bool (&locks)[vxmodel::numSteps], int p);

    /** Message thread: reload this step's slice of the current pattern after 50 ms (restarted
        by every new request). Every step asked for before the timer fires is reloaded. */
    void requestSliceReload (int u, int s);

    void timerCallback() override;

    /** The live "stepmodetree" (invalid while the model is not attached). */
    juce::ValueTree getStepModeTree() const;

    /** Set after slice reloads and bank or pattern changes; the step engine clears it at the
        start of a block and refreshes its voices' sample data (sampRefreshReq). */
    std::atomic<bool> sliceDataChanged { false };
    std::array<std::array<StepUnitData, vxmodel::numPatterns>, vxmodel::numUnits> units;
    /** The last request's unit and step. */
    int32_t reloadUnit = 0;
    int32_t reloadStep = 0;
    /** Per unit, a bit per step still to reload: a burst of edits on several steps within
        50 ms must not leave all but the last playing their old slices. */
    std::array<uint16_t, vxmodel::numUnits> pendingSliceReloads {};
    std::array<bool, vxmodel::numSteps> stepLocks {};
    /** Per unit: the voice filter's coefficients (b0, b1, b2, a0, a1, a2) for the editor's
        filter display (filtDispCoefs), announced by filterCurveChanged (filtDispNew). */
    std::array<std::array<float, 6>, vxmodel::numUnits> filterCurveCoeffs = defaultCoeffs();
    std::array<std::atomic<bool>, vxmodel::numUnits> filterCurveChanged {};
    /** Handle to "mastertree", bound by MasterData::setValueTreeToCashedVt. */
    juce::ValueTree treeRef;
    StepModeData& owner;

private:
    void readSliceFromTree (const juce::ValueTree& src, int u, int s, StepSlice& slice, bool floatTextRule);
    static std::array<std::array<float, 6>, vxmodel::numUnits> defaultCoeffs();

    JUCE_DECLARE_NON_COPYABLE (StepSamplerData)
};

/** One step-effect slot in one pattern ("B_C_M_" to "B_C_P_" + letter). */
struct StepFxSlotData
{
    std::array<float, 4> knobs {};                   // g, h, i, j
    std::array<bool, 4> switches {};                 // c, d, e, f
    float mix = 1.0f;                                // k
    std::array<bool, vxmodel::numSteps> stepOn {};   // l + (10 + s)
};

/** The step-effect lane in one pattern. */
struct StepFxLaneData
{
    int32_t direction = 1;     // "B_I_b"
    int32_t lastStep = 15;     // "B_I_a"
    int32_t clockDivide = 1;   // "B_I_c"
    std::array<bool, vxmodel::numUnits> unitOn { true, true, true, true, true }; // "B_H_" + unit + "v"
};

/** State of a slot's current step-effect step, written by the step clock. */
struct StepFxGate
{
    int32_t startSample = -1;
    bool on = false;
};

/** The four step-effect slots of all 32 patterns, the step-effect lane and the slot types. */
struct StepModeFxData
{
    StepModeFxData() = default;

    /** Any thread; allocation-free. Letter at position 6 picks the field of slot k in
        pattern p; out-of-range k or p stores nothing. */
    void handleParamVals (const juce::String& name, float v, int k, int p) noexcept;
    void stepModePtrnCopyPaste (int from, int to) noexcept;
    void stepModePtrnInit (int p) noexcept;

    std::array<std::array<StepFxSlotData, vxmodel::numPatterns>, vxmodel::numFxSlots> slots {};
    std::array<StepFxLaneData, vxmodel::numPatterns> lanes {};
    std::array<StepFxGate, vxmodel::numFxSlots> slotGates {};
    std::array<int32_t, vxmodel::numFxSlots> fxTypes { 6, 7, 4, 8 };
    std::array<std::atomic<bool>, vxmodel::numFxSlots> fxTypeChanged {};
    /** Step of the step-effect lane, -1 none: written by the step clock, polled by the editor
        (relaxed: a single value, no ordering with anything else). */
    std::atomic<int32_t> laneStep { -1 };
};

/** All step-mode data: clock, pattern and chainer settings, units, step effects, send and
    master settings and the unit compressor meters. */
class StepModeData
{
public:
    StepModeData();

    /** The pattern the dispatcher and the editor address: pattern + 8 x bank, 0..31. */
    int currentPattern() const noexcept
    {
        return juce::jlimit (0, vxmodel::numPatterns - 1, pattern.load() + vxmodel::patternsPerBank * bank.load());
    }

    /** The pattern the audio side addresses: playingPattern clamped to 0..31. */
    int playingPatternClamped() const noexcept { return juce::jlimit (0, vxmodel::numPatterns - 1, (int) playingPattern.load()); }

    /** Written by the chainer on the audio thread only: true when the chainer is off or plays
        the pattern that was already playing (chainPtrnIsCur). The editor's polls read it. */
    std::atomic<bool> samePatternPlaying { false };
    /** Set by the chainer on a new chain entry; the chainer display polls and clears it. */
    std::atomic<bool> chainerStepChanged { false };
    /** Step each unit plays, -1 none: written by the step clock, polled by the editor. */
    std::array<std::atomic<int32_t>, vxmodel::numUnits> unitPlayStep { { { -1 }, { -1 }, { -1 }, { -1 }, { -1 } } };
    StepSamplerData samplerData;
    StepModeFxData stepFxData;
    SendFxSettings sendFx;
    MasterFX masterFx;
    const std::array<juce::String, vxmodel::numUnits> unitFxOrderKeys {
        "B_C_A_R_Z_a", "B_C_B_R_Z_a", "B_C_C_R_Z_a", "B_C_D_R_Z_a", "B_C_E_R_Z_a"
    };
    bool clockOn = true;           // "B_Z_a"
    int32_t clockSpeed = 4;        // "B_Z_c": 0 = 1/1 .. 6 = 1/64
    int32_t clockType = 0;         // "B_Z_d": 0 normal, 1 triplet, 2 dotted
    float shuffle = 0.0f;          // "B_Z_f": -1..1
    int32_t previousPattern = 0;
    // Written by the dispatcher on whichever thread the host sets parameters, read by the
    // step clock on the audio thread.
    std::atomic<int32_t> bank { 0 };     // "W_k": 0..3
    std::atomic<int32_t> pattern { 0 };  // "W_l": 0..7
    bool chainerOn = false;        // "W_p"
    int32_t chainerIncrement = 0;  // "W_q"
    int32_t chainerSteps = 3;      // "W_r": chain entries - 1
    /** Chain entry the chainer is on (chainEntryIdx), -1 none: written by the audio thread,
        polled by the chainer display. */
    std::atomic<int32_t> chainerStep { -1 };
    std::array<int32_t, vxmodel::numChainEntries> chainPatterns {}; // pattern index, -1 none
    std::array<int32_t, vxmodel::numChainEntries> chainRepeats {};
    /** The five unit compressors' meters. */
    std::array<CompMeter, vxmodel::numUnits> unitCompMeters;
    /** The pattern the step clock plays (curStepPtrn); -1 until it runs. Readers clamp. */
    std::atomic<int32_t> playingPattern { -1 };

    JUCE_DECLARE_NON_COPYABLE (StepModeData)
};
