/*
 * Gates a signal with a stepped pulse train at twice the host rate. prepare builds a factor-2
 * oversampler and a high-pass prepared for the raised rate. process upsamples, high-passes,
 * multiplies each upsampled frame by a stepped gain shared by all channels, and downsamples in
 * place. The width and delay settings become times through one 256-point table of periodMs, read
 * once per block.
 */
#include "dsp/VxPulseMod.h"

#include <cmath>

VxPulseMod::VxPulseMod()
{
    periodTable.initialise ([] (float x) { return periodMs (x); }, 0.0f, 1.0f, 256);
    highPass.setType (juce::dsp::FirstOrderTPTFilterType::highpass);
}

float VxPulseMod::periodMs (float x) noexcept
{
    // Example: x = 0 is note 0, 2.2727273 * 2^(69/12), about 122 ms; x = 69/127 gives 2.2727273
    // ms, one period of 440 Hz.
    return 2.2727273f * std::pow (2.0f, -(127.0f * x - 69.0f) / 12.0f);
}

float VxPulseMod::pulseRateHz (float width, float delay) noexcept
{
    const float w = periodMs (juce::jlimit (0.0f, 1.0f, width));
    const float d = periodMs (juce::jlimit (0.0f, 1.0f, delay));
    return std::abs (1000.0f / ((float) numSteps * w + d));
}

void VxPulseMod::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = juce::jmax (minRate, (float) spec.sampleRate);
    invSampleRate = 1.0f / sampleRate;

    auto filterSpec = spec;
    // Below 192 kHz the filter runs at twice the host rate, matching the upsampled block; from 192
    // kHz it keeps the host rate.
    if (spec.sampleRate < 192000.0)
        filterSpec.sampleRate = 2.0 * spec.sampleRate;
    filterSpec.maximumBlockSize = 2 * spec.maximumBlockSize;
    highPass.prepare (filterSpec);
    highPass.setCutoffFrequency (highPassHz);

    oversampler = std::make_unique<juce::dsp::Oversampling<float>> (
        juce::jmax ((size_t) 1, (size_t) spec.numChannels), 1,
        juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false);
    oversampler->initProcessing (spec.maximumBlockSize);
    reset();
}

void VxPulseMod::reset()
{
    if (oversampler != nullptr)
        oversampler->reset();
    pulsePhase = 0.0f;
}

void VxPulseMod::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (context.isBypassed || oversampler == nullptr)
        return;

    auto block = context.getOutputBlock();
    auto up = oversampler->processSamplesUp (block);
    highPass.process (juce::dsp::ProcessContextReplacing<float> (up));

    // The lookups clamp the settings to [0, 1].
    const float w = periodTable.processSample (pulseWidth);
    const float d = periodTable.processSample (pulseDelay);
    const float rate = std::abs (1000.0f / ((float) numSteps * w + d));
    // k stretches the phase so the six steps fill the fraction 6w / (6w + d) of each period and
    // the rest holds at step 6; example w = d = 1 ms gives rate about 142.9 Hz and k = 7.
    const float k = (float) numSteps + d / w;
    const float level = amp * baseLevel;
    const float inc = rate * invSampleRate;

    const auto n = up.getNumSamples();
    const auto channels = up.getNumChannels();
    for (size_t i = 0; i < n; ++i)
    {
        pulsePhase = std::fmod (pulsePhase + inc, 1.0f);
        // Rounding to the nearest step gives s in 0..6, so g runs from amp * 0.001 at s = 0 to
        // about amp * 4.75 at s = 6 (4.1^6 is about 4750).
        const float s = std::floor (juce::jlimit (0.0f, (float) numSteps, pulsePhase * k) + 0.5f);
        const float g = std::exp (stepGainLog * s) * level;
        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto* x = up.getChannelPointer (ch);
            x[i] = juce::jlimit (-1.0f, 1.0f, x[i] * g);
        }
    }

    oversampler->processSamplesDown (block);
}
