/*
 * Runs a one-pole low-pass over a control signal. prepare records the sample rate, setSmthTimeSec
 * turns a time into feedback and input coefficients, and process filters channel 0 in place,
 * carrying its last output across blocks in state.
 */
#include "dsp/VxSmoother.h"

#include <cmath>

void VxSmoother::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    // The coefficients stay: owners set the time again after preparing.
    sampleRate = (float) spec.sampleRate;
}

void VxSmoother::setSmthTimeSec (float seconds) noexcept
{
    if (! std::isfinite (seconds))
        return;

    if (seconds > offTime)
    {
        // At 5 ms and 44.1 kHz, 0.005 × 44100 = 220.5, and exp(-2π / 220.5) ≈ 0.9719 is the
        // feedback gain; coefB makes the DC gain 1.
        coefA = std::exp (-6.2831855f / (seconds * sampleRate));
        coefB = 1.0f - coefA;
    }
    else
    {
        coefA = 0.0f;
        coefB = 0.0f;
    }
}

void VxSmoother::process (juce::dsp::AudioBlock<float> block, int numSamples) noexcept
{
    if (block.getNumChannels() == 0)
        return;

    const int n = juce::jmin (numSamples, (int) block.getNumSamples());
    auto* x = block.getChannelPointer (0);
    float y = state;
    for (int i = 0; i < n; ++i)
    {
        const float in = x[i] * coefB;
        const float fb = y * coefA;
        y = in + fb;
        x[i] = y;
    }

    // Snapping a decayed tail to exactly zero keeps tiny values from lingering in the feedback
    // path.
    state = std::abs (y) <= snapLimit ? 0.0f : y;
}
