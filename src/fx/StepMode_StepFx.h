#pragma once

#include "fx/VxFxEngineBase.h"
#include <array>
#include <memory>

/** One step-effect slot: owns the slot's current engine. */
class MultiFxEngine : public juce::dsp::ProcessorBase
{
public:
    MultiFxEngine (int slotIndex, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec&) override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override { engine->reset(); }

    VxFxEngineBase& getEngine() noexcept { return *engine; }
    void setScratch (juce::dsp::AudioBlock<float> a, juce::dsp::AudioBlock<float> b, juce::dsp::AudioBlock<float> c)
    {
        scratchA = a, scratchB = b, scratchC = c;
    }

private:
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    const int unit;
    std::unique_ptr<VxFxEngineBase> engine;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> fxGain;
    juce::dsp::AudioBlock<float> scratchA, scratchB, scratchC;
    MasterData& masterData;
};

/** The four step-effect slots with their shared scratch blocks. In this edition each slot holds
    the pass-through base engine; the step engine prepares and resets them but never runs them. */
class StepMode_StepFx : public juce::dsp::ProcessorBase
{
public:
    static constexpr int numSlots = 4;

    explicit StepMode_StepFx (MasterData& data);

    void prepare (const juce::dsp::ProcessSpec&) override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override;

    /** Transport start: every slot's engine restarts its modulation phase. */
    void resetPhasorPos();

    MultiFxEngine& getSlot (int k) noexcept { return *slots[(size_t) k]; }

private:
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    std::array<std::unique_ptr<MultiFxEngine>, numSlots> slots;
    juce::AudioBuffer<float> scratchA, scratchB, scratchC;
    MasterData& masterData;
};
