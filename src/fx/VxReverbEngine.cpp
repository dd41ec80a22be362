/*
 * Runs the plate reverb inside the step gate. The dry signal is captured first, and the first two
 * channels are band-limited by a fixed high-pass and low-pass. The diffuser, tank and output gain
 * then process the block before the wet share is mixed back.
 */
#include "fx/VxReverbEngine.h"

VxReverbEngine::VxReverbEngine (int slotIndex, int kind, MasterData& data) : VxFxEngineBase (slotIndex, kind, data)
{
    highPass.setType (VxTptOnePole<float>::Type::highpass);
    lowPass.setType (VxTptOnePole<float>::Type::lowpass);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
}

float VxReverbEngine::wetFor (float mix) noexcept
{
    const auto m = vxfx::clip (mix, 0.000001f, 0.9999999f);
    // The power curve favours dry at mid settings: mix 0.5 gives a wet share of about 0.233. Both
    // clamps keep the share strictly between 0 and 1.
    return vxfx::clip (std::pow (m, 2.1f), 0.0000001f, 0.9999999f);
}

void VxReverbEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
    highPass.prepare (spec);
    lowPass.prepare (spec);
    diffuser.prepare (spec);
    tank.prepare (spec);
    gain.prepare (spec);
    mixer.prepare (spec);
    // Fixed cutoffs stay below Nyquist at any rate.
    const auto nyquistLimit = 0.49f * (float) spec.sampleRate;
    highPass.setCutoffFrequency (juce::jmin (highPassHz, nyquistLimit));
    // At 22.05 kHz the limit is 10804.5 Hz, so the low-pass sits there instead of at 12 kHz, while
    // the high-pass is unaffected.
    lowPass.setCutoffFrequency (juce::jmin (lowPassHz, nyquistLimit));
    gain.setRampDurationSeconds (longRampSec);
    reset();
}

void VxReverbEngine::reset()
{
    settleGate();
    highPass.reset();
    lowPass.reset();
    diffuser.reset();
    tank.reset();
    gain.reset();
    mixer.reset();
}

void VxReverbEngine::updateParams (Block&, int)
{
    const auto& r = readRecord();
    diffuser.setPreDelay (vxfx::clip (r.knobs[0], 0.00001f, 0.999999f));
    tank.setDamp (vxfx::clip (r.knobs[2], 0.00001f, 0.999999f));
    tank.setDecay (vxfx::clip (r.knobs[1], 0.00001f, 0.999999f));
    gain.setGainLinear (vxfx::dbGain (vxfx::clip (r.knobs[3], 0.0f, 1.0f), 24.0f));
    mixer.setWetMixProportion (wetFor (r.mix));
}

void VxReverbEngine::process (const Context& context)
{
    processGated (context, [&] (Block& block)
    {
        updateParams (modSigBlk, sampleCount (context));
        // Dry samples are pushed before filtering, so the dry path keeps its full band.
        mixer.pushDrySamples (block);
        const int n = (int) block.getNumSamples();
        for (size_t ch = 0; ch < juce::jmin (block.getNumChannels(), (size_t) 2); ++ch)
        {
            highPass.processChannel (block.getChannelPointer (ch), n, (int) ch);
            lowPass.processChannel (block.getChannelPointer (ch), n, (int) ch);
        }
        diffuser.process (context);
        tank.process (context);
        gain.process (context);
        mixer.mixWetSamples (block);
    });
}
