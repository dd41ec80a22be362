/*
 * Models a plucked string per channel. Each input sample plus the filtered feedback enters a delay
 * line one period less a sample long, whose length glides through a 120 Hz lowpass. The feedback
 * is the delay output scaled by a decay factor, blended by a damping one-pole and highpassed at 50
 * Hz before it re-enters. The setters recompute only on changed input, and prepare must run first
 * because it sets the rate.
 */
#include "dsp/VxPluckResonator.h"

#include <cmath>

VxPluckResonator::VxPluckResonator()
{
    delayGlide.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
    lowPass.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
    highPass.setType (juce::dsp::FirstOrderTPTFilterType::highpass);
}

void VxPluckResonator::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // Channels are clamped to 1..2, and the line allows delays up to 1.5 s.
    spec.numChannels = juce::jmin (2u, juce::jmax (1u, newSpec.numChannels));
    delayLine.setMaximumDelayInSamples ((int) std::lround (1.5 * spec.sampleRate));
    delayLine.prepare (spec);
    delayGlide.prepare (spec);
    lowPass.prepare (spec);
    highPass.prepare (spec);
    delayGlide.setCutoffFrequency (120.0);
    lowPass.setCutoffFrequency (juce::jmin (22000.0f, 0.49f * (float) spec.sampleRate));
    highPass.setCutoffFrequency (50.0f);
    for (auto* r : { &decaySmoother, &dampSmoother })
    {
        r->setCurrentAndTargetValue (r->getTargetValue());
        r->reset ((int) std::floor (0.001 * spec.sampleRate));
    }
    // Setting midiNote to -1 defeats setMidiNote's no-change check, so the tuning is recomputed as
    // note 48 at the new rate.
    if (midiNote != 48 || fineTune != 0.0f)
    {
        midiNote = -1;
        setMidiNote (48, 0.0f);
    }
    reset();
}

void VxPluckResonator::reset()
{
    delayLine.reset();
    delayGlide.reset();
    lowPass.reset();
    highPass.reset();
    loopState = { 0.0f, 0.0f };
    // -1 makes the next setDampen recompute unless that call is also given -1.
    dampenRaw = -1.0f;
    decaySmoother.setCurrentAndTargetValue (decaySmoother.getTargetValue());
    dampSmoother.setCurrentAndTargetValue (dampSmoother.getTargetValue());
}

void VxPluckResonator::setMidiNote (int note, float fine)
{
    if (! std::isfinite (fine) || (note == midiNote && fine == fineTune))
        return;
    midiNote = note;
    fineTune = fine;
    // Note 69 is 440 Hz and 0.083333336 is 1/12. Example: note 48 gives about 130.8 Hz, which at
    // 48000 Hz is a delay of about 365.9 samples.
    frequencyHz = 440.0f * std::pow (2.0f, ((float) note - 69.0f + fine) * 0.083333336f);
    // At least two samples of string, so the delay stays inside the line.
    frequencyHz = juce::jlimit (1.0f, 0.49f * (float) spec.sampleRate, frequencyHz);
    delaySamples = (float) spec.sampleRate / frequencyHz - 1.0f;
    updateDecayFactor();
}

void VxPluckResonator::setDacay (float seconds)
{
    if (! std::isfinite (seconds) || seconds == decaySeconds)
        return;
    decaySeconds = seconds;
    updateDecayFactor();
}

void VxPluckResonator::updateDecayFactor()
{
    // This is the per-pass gain whose product over frequencyHz × decaySeconds passes is
    // exp(-lnThousand). The floor keeps a zero product from dividing by zero and drives the factor
    // toward 0.
    decayFactor = std::exp (-lnThousand / juce::jmax (frequencyHz * decaySeconds, 1.0e-6f));
    decaySmoother.setTargetValue (decayFactor);
}

void VxPluckResonator::setDampen (float x)
{
    if (! std::isfinite (x) || x == dampenRaw)
        return;
    dampenRaw = x;
    const float r = juce::jlimit (0.0f, 1.0f, 1.0f - x);
    // r^1.5 scaled by dampScale: dampen 0 gives dampScale, and dampen 1 or more gives 0.
    dampCoeff = r * dampScale * std::sqrt (r);
    dampSmoother.setTargetValue (dampCoeff);
}

float VxPluckResonator::step (float x, size_t ch, float d, float p) noexcept
{
    delayTargets[ch] = delaySamples;
    const float f = highPass.processSample ((int) ch, loopState[ch]);
    const double length = delayGlide.processSample ((int) ch, delayTargets[ch]);
    delayLine.pushSample ((int) ch, x + f);
    // setDelay sets one length for the whole line, so it is set from this channel's glide right
    // before each pop.
    delayLine.setDelay ((float) length);
    const float y = delayLine.popSample ((int) ch);
    // With p = 0 the feedback is d·y, and with p near 1 it mostly holds the previous value.
    loopState[ch] = d * y + (loopState[ch] - d * y) * p;
    return y;
}

void VxPluckResonator::processSample (float& left, float& right)
{
    const float d = decaySmoother.getNextValue();
    const float p = dampSmoother.getNextValue();
    left = step (left, 0, d, p);
    if (spec.numChannels > 1)
        right = step (right, 1, d, p);
}

void VxPluckResonator::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto& in = context.getInputBlock();
    auto& out = context.getOutputBlock();
    // Decay and damping advance once per block here instead of once per sample, so their 1 ms
    // ramps stretch over that many blocks.
    const float d = decaySmoother.getNextValue();
    const float p = dampSmoother.getNextValue();
    const auto channels = juce::jmin ((size_t) spec.numChannels, in.getNumChannels(), out.getNumChannels());
    for (size_t ch = 0; ch < channels; ++ch)
    {
        const auto* x = in.getChannelPointer (ch);
        auto* y = out.getChannelPointer (ch);
        for (size_t i = 0; i < out.getNumSamples(); ++i)
            y[i] = step (x[i], ch, d, p);
    }
}
