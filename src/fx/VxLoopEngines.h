#pragma once

#include "dsp/VxDryWetMixer.h"
#include "dsp/VxStereoPhasor.h"
#include "dsp/VxTptOnePole.h"
#include "fx/VxFxEngineBase.h"

/** The repeat and reverse engines: when a step switches the slot on, a piece of the input is
    captured and then looped (forwards or backwards) until the slot's step goes off; each new
    step captures a fresh piece on the second voice and cross-fades to it once complete. The
    step flag drives the engine directly (no step gate). Buffers are sized in prepare for the
    longest loop any tempo allows. */
class VxLoopEngineBase : public VxFxEngineBase
{
public:
    struct LoopUnit
    {
        VxSmoothPhasor phasor;
        juce::AudioBuffer<float> phase, record;
        bool active = false, playing = false;
        float baseFreq = 1.0f;
        int length = minLoopSamples, toRecord = 0, writePos = 0, playOffset = 0;
        Ramp fade { 0.0f };
        VxTptOnePole<float> lowPass, highPass;
    };

    VxLoopEngineBase (int slotIndex, int fxId, MasterData& data, bool playsBackwards);
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void process (const Context& context) override;
    void setDryBlk (Block& blk) override { onOffMixer.setDryBlock (blk); }
    void updateParams (Block&, bool newBlock, bool stepOn, int changePos, int unitIndex, int n);
    /** Loop time in seconds of a new capture. */
    void calcRecLeng (float& seconds, Block&, int) const noexcept;
    void bpmChanged() noexcept;

    float loopSeconds() const noexcept;
    /** Speed factor of a 0..1 setting: 0.25 at 0, 1 at 0.5, 4 at 1. */
    static float speedFor (float x) noexcept;
    const LoopUnit& getUnit (int i) const noexcept { return units[(size_t) i]; }
    int getCurrentUnit() const noexcept { return current; }
    float getMaxLoopTime() const noexcept { return maxLoopTime; }

    static constexpr int minLoopSamples = 1024, fadeInSamples = 128, recordExtra = 512;
    static constexpr float minLoop = 0.005f, maxFreeLoop = 1.0f, minMaxLoop = 2.0f, maxMaxLoop = 5.0f;

private:
    void startUnit (LoopUnit& u);
    void startPlayback (int index, int offset, int n);
    void clearRecord (LoopUnit& u) noexcept;

    const bool reversed;
    juce::dsp::Gain<float> gain;
    Ramp lowAmount { 0.0f }, highAmount { 0.0f };
    VxDryWetMixer<float> onOffMixer;
    juce::dsp::DryWetMixer<float> mixMixer;
    bool switchPending = false;
    int current = 0;
    float maxLoopTime = maxMaxLoop;
    std::array<float, fadeInSamples> fadeIn {};
    juce::dsp::LookupTableTransform<float> loopTimeCurve, loopWindow;
    std::array<LoopUnit, 2> units;
};

/** Slot type 17: loops the captured piece forwards. */
class VxRepeatEngine : public VxLoopEngineBase
{
public:
    using RptUnit = LoopUnit;
    VxRepeatEngine (int slotIndex, int engineId, MasterData& data) : VxLoopEngineBase (slotIndex, engineId, data, false) {}
};

/** Slot type 16: loops the captured piece backwards. */
class VxReverseEngine : public VxLoopEngineBase
{
public:
    using RevUnit = LoopUnit;
    VxReverseEngine (int slotIndex, int engineId, MasterData& data) : VxLoopEngineBase (slotIndex, engineId, data, true) {}
};
