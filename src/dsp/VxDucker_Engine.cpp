/*
 * Turns a sidechain source into a per-sample gain curve and applies it to another block.
 * pushSourceSamples sums the source to mono and follows its RMS level with separate attack and
 * release coefficients. It then scales that level by the sensitivity, clips it to 0..1 and stores
 * 1 minus it in the single-channel gainBlock. processBlock multiplies every target channel by that
 * curve. prepare must run first to allocate the curve, and each block's push must come before its
 * processBlock, otherwise the previous curve is reused.
 */
#include "dsp/VxDucker_Engine.h"
#include "dsp/VxSendFxMapping.h"

#include <cmath>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

VxDucker_Engine::VxDucker_Engine()
{
    expCurve.initialise ([] (float x) { return (std::pow (20.0f, x) - 1.0f) / 19.0f; }, 0.0f, 1.0f, 128);
    // 128-point table of x^1.3, used by setSens.
    sensCurve.initialise ([] (float x) { return std::pow (x, 1.3f); }, 0.0f, 1.0f, 128);
}

void VxDucker_Engine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    levelFollower.prepare (spec.sampleRate);
    levelFollower.setAttackTime (defaultAttackMs);
    levelFollower.setReleaseTime (defaultReleaseMs);

    // Allocates one channel of maximumBlockSize samples (at least 1) in gainStorage, which bounds
    // how many samples each call handles.
    gainBlock = juce::dsp::AudioBlock<float> (gainStorage, 1, juce::jmax<size_t> (1, spec.maximumBlockSize));
    gainBlock.clear();
}

void VxDucker_Engine::reset()
{
    levelFollower.reset();
    gainBlock.clear();
}

void VxDucker_Engine::setSens (float x)
{
    // The setting is clamped, shaped by the table and scaled by 7, so 0.5 gives about 0.406 × 7 ≈
    // 2.84.
    sensitivity = sensitivityScale * sensCurve.processSample (juce::jlimit (0.0f, 1.0f, x));
}

float VxDucker_Engine::logScale (float x)
{
    return (std::exp (4.0f * x) - 1.0f) * 0.05263158f;
}

void VxDucker_Engine::setAttack (float x)
{
    // x is not clamped here. 0 gives 3 ms, and 0.5 gives 3 + 26.16 × (e^2 − 1) ≈ 170 ms.
    levelFollower.setAttackTime (3.0f + 26.157894f * (std::exp (4.0f * x) - 1.0f));
}

float VxDucker_Engine::LevelFollower::coefficient (float ms) const
{
    // Times under 1 µs give 0, an instant response. 100 ms at 48 kHz gives e^(−0.001309) ≈ 0.9987.
    return ms < 1.0e-3f ? 0.0f
                        : (float) std::exp (-2.0 * juce::MathConstants<double>::pi * 1000.0 / sampleRate / (double) ms);
}

double VxDucker_Engine::releaseMs (float x)
{
    return VxSendFxMapping::duckReleaseMs (x);
}

void VxDucker_Engine::setRelease (float x)
{
    levelFollower.setReleaseTime (static_cast<float> (releaseMs (x)));
}

void VxDucker_Engine::pushSourceSamples (juce::dsp::AudioBlock<const float> source)
{
    const auto n = static_cast<int> (juce::jmin (source.getNumSamples(), gainBlock.getNumSamples()));
    if (n <= 0 || gainBlock.getNumChannels() == 0)
        return;

    auto* gain = gainBlock.getChannelPointer (0);
    // Stereo sources are summed and scaled by 0.707, other channel counts use channel 0 alone, and
    // a source with no channels gives silence and therefore unity gain.
    if (source.getNumChannels() == 2)
    {
        juce::FloatVectorOperations::add (gain, source.getChannelPointer (0), source.getChannelPointer (1), n);
        juce::FloatVectorOperations::multiply (gain, monoSumGain, n);
    }
    else if (source.getNumChannels() > 0)
    {
        juce::FloatVectorOperations::copy (gain, source.getChannelPointer (0), n);
    }
    else
    {
        juce::FloatVectorOperations::clear (gain, n);
    }

    // Rectified, squared, followed with attack or release, square-rooted: an RMS level.
    juce::FloatVectorOperations::multiply (gain, gain, n);
    auto y = levelFollower.state;
    const auto atk = levelFollower.attackCoef, rel = levelFollower.releaseCoef;
    for (int i = 0; i < n; ++i)
    {
        const auto x = gain[i];
        // One-pole step toward x, using the attack coefficient while the level rises and the
        // release coefficient while it falls. The state carries over between blocks.
        y = x + (x > y ? atk : rel) * (y - x);
        gain[i] = y;
    }
    levelFollower.state = y;
    levelFollower.snapToZero();
    int i = 0;
   #if defined (__SSE2__)
    // Takes four square roots at a time where SSE2 is available, and the scalar loop finishes the
    // remainder or does all of it.
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps (gain + i, _mm_sqrt_ps (_mm_loadu_ps (gain + i)));
   #endif
    for (; i < n; ++i)
        gain[i] = std::sqrt (gain[i]);

    juce::FloatVectorOperations::multiply (gain, sensitivity, n);
    // Because of this clip, sensitivity 7 reaches full reduction at an RMS level of about 0.143.
    juce::FloatVectorOperations::clip (gain, gain, 0.0f, 1.0f, n);
    // 1 - level: silent source -> unity gain, loud source -> full reduction
    juce::FloatVectorOperations::negate (gain, gain, n);
    juce::FloatVectorOperations::add (gain, 1.0f, n);
}

void VxDucker_Engine::processBlock (juce::dsp::AudioBlock<float> target)
{
    if (gainBlock.getNumChannels() == 0)
        return;
    const auto n = static_cast<int> (juce::jmin (target.getNumSamples(), gainBlock.getNumSamples()));
    const auto* gain = gainBlock.getChannelPointer (0);
    // Target samples beyond the gain curve's length are left unscaled.
    for (size_t ch = 0; ch < target.getNumChannels(); ++ch)
        juce::FloatVectorOperations::multiply (target.getChannelPointer (ch), gain, n);
}
