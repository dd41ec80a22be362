#pragma once

#include "dsp/VxPanner.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <cmath>

/** Pieces the step and grid sampler voices share: their envelope segments and the last steps
    of their output (pan gains, send feeds). Audio thread; nothing here allocates. */
namespace VoiceOutput
{
using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

/** One-pole envelope segment aimed past its target by `overshoot`: an attack rises towards
    1 + o and reaches 1 after `seconds`; a decay falls towards -o and reaches 0 after them. */
inline void envelopeSegment (double seconds, double rate, float overshoot, bool isAttack, float& coef, float& base) noexcept
{
    const double samples = seconds * rate;
    if (! (samples > 0.0))
    {
        coef = 0.0f;
        base = isAttack ? 1.0f + overshoot : -overshoot;
        return;
    }
    coef = (float) std::exp (-std::log ((1.0 + overshoot) / overshoot) / samples);
    base = isAttack ? (1.0f - coef) * (1.0f + overshoot) : (coef - 1.0f) * overshoot;
}

/** Scales the two channels by the panner's gains, sample by sample while they glide. */
inline void applyPan (VxPanner<float>& panner, float* left, float* right, int n) noexcept
{
    auto& lg = panner.leftGain;
    auto& rg = panner.rightGain;
    if (lg.isSmoothing() || rg.isSmoothing())
    {
        for (int k = 0; k < n; ++k)
        {
            left[k] *= lg.getNextValue();
            right[k] *= rg.getNextValue();
        }
    }
    else
    {
        juce::FloatVectorOperations::multiply (left, lg.getTargetValue(), n);
        juce::FloatVectorOperations::multiply (right, rg.getTargetValue(), n);
    }
}

/** Adds the two channels, scaled by the send gain (one ramp step per sample), to a send pair. */
inline void addToSend (Smoother& gain, const float* left, const float* right, float* sendLeft, float* sendRight, int n) noexcept
{
    if (gain.isSmoothing())
    {
        for (int k = 0; k < n; ++k)
        {
            const float g = gain.getNextValue();
            sendLeft[k] += left[k] * g;
            sendRight[k] += right[k] * g;
        }
    }
    else if (gain.getTargetValue() != 0.0f)
    {
        juce::FloatVectorOperations::addWithMultiply (sendLeft, left, gain.getTargetValue(), n);
        juce::FloatVectorOperations::addWithMultiply (sendRight, right, gain.getTargetValue(), n);
    }
}

/** Feeds the delay (send channels 0, 1) and reverb (2, 3) buses from sample `start` of the
    send block, when the block is there and long enough. */
inline void feedSends (juce::dsp::AudioBlock<float>& sendBlk, int start, int n, Smoother& delayGain, Smoother& reverbGain,
                       const float* left, const float* right) noexcept
{
    if (sendBlk.getNumChannels() < 4 || (int) sendBlk.getNumSamples() < start + n)
        return;
    addToSend (delayGain, left, right, sendBlk.getChannelPointer (0) + start, sendBlk.getChannelPointer (1) + start, n);
    addToSend (reverbGain, left, right, sendBlk.getChannelPointer (2) + start, sendBlk.getChannelPointer (3) + start, n);
}
} // namespace VoiceOutput
