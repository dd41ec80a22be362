/*
 * Drives up to two channels through one of four waveshaping curves at twice the sample rate, then
 * through a colour low-pass and a dry/wet blend. VxClip owns the 2x oversampler, which is built in
 * prepare. It hands the oversampler a four-lane function that shapes one frame of both channels'
 * polyphase branches at once. Only the hard curve keeps state: the last odd-branch input of each
 * channel, so its averaging continues across blocks. ClipperFx pushes the dry block, applies the
 * ramped drive, calls VxClip, filters the result and mixes it with the dry copy. updateParams sets
 * the drive, colour, mode and mix that process then uses; until it is first called the drive gain
 * is zero.
 */
#include "dsp/VxClip.h"

#include "dsp/VxBlockOps.h"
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
    // A fresh oversampler is built on every prepare, so its sizes follow the new channel count and
    // block size. process passes audio through unshaped until this has happened.
    oversampling = std::make_unique<VxOversampler2x>();
    oversampling->prepare ((size_t) spec.numChannels, (size_t) spec.maximumBlockSize);
    reset();
}

void VxClip::reset()
{
    lastIn[0] = lastIn[1] = 0.0f;
    // reset may run before prepare, when there is no oversampler yet.
    if (oversampling != nullptr)
        oversampling->reset();
}

float VxClip::getLatencyInSamples() const noexcept
{
    return oversampling != nullptr ? oversampling->getLatencyInSamples() : 0.0f;
}

namespace
{
    constexpr float level = VxClip::clipLevel;

    // Picks a where the mask bits are set and b elsewhere. The masks come from SSE comparisons, so
    // each lane is all ones or all zeros.
    inline __m128 select (__m128 mask, __m128 a, __m128 b) noexcept
    {
        return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b));
    }

    /** Mean of the hard clip curve between each previous input p and input x: the divided
        difference of its antiderivative, written as sums of same-signed terms so that inputs
        a hair apart lose no precision. */
    inline __m128 hardClip4 (__m128 x, __m128 p) noexcept
    {
        // The antiderivative at u is U(u - U) + U^2/2, with U the clamped value, and num below is
        // its difference between x and p. Worked: x = 2, p = 0 gives X = 0.99, P = 0 and num =
        // 0.99 * 1.01 + 0.5 * 0.9801 = 1.48995. Dividing by 2 gives 0.745, the mean of the clip
        // curve over 0..2.
        const auto X = vx::shaper::clamp (x, -level, level);
        const auto P = vx::shaper::clamp (p, -level, level);
        const auto dx = _mm_sub_ps (x, p);
        const auto half = _mm_set1_ps (0.5f);

        const auto num = _mm_sub_ps (_mm_add_ps (_mm_mul_ps (X, _mm_sub_ps (x, X)),
                                                 _mm_mul_ps (_mm_mul_ps (_mm_sub_ps (X, P), _mm_add_ps (X, P)), half)),
                                     _mm_mul_ps (P, _mm_sub_ps (p, P)));
        // Equal clamped values: both beyond the same side, or x == p (the curve itself). A
        // nonzero step, however small, divides cleanly: the terms above share one sign.
        return select (_mm_cmpeq_ps (X, P), X, _mm_div_ps (num, dx));
    }

    inline float hardClip1 (float x, float p) noexcept
    {
        // Scalar form through lane 0 of the vector code, so tail samples get exactly the
        // arithmetic of the vector body.
        return _mm_cvtss_f32 (hardClip4 (_mm_set_ss (x), _mm_set_ss (p)));
    }

    inline __m128 softClip4 (__m128 x) noexcept
    {
        // Computes x / sqrt(x^2 + 1), an odd curve bounded by +-1: x = 1 gives 0.707 and x = 3
        // gives 0.949. The reciprocal comes from vx::shaper::rcpNewton, so the vector body and the
        // double-precision tail below may differ in the last bits.
        const auto d = _mm_sqrt_ps (_mm_add_ps (_mm_mul_ps (x, x), _mm_set1_ps (1.0f)));
        return _mm_mul_ps (vx::shaper::rcpNewton (d), x);
    }

    inline __m128 cubicClip4 (__m128 x) noexcept
    {
        // The input is clamped to +-clipLevel before v - v^3/3 is formed, so the output peaks at
        // 0.99 * (1 - 0.9801 / 3) = 0.667 and stays flat beyond.
        const auto v = vx::shaper::clamp (x, -level, level);
        return _mm_mul_ps (v, _mm_sub_ps (_mm_set1_ps (1.0f), _mm_mul_ps (_mm_mul_ps (v, v), _mm_set1_ps (oneThird))));
    }

    inline __m128 sinClip4 (__m128 x) noexcept
    {
        // The scaled argument is held within +-sinArgLimit, so every input larger in magnitude
        // than sinArgLimit / sinInputScale gives the same output as that limit. An input of 1
        // gives an argument of 1.570796 and about 0.85 out.
        const auto arg = vx::shaper::clamp (_mm_mul_ps (x, _mm_set1_ps (VxClip::sinInputScale)),
                                            -VxClip::sinArgLimit, VxClip::sinArgLimit);
        return _mm_mul_ps (vx::shaper::sin (arg), _mm_set1_ps (VxClip::sinOutputScale));
    }
}

