/*
 * Shapes 0..1 LFO phases in channel 0 into waveforms, in place. Both the full pass and the
 * two-index pass go through runRange. Whole groups of four are computed in single precision, with
 * a vector sine, the curved-ramp lanes, or stepShape lane by lane. Samples after the last whole
 * group use shape in double. Because every index always lands on the same path,
 * processLfoWaveformAt can recompute just two groups and match the full pass exactly.
 */
#include "dsp/ModWaveformGenerator.h"

#include "dsp/BiPhasor.h"
#include "dsp/VxBlockOps.h"

#include <cmath>

namespace
{
    using Gen = ModWaveformGenerator;

    /** x / (e^(4.3 - 10x) + x) for four lanes: a Cephes-style single-precision exponential
        (argument limited to +-88.3763) and a reciprocal estimate refined by one Newton step. */
    void curvedRampLanes (const float* x, float* out) noexcept
    {
       #if VX_HAS_SSE2
        const __m128 xv = _mm_loadu_ps (x);
        // a = 4.3 - 10x, clamped so the exponential stays inside float range.
        __m128 a = _mm_sub_ps (_mm_set1_ps (Gen::curveShift), _mm_mul_ps (_mm_set1_ps (Gen::curveSlope), xv));
        a = _mm_min_ps (_mm_max_ps (a, _mm_set1_ps (-Gen::expLimit)), _mm_set1_ps (Gen::expLimit));

        __m128 fx = _mm_add_ps (_mm_mul_ps (a, _mm_set1_ps (1.44269504088896341f)), _mm_set1_ps (0.5f));
        __m128i emm0 = _mm_cvttps_epi32 (fx);
        __m128 tmp = _mm_cvtepi32_ps (emm0);
        // Truncation rounds negative values up; subtracting 1 where that happened gives the floor.
        fx = _mm_sub_ps (tmp, _mm_and_ps (_mm_cmpgt_ps (tmp, fx), _mm_set1_ps (1.0f)));   // floor
        a = _mm_sub_ps (a, _mm_mul_ps (fx, _mm_set1_ps (0.693359375f)));
        a = _mm_sub_ps (a, _mm_mul_ps (fx, _mm_set1_ps (-2.12194440e-4f)));

        __m128 y = _mm_set1_ps (1.9875691500e-4f);
        y = _mm_add_ps (_mm_mul_ps (y, a), _mm_set1_ps (1.3981999507e-3f));
        y = _mm_add_ps (_mm_mul_ps (y, a), _mm_set1_ps (8.3334519073e-3f));
        y = _mm_add_ps (_mm_mul_ps (y, a), _mm_set1_ps (4.1665795894e-2f));
        y = _mm_add_ps (_mm_mul_ps (y, a), _mm_set1_ps (1.6666665459e-1f));
        y = _mm_add_ps (_mm_mul_ps (y, a), _mm_set1_ps (5.0000001201e-1f));
        y = _mm_add_ps (_mm_add_ps (_mm_mul_ps (_mm_mul_ps (y, a), a), a), _mm_set1_ps (1.0f));

        // The integer part is shifted into the float exponent field, giving 2^fx, and the
        // polynomial result is scaled by it.
        emm0 = _mm_slli_epi32 (_mm_add_epi32 (_mm_cvttps_epi32 (fx), _mm_set1_epi32 (127)), 23);
        const __m128 e = _mm_mul_ps (y, _mm_castsi128_ps (emm0));

        const __m128 d = _mm_add_ps (e, xv);
        // _mm_rcp_ps is only approximate; one Newton step r·(2 - d·r) sharpens it before the
        // division is replaced by a multiply. For example, x = 0.43 gives a = 0 and an output of
        // 0.43/1.43 ≈ 0.30; x = 1 gives about 0.9967.
        __m128 r = _mm_rcp_ps (d);
        r = _mm_mul_ps (r, _mm_sub_ps (_mm_set1_ps (2.0f), _mm_mul_ps (d, r)));
        _mm_storeu_ps (out, _mm_mul_ps (xv, r));
       #else
        // Float fallback with the same clamp; it can differ slightly from the vector path.
        for (int l = 0; l < 4; ++l)
        {
            const float a = juce::jlimit (-Gen::expLimit, Gen::expLimit, Gen::curveShift - Gen::curveSlope * x[l]);
            out[l] = x[l] / (std::exp (a) + x[l]);
        }
       #endif
    }

    // Inclusive boundaries decide ties: twoStep at exactly a third gives 0. upDown gives 0.65 at x
    // = 0.35, 0.5 at x = 0.5, and 1.85714·0.8 - 0.85714 ≈ 0.629 at x = 0.8.
    float stepShape (int type, float x) noexcept
    {
        switch (type)
        {
            case Gen::triangle:  return x <= 0.5f ? 2.0f * x : 2.0f - 2.0f * x;
            case Gen::rampUp:    return x;
            case Gen::upDown:    return x < Gen::upDownLow ? Gen::upDownSlope * x
                                      : (x < Gen::upDownHigh ? 1.0f - x : Gen::upDownSlope * x - Gen::upDownOffset);
            case Gen::rectangle: return x < 0.5f ? 0.0f : 1.0f;
            case Gen::twoStep:   return x <= Gen::third ? 0.0f : (x <= Gen::twoThirds ? 0.5f : 1.0f);
            case Gen::threeStep: return x <= 0.25f ? 0.0f : (x <= 0.5f ? Gen::third : (x <= 0.75f ? Gen::twoThirds : 1.0f));
            default:             return x;
        }
    }

