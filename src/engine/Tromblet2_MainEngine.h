#pragma once

#include "dsp/Scurve.h"
#include "dsp/VxSimdPhasor.h"
#include "dsp/VxSwinger.h"
#include "engine/GridMode_Engine.h"
#include "engine/StepMode_Engine.h"
#include "engine/shared/VxSharedData.h"
#include <juce_audio_processors/juce_audio_processors.h>

/** Holds the process spec; 1000 Hz, 10 frames, 2 channels until the first prepare. */
class VxMainEngBase
{
public:
    virtual ~VxMainEngBase() = default;
    virtual void prepare (juce::dsp::ProcessSpec) {}

    juce::dsp::ProcessSpec spec { 1000.0, 10, 2 };
};

/** The clock ramp's swing: a warper over sixteen steps and the range of its swing point. */
struct SwingHandler
{
    juce::SharedResourcePointer<SharedTable> sharedTbl;
    vx::vxdsp::VxSwinger<float> swinger;
    juce::Range<float> swingRange { 0.51f, 1.49f };
};

/** Top of the audio engine: turns the host transport into the swung clock ramp, runs the step
    engine and applies the master gain. The grid engine is built, prepared and reset but not
    run. prepare and processBlock run on the audio side; processBlock allocates nothing. */
class Tromblet2_MainEngine : public VxMainEngBase
{
public:
    Tromblet2_MainEngine (MasterData&, SlotBlocks& slotBlocks);
    ~Tromblet2_MainEngine() override;

    void prepare (const juce::dsp::ProcessSpec&);
    void reset();
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
                       const juce::Optional<juce::AudioPlayHead::PositionInfo>& position);
    void updateParams() noexcept;
    /** Audio side, for offline renders: before the first block the engine ever processes,
        the master gain jumps to Master Volume instead of ramping up from its start value
        (that ramp only hides start-up in real time). Later changes still ramp. */
    void skipStartRamp() noexcept;
    /** Message thread, once: binds the engines to the state tree "mastertree". */
    void setValueTreeToCashedVt (juce::ValueTree tree);
    /** Audio thread: slot `slot` is about to be replaced; its voices stop at once. */
    void prepareLoadNewSample (int slot);
    void presetChanged() {}
    void processClock (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int numSamples);

    /** The clock factor of the speed and type settings: ramps per quarter note x 4. */
    static float pulseFactorFor (int clockSpeed, int clockType) noexcept;

    StepMode_Engine& getStepEngine() noexcept { return stepEngine; }
    GridMode_Engine& getGridEngine() noexcept { return gridEngine; }
    const juce::dsp::AudioBlock<float>& getClockBlock() const noexcept { return clockBlk; }
    float getMasterGain() const noexcept { return masterGain.getGainLinear(); }

    /** Set for hosts that start their transport just before a beat (Steinberg, Logic). */
    bool waitForBeat = false;
    bool waitBarStart = false;

    static constexpr float ticksPerRamp = 3839.78f;
    static constexpr double masterRampSeconds = 0.03;
    static constexpr std::array<double, 7> speedFactors { 0.0625, 0.125, 0.25, 0.5, 1.0, 2.0, 4.0 };

private:
    // Host-clock state.
    float curBpm = 10.0f;
    double prevPpq = -1.0;
    float prevRampEnd = 0.0f;
    bool wasStopped = true;
    bool awaitStart = true;
    bool startGatePassed = false;
    bool clkResetReq = false;
    bool enginePlaying = false;
    bool loopEndFlag = false;
    double timeValue = 0.0;
    bool processedAny = false;
    int factorSpeed = -1, factorType = -1;

    juce::SharedResourcePointer<Scurve> scurve;
    MasterData& md;
    juce::HeapBlock<char> dwData, sendData, clockData;
    juce::dsp::AudioBlock<float> dwBlk;
    juce::dsp::AudioBlock<float> sendFxBlk;
    GridMode_Engine gridEngine;
    StepMode_Engine stepEngine;
    /** The grid mode's master chain: prepared and reset, not run in this edition. */
    MasterFxChain masterChain;
    juce::dsp::Gain<float> masterGain;
    juce::ValueTree cachedTree;
    juce::CachedValue<float> cachedVal;
    SwingHandler swingHandler;
    VxSimdPhasor clkPhasor;
    juce::dsp::AudioBlock<float> clockBlk;
};
