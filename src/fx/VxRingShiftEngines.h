#pragma once

#include "dsp/VxDryWetMixer.h"
#include "dsp/VxFreqShifter.h"
#include "dsp/VxRingMod.h"
#include "fx/VxFxEngineBase.h"

/** The ring modulator and frequency shifter engines: one block and an own dry/wet mixer
    inside the step gate; they differ in the block, the third knob, the rule and the mix clamp. */
template <typename Shifter>
class VxShiftEngineBase : public VxFxEngineBase
{
public:
    using VxFxEngineBase::VxFxEngineBase;

    void prepare (const juce::dsp::ProcessSpec& newSpec) override
    {
        spec = newSpec;
        prepareSliders();
        block.prepare (spec);
        mixer.prepare (spec);
        reset();
    }
    void reset() override
    {
        settleGate();
        mixer.reset();
        block.reset();
    }
    void setDryBlk (Block& blk) override { mixer.setDryBlock (blk); }
    void process (const Context& context) override
    {
        processGated (context, [&] (Block& out)
        {
            updateParams (modSigBlk, sampleCount (context));
            mixer.pushDrySamples (out);
            block.process (context);
            mixer.mixWetSamples (out);
        });
    }
    virtual void updateParams (Block&, int) = 0;

    Shifter block;

protected:
    VxDryWetMixer<float> mixer;
};

/** Slot type 12: ring modulator, carrier about 1 Hz to 10 kHz. */
class VxRingModEngine : public VxShiftEngineBase<VxRingMod3>
{
public:
    using VxShiftEngineBase::VxShiftEngineBase;
    void updateParams (Block&, int) override;
};

/** Slot type 13: single-sideband shifter, up to about +-1100 Hz with a left/right spread. */
class VxFreqShifterEngine : public VxShiftEngineBase<VxFreqShifter2>
{
public:
    VxFreqShifterEngine (int slotIndex, int fxId, MasterData& data);
    void updateParams (Block&, int) override;
};
