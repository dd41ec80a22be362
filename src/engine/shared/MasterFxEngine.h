#pragma once

#include "dsp/VxClip.h"
#include "dsp/VxCompressor.h"
#include "dsp/VxEq.h"
#include "model/FxSettings.h"

class MasterData;

/** The master effect chain: three-band EQ, compressor and clipper, in that order, each only
    while switched on. Settings come from a MasterFX record of the data model (the step-mode
    one or the data model's own) at the top of every block.

    Owner per block (audio thread): processBlock (output buffer), after the sends have been
    added. The compressor's and clipper's dry samples live in storage the chain allocates in
    prepare, so nothing else has to stay free while it runs. */
class MasterFxChain
{
public:
    /** The block argument is not used: the chain keeps its dry samples in its own storage. */
    MasterFxChain (MasterData& data, juce::dsp::AudioBlock<float>& dryBlock, bool stepMode);
    ~MasterFxChain() = default;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    /** The settings pull of processBlock on its own. */
    void updateParams();
    /** Pulls the settings and runs the switched-on stages in place on every channel. */
    void processBlock (juce::AudioBuffer<float>& buffer);

    bool isEqOn() const noexcept { return eqOn; }
    bool isCompOn() const noexcept { return compOn; }
    bool isClipOn() const noexcept { return clipOn; }
    EQ3& getEq() noexcept { return eq; }
    MasterCompFx& getComp() noexcept { return comp; }
    ClipperFx& getClipper() noexcept { return clipper; }
    const juce::dsp::AudioBlock<float>& getDryStorage() const noexcept { return dryStorage; }

private:
    const MasterFX& record() const noexcept;

    bool stepMode;
    bool eqOn = false, compOn = false, clipOn = false;
    EQ3 eq;
    MasterCompFx comp;
    ClipperFx clipper;
    MasterData& data;
    juce::HeapBlock<char> dryMemory;
    juce::dsp::AudioBlock<float> dryStorage;
};
