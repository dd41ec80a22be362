#pragma once

#include <juce_dsp/juce_dsp.h>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define VX_HAS_SSE2 1
#else
 #define VX_HAS_SSE2 0
#endif

/** Four-lane single-precision sine and cosine (Cephes polynomials), shared by the
    carriers of the ring modulators, the frequency shifters and the sine drive. */
namespace vxsimd
{
    // Range-reduction and polynomial constants of the single-precision Cephes routines.
    constexpr float fourOverPi = 1.27323954473516f;
    constexpr float piOver4Part1 = 0.78515625f;
    constexpr float piOver4Part2 = 2.4187564849853515625e-4f;
    constexpr float piOver4Part3 = 3.77489497744594108e-8f;
    constexpr float sinCoef0 = -1.9515295891e-4f;
    constexpr float sinCoef1 = 8.3321608736e-3f;
    constexpr float sinCoef2 = -1.6666654611e-1f;
    constexpr float cosCoef0 = 2.443315711809948e-5f;
    constexpr float cosCoef1 = -1.388731625493765e-3f;
    constexpr float cosCoef2 = 4.166664568298827e-2f;
    constexpr float twoPi = 6.2831855f;
    constexpr float maxArgument = 8388608.0f;

    /** One lane of the same method, for platforms without SSE2 and for checking the lanes. */
    inline void sinCosLane (float x, float& sinOut, float& cosOut) noexcept
    {
        const bool negative = std::signbit (x);
        // Bounded as in the vector form; NaN takes the integer the SSE conversion gives it.
        const float a = std::fabs (x) < maxArgument ? std::fabs (x) : (std::isnan (x) ? x : maxArgument);
        const float q = a * fourOverPi;
        int32_t j = q < 2.0e9f ? (int32_t) q : INT32_MIN;
        j = (int32_t) (((uint32_t) j + 1u) & ~1u);
        const auto y = (float) j;
        const float r = ((a - y * piOver4Part1) - y * piOver4Part2) - y * piOver4Part3;
        const float z = r * r;
        const float ps = ((sinCoef0 * z + sinCoef1) * z + sinCoef2) * z * r + r;
        const float pc = ((cosCoef0 * z + cosCoef1) * z + cosCoef2) * z * z - 0.5f * z + 1.0f;

        float s = (j & 2) != 0 ? pc : ps;
        if (negative != ((j & 4) != 0))
            s = -s;

        const int32_t k = j - 2;
        float c = (k & 2) != 0 ? pc : ps;
        if ((k & 4) == 0)
            c = -c;

        sinOut = s;
        cosOut = c;
    }