void VxClip::processHardClip (float* samples, float& lastIn, int count) noexcept
{
    // Each output is the mean of the curve over the step from the previous input, so it never
    // leaves +-clipLevel and small signals pass as the mean of neighbouring inputs.
    auto previous = lastIn;
    int i = 0;
    // Lane k's previous input is lane k-1, and lane 0's is the last sample of the prior group or
    // lastIn. The byte shift moves each lane up one, and move_ss puts previous into lane 0.
    for (; i + 4 <= count; i += 4)
    {
        const auto x = _mm_loadu_ps (samples + i);
        const auto shifted = _mm_castsi128_ps (_mm_slli_si128 (_mm_castps_si128 (x), 4));
        const auto p = _mm_move_ss (shifted, _mm_set_ss (previous));
        // Read before the store below overwrites samples[i + 3] with its clipped value.
        previous = samples[i + 3];
        _mm_storeu_ps (samples + i, hardClip4 (x, p));
    }
    for (; i < count; ++i)
    {
        const auto x = samples[i];
        samples[i] = hardClip1 (x, previous);
        previous = x;
    }
    // Carried into the next call, so the averaging joins blocks without a step from zero.
    lastIn = previous;
}

void VxClip::processSoftClip (float* samples, int count) noexcept
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        _mm_storeu_ps (samples + i, softClip4 (_mm_loadu_ps (samples + i)));
    for (; i < count; ++i)
    {
        const auto x = (double) samples[i];
        samples[i] = (float) (x / std::sqrt (x * x + 1.0));
    }
}

void VxClip::processCubicClip (float* samples, int count) noexcept
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        _mm_storeu_ps (samples + i, cubicClip4 (_mm_loadu_ps (samples + i)));
    for (; i < count; ++i)
    {
        const auto v = juce::jlimit (-clipLevel, clipLevel, samples[i]);
        samples[i] = v * (1.0f - v * v * oneThird);
    }
}

void VxClip::processSinClip (float* samples, int count) noexcept
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        _mm_storeu_ps (samples + i, sinClip4 (_mm_loadu_ps (samples + i)));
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

    // When bypassed or not yet prepared, the block passes through unprocessed; it is copied only
    // when input and output are separate blocks.
    if (context.isBypassed || oversampling == nullptr)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            out.copyFrom (in);
        return;
    }

    // Up-sampling, the curve and down-sampling run frame by frame (both channels and both
    // polyphase branches in one vector), so the two filter recursions overlap. Channels
    // beyond those prepared pass unchanged.
    const auto numChannels = juce::jmin (out.getNumChannels(), oversampling->getNumChannels());
    auto outSubset = out.getSubsetChannelBlock (0, numChannels);
    const auto inSubset = in.getSubsetChannelBlock (0, numChannels);

    switch (clipMode)
    {
        case hard:
        {
            // Lanes are (L even, L odd, R even, R odd); each one's previous input is the lane
            // before it in time.
            auto last = _mm_setr_ps (0.0f, lastIn[0], 0.0f, lastIn[1]);
            oversampling->processFused (inSubset, outSubset, [&last] (__m128 v)
            {
                // Builds the previous vector (last L odd, current L even, last R odd, current R
                // even). The first shuffle gathers lanes 1 and 3 of last with lanes 0 and 2 of v,
                // and the second puts them in that order.
                const auto t = _mm_shuffle_ps (last, v, _MM_SHUFFLE (2, 0, 3, 1));
                const auto previous = _mm_shuffle_ps (t, t, _MM_SHUFFLE (3, 1, 2, 0));
                // The whole frame is kept, but only its odd lanes 1 and 3 are read as previous on
                // the next frame.
                last = v;
                return hardClip4 (v, previous);
            });
            alignas (16) float lanes[4];
            _mm_store_ps (lanes, last);
            // The odd branch holds the later of each frame's two samples, so it is the previous
            // input for the next block's first even sample.
            lastIn[0] = lanes[1];
            lastIn[1] = lanes[3];
            break;
        }
        case soft:  oversampling->processFused (inSubset, outSubset, softClip4); break;
        case cubic: oversampling->processFused (inSubset, outSubset, cubicClip4); break;
        case sine:  oversampling->processFused (inSubset, outSubset, sinClip4); break;
        // Unknown modes still run through the up/down filters, so the latency given to the dry
        // path stays the same.
        default:    oversampling->processFused (inSubset, outSubset, [] (__m128 v) { return v; }); break;
    }
}

