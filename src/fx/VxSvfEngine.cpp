/*
 * Builds the morphing filter and overdrive chain. Prepare tabulates the cutoff and resonance
 * curves for the current rate, and updateParams sets targets from the slot record. processLoop
 * walks the block in 64-sample chunks, advancing each smoother once per chunk before filtering and
 * driving that piece.
 */
#include "fx/VxSvfEngine.h"

VxSvfEngine::VxSvfEngine (int slotIndex, int kind, MasterData& data) : VxFxEngineBase (slotIndex, kind, data)
{
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
}

float VxSvfEngine::topCutoff (double sampleRate) noexcept
{
    // At 44.1 kHz the top is 21609 Hz; at 48 kHz the 23520 Hz result is capped to 22 kHz.
    return juce::jmin (0.49f * (float) sampleRate, 22000.0f);
}

void VxSvfEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    prepareSliders();
    filter.prepare (spec);
    mixer.prepare (spec);
    // At x = 1 the polynomial is 1, clamped to 0.99998, which keeps 1 - res above zero in qFor;
    // there Q is about 158, and at res 0 it is 0.707.
    resoCurve.initialise ([] (float x)
                          { return juce::jlimit (0.0f, 0.99998f, 3.0f * std::pow (x, 1.27f) - 2.0f * std::pow (x, 1.98f)); },
                          0.0f, 1.0f, 128);
    const auto top = topCutoff (spec.sampleRate);
    // Exponential sweep from 20 Hz up to top: with top at 22 kHz, x = 0.5 gives about 663 Hz.
    cutoffCurve.initialise ([top] (float x) { return 20.0f * std::pow (top / 20.0f, x); }, 0.0f, 1.0f, 256);
    reset();
}

void VxSvfEngine::reset()
{
    // These ramps advance once per chunk, so their lengths count chunks: at 48 kHz, morph and
    // drive take 24 chunks and resonance takes 4.
    morph.reset ((int) std::floor (0.0005 * spec.sampleRate));
    driveAmount.reset ((int) std::floor (0.0005 * spec.sampleRate));
    reso.reset ((int) std::floor (0.0001 * spec.sampleRate));
    mixer.reset();
}

void VxSvfEngine::updateParams (Block&, int)
{
    const auto& r = readRecord();
    cutoffTarget = vxfx::clip (r.knobs[0], 0.0f, 1.0f);
    reso.setTargetValue (resFor (r.knobs[1]));
    morph.setTargetValue (vxfx::clip (r.knobs[2], 0.0f, 1.0f));
    driveAmount.setTargetValue (vxfx::clip (r.knobs[3], 0.0f, 1.0f));
    // cutoffGlide closes this share of its gap once per chunk. At 48 kHz the coefficient is about
    // 0.109, so the gap roughly halves every six chunks.
    glideCoeff = 0.693147f / juce::jmax (0.0001319978f * (float) spec.sampleRate, 0.1f);
}

void VxSvfEngine::processLoop (Block& block, int n) noexcept
{
    for (int start = 0; start < n; start += chunk)
    {
        const int len = juce::jmin (chunk, n - start);
        cutoffGlide += (cutoffTarget - cutoffGlide) * glideCoeff;
        const auto c = vxfx::clip (cutoffGlide, 0.00001f, 1.0f);
        filter.setCutoffResoOffset (cutoffFor (c), qFor (reso.getNextValue()), 0.0f);
        filter.setMorphFactor (morph.getNextValue());
        drive.setDrive (driveAmount.getNextValue());
        auto piece = block.getSubBlock ((size_t) start, (size_t) len);
        juce::dsp::ProcessContextReplacing<float> ctx (piece);
        filter.process (ctx);
        drive.process (ctx);
    }
}

void VxSvfEngine::process (const Context& context)
{
    const int n = sampleCount (context);
    if (n <= 0)
        return;
    // The change point may fall on the block's last sample.
    processGated (
        context,
        [&] (Block& block)
        {
            updateParams (modSigBlk, n);
            mixer.pushDrySamples (block);
            processLoop (block, n);
            mixer.mixWetSamples (block);
        },
        0);
}
