/*
 * Implements the reverb allpasses and the multi-tap line storage. The fixed allpass keeps a ring
 * of exactly N slots whose write pointer always sits on the oldest sample, so each step reads z^-N
 * there and overwrites it. The swept allpass derives a fractional read distance from a
 * lookup-table window and interpolates two neighbours behind the write pointer. Both rebuild their
 * lines in prepare only when the rate changes.
 */
#include "dsp/VxReverbAllpass.h"

#include <cmath>

namespace
{
    float sweepShapeValue (float x)
    {
        const auto twoPiX = juce::MathConstants<float>::twoPi * x;
        // The window is 0 at x = 0 and x = 1 and 1 at x = 0.5 (0.46 + 0.5 + 0.04), so the delay
        // rises from baseTime to baseTime + sweepDepth and back.
        return 0.46f - 0.5f * std::cos (twoPiX) + 0.04f * std::cos (2.0f * twoPiX);
    }

    int firstChannelLength (const juce::dsp::ProcessContextReplacing<float>& context, float*& data)
    {
        auto& block = context.getOutputBlock();
        // With no channels, data stays null and the length is 0, so the callers' loops do nothing.
        if (block.getNumChannels() == 0)
            return 0;
        data = block.getChannelPointer (0);
        return static_cast<int> (block.getNumSamples());
    }
}

//==============================================================================
APF_For_Reverb::APF_For_Reverb()
{
    // The constructor sizes the line from the default 44 samples; delayTime takes effect only when
    // makeDelayLine runs, which prepare calls only when the rate differs from the stored one.
    line.assign (static_cast<size_t> (delaySamples), 0.0f);
    lineStart = line.data();
    lineEnd = lineStart + line.size();
    writePtr = lineStart;
}

void APF_For_Reverb::makeDelayLine()
{
    // Example: 0.001 s at 48 kHz gives 48 slots; a time under half a sample still gives one.
    delaySamples = juce::jmax (1, juce::roundToInt (delayTime * sampleRate));
    line.assign (static_cast<size_t> (delaySamples), 0.0f);
    lineStart = line.data();
    lineEnd = lineStart + line.size();
    writePtr = lineStart;
    reset();
}

void APF_For_Reverb::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (spec.sampleRate != static_cast<double> (sampleRate))
    {
        sampleRate = static_cast<float> (spec.sampleRate);
        makeDelayLine();
    }
    reset();
}

void APF_For_Reverb::reset()
{
    std::fill (line.begin(), line.end(), 0.0f);
}

void APF_For_Reverb::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    float* data = nullptr;
    const auto n = firstChannelLength (context, data);
    processInPlace (data, n);
}

//==============================================================================
ModulatedAPF_For_Reverb::ModulatedAPF_For_Reverb()
{
    sweepShape.initialise (sweepShapeValue, 0.0f, 1.0f, 128);
    // Before prepare the rate is 1000 and the time 0, so this builds the minimum line of 2 samples
    // plus the extra slot.
    makeDelayLine();
}

void ModulatedAPF_For_Reverb::makeDelayLine()
{
    const auto rate = juce::jmax (sampleRate, 1000.0f);
    delaySamples = juce::jmax (2, juce::roundToInt (delayTime * rate));
    // One slot beyond N, so the interpolation partner of the oldest sample stays in the line.
    lineSize = delaySamples + 1;
    line.assign (static_cast<size_t> (lineSize), 0.0f);
    lineStart = line.data();
    lineEnd = lineStart + lineSize;
    writePtr = lineStart;
    // Capping the depth at N - 1 samples keeps baseTime at least one sample; example: 0.01 s at
    // 44.1 kHz gives N = 441 and, with the default sweep, a read distance of 425 to 441 samples.
    sweepDepth = juce::jmin (sweepTime, static_cast<float> (delaySamples - 1) / rate);
    baseTime = static_cast<float> (delaySamples) / rate - sweepDepth;
    reset();
}

void ModulatedAPF_For_Reverb::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (spec.sampleRate != static_cast<double> (sampleRate))
    {
        sampleRate = static_cast<float> (spec.sampleRate);
        makeDelayLine();
    }
    // At 44.1 kHz the phase gains about 2.27e-6 per sample, one cycle per 10 s.
    lfoIncrement = sweepRateHz / juce::jmax (sampleRate, 1000.0f);
    reset();
}

void ModulatedAPF_For_Reverb::reset()
{
    std::fill (line.begin(), line.end(), 0.0f);
    lfoPhase = 0.0f;
}

void ModulatedAPF_For_Reverb::updateReadPosition() noexcept
{
    const auto v = sweepShape.processSample (lfoPhase);
    sweepValue = v;
    const auto rate = juce::jmax (sampleRate, 1000.0f);
    auto d = (v * sweepDepth + baseTime) * rate;
    d = juce::jlimit (1.0f, static_cast<float> (delaySamples), d);
    const auto whole = std::floor (d);
    readSamples = static_cast<int> (whole);
    readFraction = juce::jmin (d - whole, 1.0f);
    updateCountdown = updateInterval;
}

void ModulatedAPF_For_Reverb::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    float* data = nullptr;
    const auto n = firstChannelLength (context, data);
    for (int i = 0; i < n; ++i)
        data[i] = processSample (data[i]);
}

//==============================================================================
void VxNoFbMtapDelay::setLength (int newLength)
{
    lineLength = juce::jmax (1, newLength);
    lineSize = lineLength + 1;
    // Example: length 100 gives 101 slots stored twice, 202 floats, so read (1..101) indexes
    // writePos to writePos + 100 without wrapping.
    line.assign (static_cast<size_t> (2 * lineSize), 0.0f);
    writePos = 0;
}
