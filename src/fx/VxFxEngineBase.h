#pragma once

#include <juce_dsp/juce_dsp.h>

#include "dsp/VxCurves.h"

class MasterData;

/** The interface of a switchable step-effect engine. The base itself is the plain
    pass-through that every slot holds until an effect type is chosen. */
class VxFxEngineBase : public juce::dsp::ProcessorBase
{
public:
    /** Length of the dry and wet gain ramps. */
    static constexpr double mixRampSeconds = 0.0005;

    VxFxEngineBase (int slotIndex, int fxType, MasterData& data) : unit (slotIndex), fxId (fxType), masterData (data) {}
    ~VxFxEngineBase() override = default;

    void prepare (const juce::dsp::ProcessSpec& newSpec) override { spec = newSpec; }
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override
    {
        dryGain.setCurrentAndTargetValue (dryGain.getTargetValue());
        wetGain.setCurrentAndTargetValue (wetGain.getTargetValue());
    }
    virtual void bufFxReset() {}
    virtual void prepareSliders()
    {
        const auto steps = vx::curves::rampSteps (mixRampSeconds, spec.sampleRate);
        dryGain.reset (steps);
        wetGain.reset (steps);
    }
    virtual void updateDispSig() {}
    virtual void syncToHost (float, bool) {}
    virtual void setModSigBlk (juce::dsp::AudioBlock<float>& blk) { modSigBlk = blk; }
    virtual void setDryBlk (juce::dsp::AudioBlock<float>&) {}
    virtual int getNumLatency() { return 0; }
    /** Called at every transport start; engines with a modulation phase restart it. */
    virtual void resetPhasorPos() {}

    const int unit, fxId;

protected:
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> dryGain, wetGain;
    juce::dsp::AudioBlock<float> modSigBlk;
    MasterData& masterData;
};
