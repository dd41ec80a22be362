/*
 * Wavefolder and pulse-modulator engines that share one chain. The dry signal is copied and
 * delayed by the stage's latency, the input is gated and the parameters are read. The stage then
 * runs, followed by output gain, the enabled high-pass and low-pass, the dry/wet mix and the gate
 * out. Each prepare stores the spec, prepares its stage and then the shared parts, sets the
 * latency and ends with reset. The wavefolder sweeps its filters from one tone knob, while the
 * pulse engine keeps them at fixed cutoffs.
 */
#include "fx/VxFoldPulseEngines.h"

namespace
{
constexpr double gainRampSec = 0.01;
constexpr double toneRampSec = 0.0004;

/** The latency of the pulse modulator's oversampler, which the block does not expose: an
    oversampler of the same kind reports it. */
float pulseOversamplerLatency (size_t channels)
{
    // A single 2x half-band IIR stage, built only to be asked for its latency; the channel count
    // is kept at one or more.
    juce::dsp::Oversampling<float> probe (juce::jmax ((size_t) 1, channels), 1,
                                          juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false);
    return probe.getLatencyInSamples();
}

float logCutoff (float lo, float hi, float v) noexcept
{
    // Interpolates in the log domain: v = 0 gives lo, 1 gives hi and 0.5 the geometric mean, about
    // 173 Hz for 20 and 1500 Hz. The result never falls below 20 Hz.
    return juce::jmax (20.0f, std::exp (v * (std::log (hi) - std::log (lo)) + std::log (lo)));
}
} // namespace

VxOversampledFxEngine::VxOversampledFxEngine (int slotIndex, int kind, MasterData& data)
    : VxFxEngineBase (slotIndex, kind, data)
{
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    highPass.setType (VxTptOnePole<float>::Type::highpass);
    lowPass.setType (VxTptOnePole<float>::Type::lowpass);
}

void VxOversampledFxEngine::prepareCommon()
{
    gain.prepare (spec);
    gain.setRampDurationSeconds (gainRampSec);
    highPass.prepare (spec);
    lowPass.prepare (spec);
    mixer.prepare (spec);
    prepareSliders();
    dryDelay.setup (2, maxDryDelay);
}

void VxOversampledFxEngine::setLatency (float samples)
{
    // Fractional latency is truncated, so 3.7 samples delays the dry path by 3; anything above 64
    // stops at 64.
    latency = juce::jlimit (0, maxDryDelay, (int) samples);
}

void VxOversampledFxEngine::resetCommon()
{
    settleGate();
    gain.reset();
    highPass.reset();
    lowPass.reset();
}

void VxOversampledFxEngine::updateLevelAndMix (float level, float mix)
{
    gain.setGainLinear (vxfx::dbGain (vxfx::clip (level, 0.00000001f, 1.0f), 24.0f));
    const auto m = vxfx::clip (mix, 0.0f, 1.0f);
    // The wet share follows m^1.5, so a mix of 0.5 gives about 0.35.
    mixer.setWetMixProportion (m * std::sqrt (m));
}

void VxOversampledFxEngine::runFilter (VxTptOnePole<float>& f, Block& block) noexcept
{
    for (size_t ch = 0; ch < juce::jmin (block.getNumChannels(), (size_t) 2); ++ch)
        f.processChannel (block.getChannelPointer (ch), (int) block.getNumSamples(), (int) ch);
}

//==============================================================================
VxWavefolderEngine::VxWavefolderEngine (int slotIndex, int kind, MasterData& data)
    : VxOversampledFxEngine (slotIndex, kind, data)
{
}

void VxWavefolderEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    folder.prepare (spec);
    prepareCommon();
    // Keeps the low-pass ceiling under Nyquist: 21000 Hz at 44.1 kHz and 15680 Hz at 32 kHz.
    lpRange[1] = juce::jmin (21000.0f, 0.49f * (float) spec.sampleRate);
    lowAmount.getNextValue();
    applyLowPass();
    setLatency (folder.getLatencyInSamples());
    reset();
}

void VxWavefolderEngine::reset()
{
    resetCommon();
    folder.reset();
    // About 0.4 ms of steps, 19 at 48 kHz. Resetting a ramp snaps it to its target, so the cutoffs
    // below start from settled values.
    const auto steps = (int) std::floor (toneRampSec * spec.sampleRate);
    highAmount.reset (steps);
    lowAmount.reset (steps);
    highPass.setCutoffFrequency (logCutoff (hpRange[0], hpRange[1], highAmount.getTargetValue()));
    applyLowPass();
}

void VxWavefolderEngine::applyLowPass()
{
    const auto v = lowAmount.getCurrentValue();
    // When the low-pass is fully open it is skipped and cleared, so it restarts from silence once
    // the knob drops back below centre.
    if (v == 1.0f)
    {
        lowPass.reset();
        lowPassOn = false;
        return;
    }
    lowPassOn = true;
    lowPass.setCutoffFrequency (logCutoff (lpRange[0], lpRange[1], v));
}

void VxWavefolderEngine::update (int)
{
    const auto& r = readRecord();
    const auto t = vxfx::clip (r.knobs[3], 0.0f, 1.0f);
    // The tone knob splits at its centre: above 0.5 only the high-pass climbs from 20 Hz, and
    // below it only the low-pass closes. At 0.75 the high-pass sits near 173 Hz and the low-pass
    // is off.
    highAmount.setTargetValue (t >= 0.5f ? 2.0f * (t - 0.5f) : 0.0f);
    // Cutoffs move only while a ramp is running, one step per call, so a tone change spreads over
    // several blocks.
    if (highAmount.isSmoothing())
        highPass.setCutoffFrequency (logCutoff (hpRange[0], hpRange[1], highAmount.getNextValue()));
    lowAmount.setTargetValue (t <= 0.5f ? 2.0f * t : 1.0f);
    if (lowAmount.isSmoothing())
    {
        lowAmount.getNextValue();
        applyLowPass();
    }
    folder.setFoldVal (vxfx::clip (r.knobs[0], 0.000001f, 0.9999999f));
    updateLevelAndMix (r.knobs[1], r.mix);
}

void VxWavefolderEngine::process (const Context& context)
{
    processWith (context, [this] (const Context& c) { folder.process (c); });
}

//==============================================================================
VxPulseModEngine::VxPulseModEngine (int slotIndex, int kind, MasterData& data)
    : VxOversampledFxEngine (slotIndex, kind, data)
{
}

void VxPulseModEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    pulse.prepare (spec);
    prepareCommon();
    setLatency (pulseOversamplerLatency (spec.numChannels));
    // Fixed band limits, below Nyquist at any rate.
    highPass.setCutoffFrequency (highPassHz);
    lowPass.setCutoffFrequency (juce::jmin (lowPassHz, 0.49f * (float) spec.sampleRate));
    reset();
}

void VxPulseModEngine::reset()
{
    resetCommon();
    pulse.reset();
}

void VxPulseModEngine::update (int)
{
    const auto& r = readRecord();
    pulse.setPulseWidth (vxfx::clip (r.knobs[0], 0.000001f, 0.9999999f));
    pulse.setDelay (vxfx::clip (r.knobs[1], 0.000001f, 0.9999999f));
    pulse.setAmp (vxfx::clip (r.knobs[2], 0.000001f, 0.9999999f));
    updateLevelAndMix (r.knobs[3], r.mix);
}

void VxPulseModEngine::process (const Context& context)
{
    processWith (context, [this] (const Context& c) { pulse.process (c); });
}
