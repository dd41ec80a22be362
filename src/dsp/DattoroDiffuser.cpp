/*
 * Turns one or two input channels into one diffused signal for the reverb tank. prepare sizes the
 * pre-delay line, scales the allpass times from 44.1 kHz to the host rate and ends in reset, so
 * the ramp length and the kept target are measured at the new rate. setPreDelay moves a linear
 * ramp toward a sample count clamped to the line. process then runs, on channel 0, the sum, the
 * pre-delay, the low-pass and the four allpasses in that order.
 */
#include "dsp/DattoroDiffuser.h"
#include "dsp/VxSendFxMapping.h"

DattoroDiffuser::DattoroDiffuser()
{
    for (size_t i = 0; i < allpasses.size(); ++i)
        allpasses[i].setGain (allpassGains[i]);
    lowPass.setType (VxTptOnePole<float>::Type::lowpass);
    lowPass.setCutoffFrequency (lowPassHz);
    preDelay.reset (0);
    preDelay.setCurrentAndTargetValue (0.0f);
}

void DattoroDiffuser::prepare (const juce::dsp::ProcessSpec& spec)
{
    const juce::dsp::ProcessSpec mono { spec.sampleRate, spec.maximumBlockSize, 1 };
    lowPass.prepare (mono);
    for (auto& ap : allpasses)
        ap.prepare (mono);

    sampleRate = static_cast<float> (spec.sampleRate);
    // The line holds 0.52 s, for example 24960 samples at 48 kHz, and at least 4 samples;
    // preDelayTargetSamples clamps every target to this capacity.
    preDelayLine.setup (1, juce::jmax (4, static_cast<int> (preDelayCapacitySeconds * sampleRate)));

    lowPass.setType (VxTptOnePole<float>::Type::lowpass);
    // Keeps the cutoff below Nyquist at low rates.
    lowPass.setCutoffFrequency (juce::jmin (lowPassHz, 0.49f * sampleRate));

    for (size_t i = 0; i < allpasses.size(); ++i)
    {
        // A length of 139 samples at 44.1 kHz becomes a time of 139 / 44100 s, which is about
        // 302.6 samples at 96 kHz, so the diffusion keeps its duration at every rate.
        allpasses[i].setDelayTime (static_cast<float> (allpassSamples[i] / referenceRate));
        allpasses[i].makeDelayLine();
    }
    reset();
}

float DattoroDiffuser::preDelayTargetSamples (float x) const
{
    const auto maxSamples = static_cast<float> (preDelayLine.getMaximumDelayInSamples());
    return juce::jlimit (0.0f, maxSamples, VxSendFxMapping::preDelaySeconds (x) * sampleRate);
}

int DattoroDiffuser::calcAndGetPreDelaySamp (float x) const
{
    return static_cast<int> (preDelayTargetSamples (x));
}

void DattoroDiffuser::reset()
{
    lowPass.reset();
    for (auto& ap : allpasses)
        ap.reset();
    // Old input still waiting in the pre-delay would sound after a transport start.
    preDelayLine.reset();
    // Keeps the accepted setting: the setter ignores a repeated value, so a reset to 0
    // would leave the pre-delay at 0 until the knob moved.
    const auto keep = hasPreDelayParam ? preDelayTargetSamples (preDelayParam) : 0.0f;
    preDelay.setCurrentAndTargetValue (keep);
    // reset(steps) keeps the value just set and only changes the ramp length: 0.03 s is 1440 steps
    // at 48 kHz.
    preDelay.reset (static_cast<int> (std::floor (preDelayRampSeconds * static_cast<double> (sampleRate))));
}

void DattoroDiffuser::setPreDelay (float x)
{
    // The first call always passes, because hasPreDelayParam starts false.
    if (hasPreDelayParam && x == preDelayParam)
        return;
    preDelayParam = x;
    hasPreDelayParam = true;
    preDelay.setTargetValue (preDelayTargetSamples (x));
}

void DattoroDiffuser::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const auto numChannels = block.getNumChannels();
    const auto n = static_cast<int> (block.getNumSamples());
    if (numChannels == 0 || n == 0)
        return;

    auto* x = block.getChannelPointer (0);
    // The sum is scaled by 0.707. With one channel the input passes unscaled, and channels past
    // the second are left untouched.
    if (numChannels == 2)
    {
        juce::FloatVectorOperations::add (x, block.getChannelPointer (1), n);
        juce::FloatVectorOperations::multiply (x, monoSumGain, n);
    }

    auto line = preDelayLine.cursor (0);
    // A settled pre-delay moves the whole block at one fixed delay; during a ramp, each sample is
    // read at its own smoothed delay.
    if (! preDelay.isSmoothing())
    {
        line.pushPopFixed (x, n, preDelay.getTargetValue());
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            line.push (x[i]);
            x[i] = line.pop (preDelay.getNextValue());
        }
    }
    preDelayLine.store (0, line);

    lowPass.processChannel (x, n, 0);
    lowPass.snapToZero();

    for (auto& ap : allpasses)
        ap.processInPlace (x, n);

    if (numChannels == 2)
        juce::FloatVectorOperations::copy (block.getChannelPointer (1), x, n);
}
