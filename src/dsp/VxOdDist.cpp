/*
 * Runs one of three waveshapers, chosen by mode, over up to two channels, with each channel's
 * drive gliding on its own ramp. updateParams sets the mode, the drive targets, the output gain
 * and the wet proportion. process first hands the input to the mixer as the dry signal, then
 * shapes in place, applies the output gain and mixes wet against dry. The distortion mode
 * high-passes a copy of each channel, shapes that band against the unfiltered copy, then
 * low-passes the result. Each shaper has a four-sample SSE path and a scalar tail with the same
 * arithmetic as the static curves.
 */
#include "dsp/VxOdDist.h"

#include "dsp/VxBlockOps.h"
#include "dsp/VxShaperSimd.h"
#include <cmath>
#include <limits>

namespace
{
    constexpr float ln10 = 2.3025851f;
    constexpr float halfPi = 1.5707964f;
    constexpr float wScale = 0.31415927f;
    // Below this drive the sine argument nears 0 and its normaliser is held at 100.
    constexpr float normFloorDrive = -0.005680751f;
    constexpr double normAtFloor = 100.00167;

    // w = (12d + 0.1)·pi/10, so drive 0 gives 0.0314 and drive 1 gives 3.80.
    inline float overdriveW (float d) noexcept { return (12.0f * d + 0.1f) * wScale; }

    // norm = 1/sin(w) scales sin(w·x) so that an input of 1 reads exactly 1 while w ≤ pi/2, which
    // holds for drives up to about 0.408. Above that, norm is 1 and larger inputs fold over the
    // sine's peak. Drive 0 gives norm ≈ 31.8.
    inline float overdriveNorm (float d, float w) noexcept
    {
        return d < normFloorDrive ? (float) normAtFloor
                                  : (float) (1.0 / std::sin ((double) juce::jmin (w, halfPi)));
    }

    // Drive 0 amplifies the high band by 11.851 and drive 1 by 118.234.
    inline float distGain (float d) noexcept { return 11.851f + 106.383f * d; }

    /** Per-channel drive ramp read once per group of four samples, once per sample after. */
    template <typename Ramp, typename GroupFn, typename SampleFn>
    void runGrouped (Ramp& ramp, int count, GroupFn&& group, SampleFn&& single)
    {
        // With a 64-sample block, group runs 16 times and the ramp advances 16 steps. A 66-sample
        // block adds two single calls, for 18 steps.
        int i = 0;
        for (; i + 4 <= count; i += 4)
            group (i, ramp.getNextValue());
        for (; i < count; ++i)
            single (i, ramp.getNextValue());
    }
}

//==============================================================================
VxOdDist::VxOdDist()
{
    lowPass.setType (VxFxOnePole::Type::lowpass);
    highPass.setType (VxFxOnePole::Type::highpass);
    // Output is silent until updateParams sets a level.
    outputGain.setGainLinear (0.0f);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::squareRoot3dB);
}

void VxOdDist::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = juce::jmax ((float) spec.sampleRate, 8000.0f);
    preparedChannels = juce::jmin ((size_t) spec.numChannels, (size_t) 2);

    // At 48 kHz the drive ramps get floor(0.008 · 48000) = 384 steps. Since the ramps advance once
    // per four-sample group, a glide can span up to four times as many samples.
    const auto steps = (int) std::floor (driveRampSeconds * (float) spec.sampleRate);
    for (auto& d : drive)
        d.reset (steps);

    lowPass.prepare (spec);
    lowPass.setCutoffFrequency (lowPassHz);
    highPass.prepare (spec);
    highPass.setCutoffFrequency (highPassHz);

    // The buffer has four channels: 0 and 1 hold dry copies, and 2 and 3 hold the high-passed band
    // for the distortion mode. Its length bounds the piece size in process.
    workBuffer.setSize (4, (int) spec.maximumBlockSize, false, true, false);

    mixer.prepare (spec);

    outputGain.prepare (spec);
    outputGain.setRampDurationSeconds ((double) levelRampSeconds);
    reset();
}

void VxOdDist::reset()
{
    // Drive ramps jump to their targets, so playback after a reset does not glide from a stale
    // value.
    for (auto& d : drive)
        d.setCurrentAndTargetValue (d.getTargetValue());
    highPass.reset();
    lowPass.reset();
    outputGain.reset();
}

void VxOdDist::updateParams (const Params& p)
{
    updateParams (std::get<0> (p), std::get<1> (p), std::get<2> (p), std::get<3> (p));
}

