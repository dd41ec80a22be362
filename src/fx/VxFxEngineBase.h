#pragma once

#include "dsp/VxCurves.h"
#include "dsp/VxTptOnePole.h"
#include "model/StepModeData.h"
#include <juce_dsp/juce_dsp.h>

class MasterData;
class SharedTable;
class Scurve;

/** Kind tag of an engine, stored at construction; nothing depends on it. */
enum FxId
{
    fxNone = 0,
    fxBypass = 1,
    fxSmpDl = 2,
    fxChorus = 8,
    fxFlanger = 11,
    fxDualComb = 14,
    fxTrePan = 15,
    fxSvf = 17,
    fxVowel = 19,
    fxLofi = 21,
    fxWavefolder = 24,
    fxPulseMod = 25,
    fxFreqShifter = 27,
    fxReverb = 32,
    fxTapeStop = 39,
    fxReverse = 40,
    fxRepeat = 41,
    fxRingMod = 43
};

/** The interface of a switchable step-effect engine and the step gate every engine runs
    around its effect. The base itself does nothing: a slot holding it passes its input.

    Threads: an engine is built, prepared and destroyed off the audio thread (the slot host
    hands a prepared engine over by pointer); process and reset allocate nothing. */
class VxFxEngineBase : public juce::dsp::ProcessorBase
{
public:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    using Block = juce::dsp::AudioBlock<float>;
    using Context = juce::dsp::ProcessContextReplacing<float>;

    VxFxEngineBase (int slotIndex, int fxId, MasterData& data);
    ~VxFxEngineBase() override;

    void prepare (const juce::dsp::ProcessSpec& newSpec) override { spec = newSpec; }
    void process (const Context&) override {}
    void reset() override { settleGate(); }
    virtual void bufFxReset() {}
    virtual void prepareSliders();
    virtual void updateDispSig() {}
    virtual void syncToHost (float, bool) {}
    virtual void setModSigBlk (Block& blk) { modSigBlk = blk; }
    virtual void setDryBlk (Block&) {}
    virtual int getNumLatency() { return 0; }
    /** Transport start: engines with a modulation phase restart it. */
    virtual void resetPhasorPos() {}

    /** The slot host's first two scratch blocks: per-sample work data and the gate's dry copy. */
    void setScratchBlocks (const Block& work, const Block& dryCopy) noexcept { workBlk = work, dryCopyBlk = dryCopy; }
    /** The slot's step change for the next process call (the host moves it for split blocks). */
    void setBlockGate (StepFxGate g) noexcept { blockGate = g; }

    /** Reads through a ring buffer with first-order all-pass interpolation. */
    static void getTapOut (float& out, float fraction, float& state, const float* writePos, const float* begin,
                           int delay, int size) noexcept;
    /** Allocates a zeroed ring buffer of channels x (size + 1) samples in `store`. */
    static void createDelayLine (Block& block, juce::HeapBlock<char>& store, float* (&begins)[2], float* (&lasts)[2],
                                 float* (&beforeLasts)[2], int size, int numChannels);

    const int unit;
    const int fxId;
    /** The slot type value the engine was built for (0 for the plain base engine). */
    int slotType = 0;

protected:
    /** The slot's record in the playing pattern, copied; a NaN value keeps the previous one. */
    const StepFxSlotData& readRecord() noexcept;
    /** Step gate, steps 1 to 5: dry copy (unless the engine made its own), then input x
        wetGain and dry copy x dryGain. The change point is limited to n - 1 - lastOffsetMargin
        (at least 0). */
    void gateIn (const Block& block, int lastOffsetMargin = 1, bool copyDry = true) noexcept;
    /** The step gate around an effect: steps 1 to 5, then `effect (block)` (which reads its
        settings and processes the block in place), then step 7. */
    template <typename Effect>
    void processGated (const Context& context, Effect&& effect, int lastOffsetMargin = 1)
    {
        auto& block = context.getOutputBlock();
        gateIn (block, lastOffsetMargin);
        effect (block);
        gateOut (block);
    }
    /** Step gate, step 1: the input into the dry copy. */
    void copyToDry (const Block& block) noexcept;
    /** The dry copy run through a delay line, for engines whose effect path is late. */
    void delayDry (VxFracDelayLine& line, float delay, int n) noexcept;
    /** Step gate, step 7: the gated dry copy is added back. */
    void gateOut (const Block& block) noexcept;
    void settleGate() noexcept;
    int sampleCount (const Context& c) const noexcept { return (int) c.getOutputBlock().getNumSamples(); }
    /** Step-change position of this block for the engines' own state machines: -1 none,
        else at most n - 2 (0 in a one-sample block, so no change is lost). */
    int changePosition (int n) const noexcept;
    float rate() const noexcept { return (float) spec.sampleRate; }

    juce::SharedResourcePointer<SharedTable> sharedTable;
    juce::SharedResourcePointer<Scurve> scurve;
    bool firstUpdate = true;
    juce::dsp::ProcessSpec spec { 0.0, 0, 0 };
    float bpm = 120.0f;
    MasterData& masterData;
    Block workBlk, dryCopyBlk, modSigBlk;
    Ramp dryGain { 0.0f }, wetGain { 0.0f };
    StepFxGate blockGate;
    StepFxSlotData rec;

    static constexpr double shortRampSec = 0.001;
    static constexpr double longRampSec = 0.01;
    static constexpr double gateRampSec = 0.0005;

private:
    static void setGainTarget (Ramp& r, float target) noexcept;
};

/** Slot type 1: no effect at all. */
class VxBypassEngine : public VxFxEngineBase
{
public:
    using VxFxEngineBase::VxFxEngineBase;
    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const Context&) override {}
    void reset() override {}
    void updateParams (int) {}
};

namespace vxfx
{
/** lo + (hi - lo) (20^x - 1) / 19, the engines' exponential time curve. */
inline float expTime (float x, float lo, float hi) noexcept
{
    return lo + (hi - lo) * vx::curves::pow20Curve (x);
}
/** Synced time lengths: seconds = m x 1 / bpm, 1/64 triplet to 1/1 (the knob's note captions). */
inline constexpr std::array<float, 20> syncTimeMultipliers { 2.5000012f, 3.75f, 5.625f, 5.0000024f, 7.5f, 11.25f,
                                                            10.000005f, 15.0f, 22.5f, 20.00001f, 30.0f, 45.0f,
                                                            40.00002f, 60.0f, 90.0f, 80.00004f, 120.0f, 180.0f,
                                                            160.00008f, 240.0f };
/** Index into syncTimeMultipliers of a 0..1 time knob: trunc(19.5 x), clamped. */
inline int syncTimeIndex (float x) noexcept
{
    return juce::jlimit (0, (int) syncTimeMultipliers.size() - 1, (int) (19.5f * (x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f)));
}
inline float syncedSeconds (float knob, float bpmRecip) noexcept { return syncTimeMultipliers[(size_t) syncTimeIndex (knob)] * bpmRecip; }

/** Clamp that maps NaN to the lower bound. */
inline float clip (float v, float lo, float hi) noexcept { return v > lo ? (v < hi ? v : hi) : lo; }
/** Gain in dB from a 0..1 setting: (range x - range / 2) dB. */
inline float dbGain (float x, float rangeDb) noexcept { return std::pow (10.0f, (rangeDb * x - 0.5f * rangeDb) / 20.0f); }
}
