#include "dsp/VxClip.h"

#include "dsp/VxShaperSimd.h"
#include <cmath>

namespace
{
    constexpr float ln10 = 2.3025851f;
    constexpr float oneThird = 0.33333334f;
}

//==============================================================================
void VxClip::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = juce::jmax ((float) spec.sampleRate, 8000.0f);
    oversampling = std::make_unique<juce::dsp::Oversampling<float>> (
        (size_t) juce::jmax (1u, spec.numChannels), 1,
        juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false);
    oversampling->initProcessing ((size_t) spec.maximumBlockSize);
    reset();
}

void VxClip::reset()
{
    lastIn[0] = lastIn[1] = 0.0f;
    if (oversampling != nullptr)
        oversampling->reset();
}

float VxClip::getLatencyInSamples() const noexcept
{
    return oversampling != nullptr ? oversampling->getLatencyInSamples() : 0.0f;
}

double VxClip::hardClipAntiderivative (double u) noexcept
{
    constexpr double level = clipLevel;
    const auto a = std::abs (u);
    return a <= level ? 0.5 * u * u : level * a - 0.5 * level * level;
}

void VxClip::processHardClip (float* samples, float& lastIn, int count) noexcept
{
    // The divided difference of the antiderivative between consecutive inputs is the mean
    // of the clip curve over that step, so it never leaves +-clipLevel.
    auto previous = lastIn;
    auto fPrevious = hardClipAntiderivative (previous);

    for (int i = 0; i < count; ++i)
    {
        const auto x = samples[i];
        const auto fx = hardClipAntiderivative (x);
        const auto dx = (double) x - (double) previous;

        samples[i] = std::abs (dx) < adaaMinStep ? juce::jlimit (-clipLevel, clipLevel, x)
                                                 : (float) ((fx - fPrevious) / dx);
        previous = x;
        fPrevious = fx;
    }

    lastIn = previous;
}

void VxClip::processSoftClip (float* samples, int count) noexcept
{
    int i = 0;
    const auto one = _mm_set1_ps (1.0f);
    for (; i + 4 <= count; i += 4)
    {
        const auto x = _mm_loadu_ps (samples + i);
        const auto d = _mm_sqrt_ps (_mm_add_ps (_mm_mul_ps (x, x), one));
        _mm_storeu_ps (samples + i, _mm_mul_ps (vx::shaper::rcpNewton (d), x));
    }
    for (; i < count; ++i)
    {
        const auto x = (double) samples[i];
        samples[i] = (float) (x / std::sqrt (x * x + 1.0));
    }
}

void VxClip::processCubicClip (float* samples, int count) noexcept
{
    int i = 0;
    const auto one = _mm_set1_ps (1.0f);
    const auto third = _mm_set1_ps (oneThird);
    for (; i + 4 <= count; i += 4)
    {
        const auto v = vx::shaper::clamp (_mm_loadu_ps (samples + i), -clipLevel, clipLevel);
        const auto v2 = _mm_mul_ps (v, v);
        _mm_storeu_ps (samples + i, _mm_mul_ps (v, _mm_sub_ps (one, _mm_mul_ps (v2, third))));
    }
    for (; i < count; ++i)
    {
        const auto v = juce::jlimit (-clipLevel, clipLevel, samples[i]);
        samples[i] = v * (1.0f - v * v * oneThird);
    }
}

void VxClip::processSinClip (float* samples, int count) noexcept
{
    int i = 0;
    const auto inScale = _mm_set1_ps (sinInputScale);
    const auto outScale = _mm_set1_ps (sinOutputScale);
    for (; i + 4 <= count; i += 4)
    {
        const auto arg = vx::shaper::clamp (_mm_mul_ps (_mm_loadu_ps (samples + i), inScale), -sinArgLimit, sinArgLimit);
        _mm_storeu_ps (samples + i, _mm_mul_ps (vx::shaper::sin (arg), outScale));
    }
    for (; i < count; ++i)
    {
        const auto arg = juce::jlimit (-sinArgLimit, sinArgLimit, sinInputScale * samples[i]);
        samples[i] = (float) (sinOutputScale * std::sin ((double) arg));
    }
}

