/*
 * Runs the master EQ, compressor and clipper in place on the output buffer. Each block first
 * copies the on flags and parameters from the selected MasterFX record, then runs only the stages
 * that are on, in the fixed order EQ, compressor, clipper. prepare must come before processing,
 * because it allocates the dry-sample storage used by the compressor and clipper.
 */
#include "engine/shared/MasterFxEngine.h"

#include "model/MasterData.h"

// The dry-block argument is ignored. The compressor is handed the data model's compressor meter.
MasterFxChain::MasterFxChain (MasterData& d, juce::dsp::AudioBlock<float>&, bool isStepMode)
    : stepMode (isStepMode), comp (d.masterFx.compMeter), data (d)
{
}

const MasterFX& MasterFxChain::record() const noexcept
{
    // Step mode reads the step-mode record, and every other mode reads the data model's own.
    return stepMode ? data.stepModeData.masterFx : data.masterFx;
}

void MasterFxChain::prepare (const juce::dsp::ProcessSpec& spec)
{
    eq.prepare (spec);
    comp.prepare (spec);
    clipper.prepare (spec);

    // Storage of its own: the stages run one after the other, so they share it.
    const auto channels = juce::jmax<size_t> (2, spec.numChannels);
    // The storage has at least two channels and one sample, with 16-byte alignment. The compressor
    // and clipper can share it because they run one after the other.
    dryStorage = juce::dsp::AudioBlock<float> (dryMemory, channels, juce::jmax<size_t> (1, spec.maximumBlockSize), 16);
    dryStorage.clear();
    comp.setDryBlock (dryStorage);
    clipper.setDryBlock (dryStorage);
}

void MasterFxChain::reset()
{
    eq.reset();
    comp.reset();
    clipper.reset();
}

void MasterFxChain::updateParams()
{
    const auto& r = record();
    // The flags are cached here so that processBlock runs exactly the stages whose parameters were
    // just pulled.
    eqOn = r.eqOn;
    if (eqOn)
        eq.updateParams (r.eqLowGain, r.eqLowFreq, r.eqMidGain, r.eqMidFreq, r.eqHighGain, r.eqHighFreq);
    compOn = r.compOn;
    if (compOn)
        comp.updateParams (r.compThreshold, r.compRatio, r.compAttack, r.compRelease, r.compOutGain, r.compMix, r.compAutoMakeup);
    clipOn = r.clipOn;
    if (clipOn)
        clipper.updateParams (r.clipType, r.clipDrive, r.clipLowpass, r.clipMix);
}

void MasterFxChain::processBlock (juce::AudioBuffer<float>& buffer)
{
    updateParams();
    // Returns before wrapping the buffer when every stage is off or the buffer is empty.
    if (! (eqOn || compOn || clipOn) || buffer.getNumSamples() == 0)
        return;

    juce::dsp::AudioBlock<float> block (buffer);
    juce::dsp::ProcessContextReplacing<float> context (block);
    if (eqOn)
        eq.process (context);
    if (compOn)
        comp.process (context);
    if (clipOn)
        clipper.process (context);
}
