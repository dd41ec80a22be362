#include "fx/StepMode_StepFx.h"

namespace
{
constexpr int bypassFxId = 1;
}

MultiFxEngine::MultiFxEngine (int slotIndex, MasterData& data)
    : unit (slotIndex), engine (std::make_unique<VxFxEngineBase> (slotIndex, bypassFxId, data)), masterData (data)
{
}

void MultiFxEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    engine->prepare (spec);
    engine->prepareSliders();
    fxGain.reset (spec.sampleRate, 0.01);
    fxGain.setCurrentAndTargetValue (1.0f);
}

StepMode_StepFx::StepMode_StepFx (MasterData& data) : masterData (data)
{
    for (int k = 0; k < numSlots; ++k)
        slots[(size_t) k] = std::make_unique<MultiFxEngine> (k, data);
}

void StepMode_StepFx::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    for (auto* scratch : { &scratchA, &scratchB, &scratchC })
    {
        scratch->setSize (2, (int) spec.maximumBlockSize);
        scratch->clear();
    }
    for (auto& slot : slots)
    {
        slot->setScratch (juce::dsp::AudioBlock<float> (scratchA), juce::dsp::AudioBlock<float> (scratchB),
                          juce::dsp::AudioBlock<float> (scratchC));
        slot->prepare (spec);
    }
}

void StepMode_StepFx::reset()
{
    for (auto& slot : slots)
        slot->reset();
}

void StepMode_StepFx::resetPhasorPos()
{
    for (auto& slot : slots)
        slot->getEngine().resetPhasorPos();
}