void VxClip::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& out = context.getOutputBlock();
    const auto& in = context.getInputBlock();

    if (context.isBypassed || oversampling == nullptr)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            out.copyFrom (in);
        return;
    }

    // Channels beyond those the oversampler was prepared for pass unchanged.
    const auto numChannels = juce::jmin (out.getNumChannels(), (size_t) oversampling->numChannels);
    auto outSubset = out.getSubsetChannelBlock (0, numChannels);
    auto up = oversampling->processSamplesUp (in.getSubsetChannelBlock (0, numChannels));
    const auto n = (int) up.getNumSamples();

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* samples = up.getChannelPointer (ch);
        switch (clipMode)
        {
            case hard:  if (ch < 2) processHardClip (samples, lastIn[ch], n); break;
            case soft:  processSoftClip (samples, n); break;
            case cubic: processCubicClip (samples, n); break;
            case sine:  processSinClip (samples, n); break;
            default:    break;
        }
    }

    oversampling->processSamplesDown (outSubset);
}

//==============================================================================
ClipperFx::ClipperFx()
{
    drive.setGainLinear (0.0f);
    drive.setRampDurationSeconds (0.0);
    colourFilter.setType (juce::dsp::FirstOrderTPTFilterType::lowpass);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    mixer.setWetLatency (0.0f);
}

void ClipperFx::applyColourCutoff()
{
    const auto lo = std::log ((double) colorMinFreq), hi = std::log ((double) colorMaxFreq);
    const auto f = (float) std::exp ((hi - lo) * (double) color.getCurrentValue() + lo);
    // Colour values outside 0..1 would leave the filter's stable range.
    colourFilter.setCutoffFrequency (juce::jlimit (20.0f, colorMaxFreq, f));
}

void ClipperFx::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    color.setCurrentAndTargetValue (color.getTargetValue());
    spec = newSpec;
    colorMaxFreq = juce::jmin (0.49f * (float) spec.sampleRate, 21000.0f);
    color.reset ((int) std::floor (colourRampSeconds * (float) spec.sampleRate));

    mixer.prepare (spec);
    drive.prepare (spec);
    clip.prepare (spec);
    colourFilter.prepare (spec);
    color.getNextValue();
    applyColourCutoff();

    mixer.setWetLatency ((float) (int) clip.getLatencyInSamples());
    drive.setRampDurationSeconds (driveRampSeconds);
    reset();
}

void ClipperFx::reset()
{
    drive.reset();
    clip.reset();
    colourFilter.reset();
}

void ClipperFx::updateParams (const Params& p)
{
    updateParams (std::get<0> (p), std::get<1> (p), std::get<2> (p), std::get<3> (p));
}

void ClipperFx::updateParams (int clipType, float driveValue, float colourValue, float mixValue)
{
    const auto moved = colourValue != color.getTargetValue() || color.isSmoothing();
    color.setTargetValue (colourValue);
    color.getNextValue();
    if (moved && spec.sampleRate > 0.0)
        applyColourCutoff();

    // 0 to +12 dB.
    const auto db = 12.0f * driveValue;
    drive.setGainLinear (db > -100.0f ? std::exp (driveValue * 0.6f * ln10) : 0.0f);

    clip.setClipMode (clipType);

    const auto w = juce::jlimit (0.0f, 1.0f, mixValue);
    mixer.setWetMixProportion (w * std::sqrt (w));
}

void ClipperFx::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& out = context.getOutputBlock();

    mixer.pushDrySamples (context.getInputBlock());
    drive.process (context);
    clip.process (context);

    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            out.copyFrom (context.getInputBlock());
    }
    else
    {
        const auto n = out.getNumSamples();
        const auto numChannels = juce::jmin (out.getNumChannels(), (size_t) spec.numChannels);
        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            auto* s = out.getChannelPointer (ch);
            for (size_t i = 0; i < n; ++i)
                s[i] = colourFilter.processSample ((int) ch, s[i]);
        }
        colourFilter.snapToZero();
    }

    mixer.mixWetSamples (out);
}