    /** Grouped form: four lanes at a time in single precision (vector sine, clamped
        exponential) for the samples [from, to) below the last whole group, which start on a
        group; the remaining samples take the scalar double-precision form. */
    void runRange (float* x, int n, int type, bool invert, int from, int to) noexcept
    {
        // n rounded down to a multiple of 4: n = 10 gives 8, so samples 8 and 9 always take the
        // double path.
        const int grouped = n & ~3;
        const int groupEnd = juce::jmin (grouped, to);

        // from must be a multiple of 4, or the lanes would straddle the groups the full pass uses.
        for (int i = from; i < groupEnd; i += 4)
        {
            float lane[4];
            if (type == Gen::sine)
            {
                float arg[4];
                for (int l = 0; l < 4; ++l)
                    arg[l] = vxsimd::twoPi * (x[i + l] + 0.75f);
                vxsimd::sin_ps (arg, lane);
                for (int l = 0; l < 4; ++l)
                    lane[l] = (1.0f + lane[l]) * 0.5f;
            }
            else if (type == Gen::curvedRampUp)
            {
                curvedRampLanes (x + i, lane);
            }
            else
            {
                for (int l = 0; l < 4; ++l)
                    lane[l] = stepShape (type, x[i + l]);
            }

            for (int l = 0; l < 4; ++l)
                x[i + l] = invert ? 1.0f - lane[l] : lane[l];
        }

        // Starting at max(grouped, from) keeps a range that begins inside the tail from re-shaping
        // grouped samples.
        for (int i = juce::jmax (grouped, from); i < to; ++i)
        {
            const float w = Gen::shape (type, x[i]);
            x[i] = invert ? 1.0f - w : w;
        }
    }

    void run (juce::dsp::AudioBlock<float>& block, int type, bool invert) noexcept
    {
        // Empty blocks and unknown types leave the phases untouched.
        if (block.getNumChannels() == 0 || type < 0 || type >= Gen::numWaveforms)
            return;
        const int n = (int) block.getNumSamples();
        runRange (block.getChannelPointer (0), n, type, invert, 0, n);
    }
}

float ModWaveformGenerator::shape (int type, float x) noexcept
{
    // Double precision: x = 0.25 gives sin(2π) = 0, so 0.5.
    if (type == sine)
        return (float) ((1.0 + std::sin (2.0 * juce::MathConstants<double>::pi * ((double) x + 0.75))) * 0.5);
    if (type == curvedRampUp)
        return (float) ((double) x / (std::exp ((double) curveShift - (double) curveSlope * x) + (double) x));
    return stepShape (type, x);
}

void ModWaveformGenerator::processLfoWaveform (juce::dsp::AudioBlock<float>& block, int type, bool invert) const noexcept
{
    run (block, type, invert);
}

void ModWaveformGenerator::processLfoWaveformAt (juce::dsp::AudioBlock<float>& block, int type, bool invert, int first, int second) const noexcept
{
    const int n = (int) block.getNumSamples();
    if (block.getNumChannels() == 0 || type < 0 || type >= numWaveforms || n <= 0)
        return;

    int a0, a1, b0, b1;
    // Indices are clamped into the block; each span from groupSpan is then shaped by runRange.
    vx::blockops::groupSpan (juce::jlimit (0, n - 1, first), n, a0, a1);
    vx::blockops::groupSpan (juce::jlimit (0, n - 1, second), n, b0, b1);
    auto* x = block.getChannelPointer (0);
    runRange (x, n, type, invert, a0, a1);
    // Shaping works in place: a group already shaped is not shaped again.
    if (b0 != a0)
        runRange (x, n, type, invert, b0, b1);
}

// Fixed-type wrappers around the full-block pass.
void ModWaveformGenerator::generateSin (juce::dsp::AudioBlock<float>& b, bool inv) const noexcept      { run (b, sine, inv); }
void ModWaveformGenerator::generateTri (juce::dsp::AudioBlock<float>& b, bool inv) const noexcept      { run (b, triangle, inv); }
void ModWaveformGenerator::generateUp (juce::dsp::AudioBlock<float>& b, bool inv) const noexcept       { run (b, rampUp, inv); }
void ModWaveformGenerator::generateUpCurve (juce::dsp::AudioBlock<float>& b, bool inv) const noexcept  { run (b, curvedRampUp, inv); }
void ModWaveformGenerator::generateUpDown (juce::dsp::AudioBlock<float>& b, bool inv) const noexcept   { run (b, upDown, inv); }
void ModWaveformGenerator::generateRect (juce::dsp::AudioBlock<float>& b, bool inv) const noexcept     { run (b, rectangle, inv); }
void ModWaveformGenerator::generate2step (juce::dsp::AudioBlock<float>& b, bool inv) const noexcept    { run (b, twoStep, inv); }
void ModWaveformGenerator::generate3step (juce::dsp::AudioBlock<float>& b, bool inv) const noexcept    { run (b, threeStep, inv); }