   #if VX_HAS_SSE2
    inline void sincos_ps (__m128 x, __m128& sinOut, __m128& cosOut) noexcept
    {
        const __m128 signMask = _mm_castsi128_ps (_mm_set1_epi32 ((int) 0x80000000));
        __m128 signBit = _mm_and_ps (x, signMask);
        // Bounded so that the octant index fits an int: huge inputs stay finite.
        x = _mm_min_ps (_mm_andnot_ps (signMask, x), _mm_set1_ps (maxArgument));

        __m128i j = _mm_cvttps_epi32 (_mm_mul_ps (x, _mm_set1_ps (fourOverPi)));
        j = _mm_add_epi32 (j, _mm_set1_epi32 (1));
        j = _mm_and_si128 (j, _mm_set1_epi32 (~1));
        const __m128 y = _mm_cvtepi32_ps (j);

        x = _mm_sub_ps (x, _mm_mul_ps (y, _mm_set1_ps (piOver4Part1)));
        x = _mm_sub_ps (x, _mm_mul_ps (y, _mm_set1_ps (piOver4Part2)));
        x = _mm_sub_ps (x, _mm_mul_ps (y, _mm_set1_ps (piOver4Part3)));
        const __m128 z = _mm_mul_ps (x, x);

        __m128 pc = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (cosCoef0), z), _mm_set1_ps (cosCoef1));
        pc = _mm_add_ps (_mm_mul_ps (pc, z), _mm_set1_ps (cosCoef2));
        pc = _mm_mul_ps (_mm_mul_ps (pc, z), z);
        pc = _mm_sub_ps (pc, _mm_mul_ps (z, _mm_set1_ps (0.5f)));
        pc = _mm_add_ps (pc, _mm_set1_ps (1.0f));

        __m128 ps = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (sinCoef0), z), _mm_set1_ps (sinCoef1));
        ps = _mm_add_ps (_mm_mul_ps (ps, z), _mm_set1_ps (sinCoef2));
        ps = _mm_add_ps (_mm_mul_ps (_mm_mul_ps (ps, z), x), x);

        const __m128i two = _mm_set1_epi32 (2);
        const __m128i four = _mm_set1_epi32 (4);

        // Sine: the cosine polynomial where bit 1 of j is set; sign flipped by bit 2.
        const __m128 sinUsesPc = _mm_castsi128_ps (_mm_cmpeq_epi32 (_mm_and_si128 (j, two), two));
        __m128 s = _mm_or_ps (_mm_and_ps (sinUsesPc, pc), _mm_andnot_ps (sinUsesPc, ps));
        signBit = _mm_xor_ps (signBit, _mm_castsi128_ps (_mm_slli_epi32 (_mm_and_si128 (j, four), 29)));
        sinOut = _mm_xor_ps (s, signBit);

        // Cosine: the same selection on j - 2, negated where bit 2 of j - 2 is clear.
        const __m128i k = _mm_sub_epi32 (j, two);
        const __m128 cosUsesPc = _mm_castsi128_ps (_mm_cmpeq_epi32 (_mm_and_si128 (k, two), two));
        __m128 c = _mm_or_ps (_mm_and_ps (cosUsesPc, pc), _mm_andnot_ps (cosUsesPc, ps));
        const __m128 cosSign = _mm_castsi128_ps (_mm_slli_epi32 (_mm_andnot_si128 (k, four), 29));
        cosOut = _mm_xor_ps (c, cosSign);
    }

    inline __m128 sin_ps (__m128 x) noexcept { __m128 s, c; sincos_ps (x, s, c); return s; }
    inline __m128 cos_ps (__m128 x) noexcept { __m128 s, c; sincos_ps (x, s, c); return c; }
   #endif

    /** Four values at a time from memory: in and out may alias. */
    inline void sin_ps (const float* in, float* out) noexcept
    {
       #if VX_HAS_SSE2
        _mm_storeu_ps (out, sin_ps (_mm_loadu_ps (in)));
       #else
        float c;
        for (int i = 0; i < 4; ++i)
            sinCosLane (in[i], out[i], c);
       #endif
    }

    inline void cos_ps (const float* in, float* out) noexcept
    {
       #if VX_HAS_SSE2
        _mm_storeu_ps (out, cos_ps (_mm_loadu_ps (in)));
       #else
        float s;
        for (int i = 0; i < 4; ++i)
            sinCosLane (in[i], s, out[i]);
       #endif
    }

    inline void sincos_ps (const float* in, float* sinOut, float* cosOut) noexcept
    {
       #if VX_HAS_SSE2
        __m128 s, c;
        sincos_ps (_mm_loadu_ps (in), s, c);
        _mm_storeu_ps (sinOut, s);
        _mm_storeu_ps (cosOut, c);
       #else
        for (int i = 0; i < 4; ++i)
        {
            float s, c;
            sinCosLane (in[i], s, c);
            sinOut[i] = s;
            cosOut[i] = c;
        }
       #endif
    }

    /** Carrier conversion: every phase (in cycles) of phaseToSin becomes sin(2 pi v) in place
        and cosOut receives cos(2 pi v). Groups of four use the vector routine, the last
        n mod 4 samples the library functions. */
    inline void phaseToCarrier (float* phaseToSin, float* cosOut, int numSamples) noexcept
    {
        const int grouped = numSamples > 0 ? (numSamples & ~3) : 0;
        float arg[4];

        for (int i = 0; i < grouped; i += 4)
        {
            for (int l = 0; l < 4; ++l)
                arg[l] = phaseToSin[i + l] * twoPi;
            sincos_ps (arg, phaseToSin + i, cosOut + i);
        }

        for (int i = grouped; i < numSamples; ++i)
        {
            const float a = phaseToSin[i] * twoPi;
            phaseToSin[i] = std::sin (a);
            cosOut[i] = std::cos (a);
        }
    }
}

using vxsimd::sin_ps;
using vxsimd::cos_ps;

/** Carrier phase in cycles that runs backwards for negative rates. The owner prepares and
    resets it (prepare/reset below do exactly what an owner does) and sets the rate per block. */
