#pragma once

#include "dsp/DattoroDiffuser.h"
#include "dsp/DattoroTank.h"
#include "dsp/VxDryWetMixer.h"
#include "dsp/VxTptOnePole.h"
#include "fx/VxFxEngineBase.h"

/** Slot type 14: the plate reverb between a fixed band limit and an output gain. The gate
    silences its input when the step is off; the tail rings on until reset. */
class VxReverbEngine : public VxFxEngineBase
{
public:
    VxReverbEngine (int slotIndex, int fxId, MasterData& data);
    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void reset() override;
    void process (const Context& context) override;
    void setDryBlk (Block& blk) override { mixer.setDryBlock (blk); }
    void updateParams (Block&, int);

    /** Wet share of a 0..1 mix: m^2.1. */
    static float wetFor (float mix) noexcept;

    static constexpr float highPassHz = 100.0f, lowPassHz = 12000.0f;
    DattoroDiffuser diffuser;
    DattoroTank tank;

private:
    VxTptOnePole<float> highPass, lowPass;
    juce::dsp::Gain<float> gain;
    VxDryWetMixer<float> mixer;
};
