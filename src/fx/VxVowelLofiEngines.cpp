/*
 * Runs the vowel filter and the lo-fi stage as step-gated engines, each rereading the slot record
 * per gated block. The vowel engine applies its filter, ramped gain and a fixed boost to the wet
 * path before its own mixer. The lo-fi stage takes the mix itself.
 */
#include "fx/VxVowelLofiEngines.h"

namespace
{
/** One knob to the two tone amounts: the left half closes the low-pass, the right half
    opens the high-pass. */
std::pair<float, float> toneAmounts (float t) noexcept
{
    // Returns {high, low}: t = 0.25 gives (0, 0.5), t = 0.75 gives (0.5, 1), and t = 0.5 gives (0,
    // 1).
    return { t >= 0.5f ? (t - 0.5f) * 2.0f : 0.0f, t <= 0.5f ? 2.0f * t : 1.0f };
}
} // namespace

void VxLofiEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    lofi.prepare (spec);
    prepareSliders();
    reset();
}

void VxLofiEngine::reset()
{
    settleGate();
    lofi.reset();
}

void VxLofiEngine::updateParams (Block&, int)
{
    const auto& r = readRecord();
    const auto [high, low] = toneAmounts (vxfx::clip (r.knobs[3], 0.0f, 1.0f));
    // Knob 1 is passed before knob 0. For the mode, a setting of 0.5 gives 2.9 x 0.5 = 1.45, which
    // is mode 1.
    lofi.updateParams (modeFor (r.knobs[2]), vxfx::clip (r.knobs[1], 0.00001f, 1.0f),
                       vxfx::clip (r.knobs[0], 0.00001f, 1.0f), quality, vxfx::clip (r.mix, 0.0f, 1.0f), high, low);
}

void VxLofiEngine::process (const Context& context)
{
    processGated (context, [&] (Block&)
    {
        updateParams (modSigBlk, sampleCount (context));
        lofi.process (context);
    });
}

//==============================================================================
VxVowelEngine::VxVowelEngine (int slotIndex, int kind, MasterData& data) : VxFxEngineBase (slotIndex, kind, data)
{
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
}

void VxVowelEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
    vowel.prepare (spec);
    gain.prepare (spec);
    mixer.prepare (spec);
    gain.setRampDurationSeconds (gainRampSec);
    // Resonance is fixed, so it is set once here rather than per block.
    vowel.setReso (fixedReso);
    reset();
}

void VxVowelEngine::reset()
{
    settleGate();
    vowel.reset();
    gain.reset();
    mixer.reset();
}

void VxVowelEngine::updateParams (Block&, int)
{
    const auto& r = readRecord();
    vowel.setVowel (vowelFor (r.knobs[0]), voiceFor (r.knobs[1]));
    vowel.setSmooth (vxfx::clip (r.knobs[2], 0.00001f, 1.0f));
    gain.setGainLinear (vxfx::dbGain (vxfx::clip (r.knobs[3], 0.00001f, 1.0f), 20.0f));
    mixer.setWetMixProportion (vxfx::clip (r.mix, 0.00001f, 1.0f));
}

void VxVowelEngine::process (const Context& context)
{
    processGated (context, [&] (Block& block)
    {
        updateParams (modSigBlk, sampleCount (context));
        mixer.pushDrySamples (block);
        vowel.process (context);
        gain.process (context);
        // The 1.2 boost touches only the wet path, after the ramped gain and before mixing.
        block.multiplyBy (outputBoost);
        mixer.mixWetSamples (block);
    });
}