template <typename SampleType>
class BiPhasor
{
public:
    static_assert (std::is_floating_point_v<SampleType>);

    BiPhasor() = default;

    /** Owner's preparation: 10 ms rate ramp; rates below 1000 Hz count as 1000 for the step. */
    void prepare (double newSampleRate) noexcept
    {
        sampleRate = (SampleType) newSampleRate;
        inverseRate = (SampleType) 1 / juce::jmax ((SampleType) 1000, sampleRate);
        if (! std::isfinite (inverseRate))
            inverseRate = (SampleType) 1 / (SampleType) 1000;
        rateRamp.reset ((int) std::floor (0.01 * juce::jmax (0.0, (double) sampleRate)));
        increment = std::abs (rate) * inverseRate;
    }

    void reset() noexcept
    {
        phase = 0;
        rateRamp.setCurrentAndTargetValue (rateRamp.getTargetValue());
    }

    void setRate (SampleType newRate) noexcept
    {
        // A non-finite rate would poison the phase for good.
        if (! std::isfinite (newRate))
            return;

        rate = newRate;
        reverse = newRate < 0;
        rateRamp.setTargetValue (std::abs (newRate));
        increment = std::abs (newRate) * inverseRate;
    }

    /** Writes the phase before each step into channel 0; a two-channel block gets a copy in
        channel 1. Audio thread: no allocation. */
    void process (const juce::dsp::ProcessContextReplacing<SampleType>& context) noexcept
    {
        auto& block = context.getOutputBlock();
        const auto n = (int) block.getNumSamples();
        if (block.getNumChannels() == 0 || n <= 0)
            return;

        auto* out = block.getChannelPointer (0);
        const SampleType direction = reverse ? (SampleType) -1 : (SampleType) 1;

        // With a finite phase in [0, 1] and steps of at most half a cycle the wrapped phase is
        // always finite: the loop then skips the finiteness test, which would otherwise sit
        // in the chain from one sample to the next.
        const auto bounded = [] (SampleType x) { return std::abs (x) <= (SampleType) 0.5; };
        const bool safe = phase >= 0 && phase <= 1 && bounded (increment)
                          && bounded (inverseRate * rateRamp.getCurrentValue()) && bounded (inverseRate * rateRamp.getTargetValue());

        if (safe)
        {
            // Locals: the stores to the output could otherwise alias the phase and the ramp.
            auto p = phase;
            auto ramp = rateRamp;
            const SampleType step = direction * increment;
            int i = 0;
            for (; i < n && ramp.isSmoothing(); ++i)
            {
                out[i] = p;
                p = wrapInRange (p + direction * inverseRate * ramp.getNextValue());
            }
            for (; i < n; ++i)
            {
                out[i] = p;
                p = wrapInRange (p + step);
            }
            phase = p;
            rateRamp = ramp;
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                out[i] = phase;
                const SampleType step = rateRamp.isSmoothing() ? direction * inverseRate * rateRamp.getNextValue()
                                                               : direction * increment;
                phase = wrap (phase + step);
            }
        }

        if (block.getNumChannels() == 2)
            juce::FloatVectorOperations::copy (block.getChannelPointer (1), out, n);
    }

    /** Brings a phase back into [0, 1] by whole cycles; exactly 1 stays 1. */
    static SampleType wrap (SampleType p) noexcept
    {
        if (p > 1)
        {
            p -= 1;
            if (p > 1)
                p -= std::ceil (p - 1);
        }
        else if (p < 0)
        {
            p += 1;
            if (p < 0)
                p -= std::floor (p);
        }

        return std::isfinite (p) ? p : (SampleType) 0;
    }

    /** wrap for a phase known to be within [-1, 2]: the same result without the finiteness test. */
    static SampleType wrapInRange (SampleType p) noexcept
    {
        if (p > 1)
            p -= 1;
        else if (p < 0)
            p += 1;
        return p;
    }

    SampleType sampleRate = 44100;
    SampleType inverseRate = (SampleType) 1 / (SampleType) 44100;
    SampleType phase = 0;
    SampleType rate = 0;
    SampleType increment = 0;
    bool reverse = false;
    juce::SmoothedValue<SampleType, juce::ValueSmoothingTypes::Linear> rateRamp { 0 };
};
