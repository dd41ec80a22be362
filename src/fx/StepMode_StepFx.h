#pragma once

#include "fx/VxFxEngineBase.h"
#include "model/PollPace.h"
#include <array>
#include <atomic>
#include <memory>

/** One step-effect slot: owns the slot's current engine, fades it out when the slot's type
    changes and fades the new engine in after the switch.

    Threads: the audio thread never builds or destroys an engine. When it wants a switch it
    raises a request; buildRequestedEngine (any other thread) builds and prepares the engine of
    the stored type and publishes it; the audio thread takes it over with a pointer swap and
    leaves the old engine behind, which the next buildRequestedEngine destroys. Until the new
    engine is ready the slot stays silent. */
class MultiFxEngine : public juce::dsp::ProcessorBase
{
public:
    MultiFxEngine (int slotIndex, MasterData& data);
    ~MultiFxEngine() override;

    /** Off the audio thread: back to the plain base engine with a switch to the stored type pending. */
    void prepare (const juce::dsp::ProcessSpec&) override;
    /** Audio thread. Blocks longer than the prepared size run in pieces. */
    void process (const juce::dsp::ProcessContextReplacing<float>&) override;
    void reset() override { engine->reset(); }
    void setPpqPos (float, bool) {}

    /** Audio thread: the switch itself, with the engine built for the stored type. Returns
        false (and keeps the switch pending) while that engine is not ready yet. */
    bool changeFxType();

    /** Any thread but the audio thread: destroys a replaced engine and, when the audio thread
        asked for one, builds and prepares the engine of the stored type. True when it built. */
    bool buildRequestedEngine();

    VxFxEngineBase& getEngine() noexcept { return *engine; }
    /** A replaced engine waits here for buildRequestedEngine to destroy it. */
    bool holdsReplacedEngine() const noexcept { return retired.load() != nullptr; }
    /** Whether buildRequestedEngine has something to do: an engine to build or to destroy. */
    bool hasBuilderWork() const noexcept { return buildWanted.load() || holdsReplacedEngine(); }
    float getGain() const noexcept { return fxGain.getCurrentValue(); }
    /** Off the audio thread, before prepare: the host's scratch blocks for this slot's engines. */
    void setScratch (juce::dsp::AudioBlock<float> a, juce::dsp::AudioBlock<float> b, juce::dsp::AudioBlock<float> c)
    {
        const juce::ScopedLock sl (builderLock);
        scratchA = a, scratchB = b, scratchC = c;
    }

    /** The slot type table: a new engine for a type value 1..17, nullptr for any other. */
    static std::unique_ptr<VxFxEngineBase> createEngine (int type, int slotIndex, MasterData& data);
    static bool isEngineType (int type) noexcept;

    static constexpr double fadeSeconds = 0.01;
    static constexpr float switchBelow = 0.001f;

private:
    void processPiece (const juce::dsp::ProcessContextReplacing<float>& context, StepFxGate gate);
    void applyGain (juce::dsp::AudioBlock<float>& block);
    int storedType() const noexcept;
    std::atomic<bool>& typeChanged() noexcept;
    void freeHandOver();

    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    const int unit;
    std::unique_ptr<VxFxEngineBase> engine;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> fxGain { 0.0f };
    juce::dsp::AudioBlock<float> scratchA, scratchB, scratchC;
    MasterData& masterData;

    // Hand-over between the builder and the audio thread: only the builder stores a new
    // engine in `ready` and empties `retired`; only the audio thread empties `ready` and fills `retired`.
    std::atomic<VxFxEngineBase*> ready { nullptr };
    std::atomic<VxFxEngineBase*> retired { nullptr };
    std::atomic<bool> buildWanted { false };
    juce::CriticalSection builderLock;   // never taken on the audio thread
};

/** The four step-effect slots in series with the three scratch blocks they share. In this
    edition the step engine prepares and resets them but never runs them. */
class StepMode_StepFx : public juce::dsp::ProcessorBase,
                        private juce::Timer
{
public:
    static constexpr int numSlots = 4;
    static constexpr int buildPollMs = 5;

    explicit StepMode_StepFx (MasterData& data);
    ~StepMode_StepFx() override;

    void prepare (const juce::dsp::ProcessSpec&) override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override;
    void reset() override;
    void setPpqPos (float, bool) {}

    /** Transport start: every slot's engine restarts its modulation phase. */
    void resetPhasorPos();

    /** Off the audio thread: builds the engines the slots asked for (the poll timer calls it).
        True when any slot had work. */
    bool buildRequestedEngines();

    MultiFxEngine& getSlot (int k) noexcept { return *slots[(size_t) k]; }

private:
    void timerCallback() override;

    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    std::array<std::unique_ptr<MultiFxEngine>, numSlots> slots;
    juce::AudioBuffer<float> scratchA, scratchB, scratchC;
    MasterData& masterData;
    PollPace pollPace { buildPollMs };
    uint32_t transportBlocksSeen = 0;
};