void VxOdDist::updateParams (int newMode, float driveValue, float levelValue, float mixValue)
{
    mode = newMode;
    for (auto& d : drive)
        d.setTargetValue (driveValue);

    // Level 0..1 maps to −12..+12 dB, converted as 10^(dB/20). Level 0.5 gives gain 1, and level 1
    // gives about 3.98.
    const auto db = 24.0f * levelValue - 12.0f;
    outputGain.setGainLinear (db > -100.0f ? std::exp (db * 0.05f * ln10) : 0.0f);
    mixer.setWetMixProportion (mixValue);
}

//==============================================================================
float VxOdDist::overdrive (float x, float d) noexcept
{
    const auto w = overdriveW (d);
    return std::sin (w * x) * overdriveNorm (d, w);
}

float VxOdDist::distortion (float h, float x, float d) noexcept
{
    // f is capped at ±25/24, just past the peak of 1.5f − 0.5f³ at f = 1. The cubic there gives
    // about 0.997, or about 0.957 after the 0.96 factor. The dry input is then added, and the sum
    // is clamped to ±1.4 and halved.
    const auto f = juce::jlimit (-1.0f, 1.0f, distGain (d) * h) * 1.0416666f;
    return juce::jlimit (-1.4f, 1.4f, 0.96f * (1.5f * f - 0.5f * f * f * f) + x) * 0.5f;
}

float VxOdDist::saturation (float x, float d) noexcept
{
    // t is the knee threshold 1 − d, never above 1. At d = 0.5, |x| = 0.75 gives r = 0.5 and an
    // output of 0.7, while |x| = 1 gives 0.75, the value the a > 1 branch holds, so the curve is
    // continuous at 1. At d = 0, inputs up to 1 pass and larger ones read 1.
    const auto t = juce::jmin (1.0f - d, 1.0f);
    auto a = std::abs (x);
    if (a > t && a <= 1.0f)
    {
        const auto r = (a - t) / (1.0f - t);
        a = t + (a - t) / (1.0f + r * r);
    }
    else if (a > 1.0f)
    {
        a = 0.5f * (t + 1.0f);
    }
    return x >= 0.0f ? a : -a;
}

void VxOdDist::processOd (float* s, int channel, int count)
{
    // cachedD starts as NaN, so the first refresh always computes w and norm. Later calls
    // recompute only when the ramp value changes, which skips the sine and division once the drive
    // has settled.
    float cachedD = std::numeric_limits<float>::quiet_NaN(), w = 0.0f, norm = 1.0f;
    auto refresh = [&] (float d)
    {
        if (d != cachedD)
        {
            cachedD = d;
            w = overdriveW (d);
            norm = overdriveNorm (d, w);
        }
    };

    runGrouped (drive[channel], count,
                [&] (int i, float d)
                {
                    refresh (d);
                    // Low and moderate drives keep the arguments within +-pi/4, where the sine is short.
                    const auto arg = _mm_mul_ps (_mm_loadu_ps (s + i), _mm_set1_ps (w));
                    _mm_storeu_ps (s + i, _mm_mul_ps (vx::shaper::sinMostlyFirstOctant (arg), _mm_set1_ps (norm)));
                },
                [&] (int i, float d)
                {
                    refresh (d);
                    s[i] = std::sin (w * s[i]) * norm;
                });
}

void VxOdDist::processDist (float* h, float* x, int channel, int count)
{
    const auto k = _mm_set1_ps (1.0416666f), k096 = _mm_set1_ps (0.96f);
    const auto k15 = _mm_set1_ps (1.5f), k05 = _mm_set1_ps (0.5f);

    runGrouped (drive[channel], count,
                [&] (int i, float d)
                {
                    // Same arithmetic as distortion, four samples at a time; the result replaces
                    // the high-passed band in h.
                    auto f = vx::shaper::clamp (_mm_mul_ps (_mm_loadu_ps (h + i), _mm_set1_ps (distGain (d))), -1.0f, 1.0f);
                    f = _mm_mul_ps (f, k);
                    const auto f3 = _mm_mul_ps (f, _mm_mul_ps (f, f));
                    const auto shaped = _mm_mul_ps (k096, _mm_sub_ps (_mm_mul_ps (k15, f), _mm_mul_ps (k05, f3)));
                    const auto y = vx::shaper::clamp (_mm_add_ps (shaped, _mm_loadu_ps (x + i)), -1.4f, 1.4f);
                    _mm_storeu_ps (h + i, _mm_mul_ps (y, k05));
                },
                [&] (int i, float d) { h[i] = distortion (h[i], x[i], d); });
}