//==============================================================================
ClipperFx::ClipperFx()
{
    // Zero gain with no ramp takes effect at once, so the wet path is silent until updateParams
    // sets a drive.
    drive.setGainLinear (0.0f);
    drive.setRampDurationSeconds (0.0);
    colourFilter.setType (VxFxOnePole::Type::lowpass);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
    mixer.setWetLatency (0.0f);
}

void ClipperFx::applyColourCutoff()
{
    // Exponential sweep: f = min * (max / min)^colour. With 100 Hz and 21 kHz, a colour of 0.5
    // gives about 1449 Hz and the default 0.99 about 19.9 kHz.
    const auto lo = std::log ((double) colorMinFreq), hi = std::log ((double) colorMaxFreq);
    const auto f = (float) std::exp ((hi - lo) * (double) color.getCurrentValue() + lo);
    // Colour values outside 0..1 would leave the filter's stable range.
    colourFilter.setCutoffFrequency (juce::jlimit (20.0f, colorMaxFreq, f));
}

void ClipperFx::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    // The colour smoother jumps to its target, so a new rate starts with no ramp in flight.
    color.setCurrentAndTargetValue (color.getTargetValue());
    spec = newSpec;
    // The top of the sweep is 0.49 times the rate, capped at 21 kHz: 44.1 kHz gives 21 kHz, and 32
    // kHz gives 15.68 kHz.
    colorMaxFreq = juce::jmin (0.49f * (float) spec.sampleRate, 21000.0f);
    // The ramp length is floor(0.0004 * rate) steps, which is 17 at 44.1 kHz. Each updateParams
    // call takes one step.
    color.reset ((int) std::floor (colourRampSeconds * (float) spec.sampleRate));

    mixer.prepare (spec);
    drive.prepare (spec);
    clip.prepare (spec);
    colourFilter.prepare (spec);
    color.getNextValue();
    applyColourCutoff();

    // The dry path is delayed by the whole-sample part of the oversampler latency; the int cast
    // drops the fraction.
    mixer.setWetLatency ((float) (int) clip.getLatencyInSamples());
    // Set after drive.prepare, so the ramp length is computed from the new rate.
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
    // True when the target changes or a ramp is still running. Only then is the cutoff recomputed,
    // because that needs a log and an exp.
    const auto moved = colourValue != color.getTargetValue() || color.isSmoothing();
    color.setTargetValue (colourValue);
    color.getNextValue();
    if (moved && spec.sampleRate > 0.0)
        applyColourCutoff();

    // 0 to +12 dB.
    const auto db = 12.0f * driveValue;
    // exp(d * 0.6 * ln 10) = 10^(12 d / 20): d = 1 gives 3.98 (+12 dB) and d = 0.5 gives 2.0 (+6
    // dB).
    drive.setGainLinear (db > -100.0f ? std::exp (driveValue * 0.6f * ln10) : 0.0f);

    clip.setClipMode (clipType);

    const auto w = juce::jlimit (0.0f, 1.0f, mixValue);
    // The wet proportion is w^1.5, so the upper part of the control makes most of the change: w =
    // 0.5 gives 0.354.
    mixer.setWetMixProportion (w * std::sqrt (w));
}

void ClipperFx::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& out = context.getOutputBlock();

    // The dry copy is taken before drive and clip change the block in place.
    mixer.pushDrySamples (context.getInputBlock());
    vx::blockops::applyGain (drive, context);
    clip.process (context);

    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            out.copyFrom (context.getInputBlock());
    }
    else
    {
        // The filter runs on no more channels than were prepared and than it supports; any further
        // channels stay unfiltered.
        const auto numChannels = juce::jmin (out.getNumChannels(), (size_t) spec.numChannels, (size_t) VxFxOnePole::maxChannels);
        if (numChannels == 2)
            colourFilter.processStereo (out.getChannelPointer (0), out.getChannelPointer (1), (int) out.getNumSamples());
        else if (numChannels == 1)
            colourFilter.process (out.getChannelPointer (0), (int) out.getNumSamples(), 0);
        colourFilter.snapToZero();
    }

    // Mixing runs in bypass as well.
    mixer.mixWetSamples (out);
}
