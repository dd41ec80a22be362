/*
 * Sets the per-block parameters of the ring modulator and the frequency shifter. Both clamp the
 * two frequency knobs to just inside 0..1 before passing them to the block.
 */
#include "fx/VxRingShiftEngines.h"

void VxRingModEngine::updateParams (Block&, int)
{
    const auto& r = readRecord();
    block.setFreqFactor (vxfx::clip (r.knobs[0], 0.00001f, 0.999999f), vxfx::clip (r.knobs[1], 0.00001f, 0.999999f));
    block.setGain (vxfx::clip (r.knobs[2], 0.00001f, 0.999999f));
    // This mix may reach exactly 0 or 1, unlike the shifter's, which stays strictly inside.
    mixer.setWetMixProportion (vxfx::clip (r.mix, 0.0f, 1.0f));
}

VxFreqShifterEngine::VxFreqShifterEngine (int slotIndex, int kind, MasterData& data)
    : VxShiftEngineBase (slotIndex, kind, data)
{
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
}

void VxFreqShifterEngine::updateParams (Block&, int)
{
    const auto& r = readRecord();
    block.setFreqFactor (vxfx::clip (r.knobs[0], 0.00001f, 0.999999f), vxfx::clip (r.knobs[1], 0.00001f, 0.999999f));
    block.setStereoOffset (vxfx::clip (r.knobs[2], 0.00001f, 0.999999f));
    mixer.setWetMixProportion (vxfx::clip (r.mix, 0.0000001f, 0.9999999f));
}