void VxOdDist::processSat (float* s, int channel, int count)
{
    const auto signMask = _mm_castsi128_ps (_mm_set1_epi32 ((int) 0x80000000));
    const auto one = _mm_set1_ps (1.0f), half = _mm_set1_ps (0.5f);

    runGrouped (drive[channel], count,
                [&] (int i, float d)
                {
                    const auto x = _mm_loadu_ps (s + i);
                    // Every lane computes both the knee and the held top, even where 1 − t is 0 at
                    // drive 0. The masks below keep the knee only for t < |x| ≤ 1 and the top only
                    // for |x| > 1, otherwise |x|, so the unused values are discarded.
                    const auto t = _mm_set1_ps (juce::jmin (1.0f - d, 1.0f));
                    const auto a = _mm_andnot_ps (signMask, x);

                    const auto excess = _mm_sub_ps (a, t);
                    const auto r = _mm_mul_ps (excess, vx::shaper::rcpNewton (_mm_sub_ps (one, t)));
                    const auto knee = _mm_add_ps (t, _mm_mul_ps (excess, vx::shaper::rcpNewton (_mm_add_ps (one, _mm_mul_ps (r, r)))));
                    const auto top = _mm_mul_ps (half, _mm_add_ps (t, one));

                    const auto inKnee = _mm_and_ps (_mm_cmpgt_ps (a, t), _mm_cmple_ps (a, one));
                    const auto over = _mm_cmpgt_ps (a, one);
                    auto y = _mm_or_ps (_mm_and_ps (inKnee, knee), _mm_andnot_ps (inKnee, a));
                    y = _mm_or_ps (_mm_and_ps (over, top), _mm_andnot_ps (over, y));
                    // The input's sign bit is put back onto the shaped magnitude.
                    _mm_storeu_ps (s + i, _mm_or_ps (y, _mm_and_ps (x, signMask)));
                },
                [&] (int i, float d) { s[i] = saturation (s[i], d); });
}

//==============================================================================
void VxOdDist::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& out = context.getOutputBlock();
    if (context.isBypassed)
    {
        if (context.usesSeparateInputAndOutputBlocks())
            out.copyFrom (context.getInputBlock());
        return;
    }

    // Dry samples are taken before shaping, because the output block is written in place and may
    // be the input block.
    mixer.pushDrySamples (context.getInputBlock());

    // Channels beyond those prepared, at most two, are not shaped.
    const auto numChannels = juce::jmin (out.getNumChannels(), preparedChannels);
    const auto n = (int) out.getNumSamples();

    switch (mode)
    {
        case 0:
            for (size_t ch = 0; ch < numChannels; ++ch)
                processOd (out.getChannelPointer (ch), (int) ch, n);
            break;

        case 1:
        {
            // Longer blocks than prepared are taken in pieces of the work buffer's length.
            const auto capacity = workBuffer.getNumSamples();
            // The capacity > 0 test keeps the loop from spinning when the buffer was prepared with
            // a zero block size.
            for (int start = 0; capacity > 0 && start < n; start += capacity)
            {
                const auto len = juce::jmin (capacity, n - start);
                for (size_t ch = 0; ch < numChannels; ++ch)
                {
                    const auto c = (int) ch;
                    const auto* src = out.getChannelPointer (ch) + start;
                    // Channel c keeps the dry copy. Channel c + 2 gets the copy that is
                    // high-passed in place and then overwritten by processDist with the shaped
                    // result.
                    workBuffer.copyFrom (c, 0, src, len);
                    workBuffer.copyFrom (c + 2, 0, src, len);

                    auto* hp = workBuffer.getWritePointer (c + 2);
                    highPass.process (hp, len, c);

                    processDist (hp, workBuffer.getWritePointer (c), c, len);

                    auto* dst = out.getChannelPointer (ch) + start;
                    juce::FloatVectorOperations::multiply (dst, hp, 0.5f, len);
                    lowPass.process (dst, len, c);
                    juce::FloatVectorOperations::multiply (dst, 1.5f, len);
                }
                // Filter states are snapped once per piece, after every channel has run.
                highPass.snapToZero();
                lowPass.snapToZero();
            }
            break;
        }

        case 2:
            for (size_t ch = 0; ch < numChannels; ++ch)
                processSat (out.getChannelPointer (ch), (int) ch, n);
            break;

        // Any other mode leaves the signal unshaped, but output gain and mix still apply.
        default:
            break;
    }

    vx::blockops::applyGain (outputGain, context);
    mixer.mixWetSamples (out);
}
