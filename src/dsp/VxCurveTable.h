#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstddef>
#include <emmintrin.h>
#include <vector>

/** A curve sampled at evenly spaced points over [min, max], read with its input limited to
    that range and linear interpolation between points. The points and every read's arithmetic
    are those of juce::dsp::LookupTableTransform, so both give the same value to the bit; this
    one also reads four inputs at once. Reads neither allocate nor lock; initialise does. */
class VxCurveTable
{
public:
    template <typename Fn>
    void initialise (Fn&& curve, float minInput, float maxInput, std::size_t numPoints)
    {
        jassert (maxInput > minInput && numPoints >= 2);
        minIn = minInput;
        maxIn = maxInput;
        scaler = (float) (numPoints - 1) / (maxInput - minInput);
        offset = -minInput * scaler;
        points.resize (numPoints + 1);
        for (std::size_t i = 0; i < numPoints; ++i)
            points[i] = curve (juce::jlimit (minInput, maxInput, juce::jmap ((float) i, 0.0f, (float) (numPoints - 1), minInput, maxInput)));
        // A guard point, so that a read at the last point may take the point after it.
        points[numPoints] = points[numPoints - 1];
    }

    /** A NaN reads the first point, where the framework's table would read outside itself. */
    float processSample (float x) const noexcept
    {
        const auto index = scaler * juce::jlimit (minIn, maxIn, std::isnan (x) ? minIn : x) + offset;
        const auto i = static_cast<unsigned int> (index);
        const auto f = index - (float) i;
        const auto x0 = points[i];
        const auto x1 = points[i + 1];
        return x0 + f * (x1 - x0);
    }

    /** processSample of each lane. */
    __m128 process4 (__m128 x) const noexcept
    {
        // This operand order keeps the scalar limit's results and sends a NaN to the bottom.
        const auto limited = _mm_min_ps (_mm_set1_ps (maxIn), _mm_max_ps (x, _mm_set1_ps (minIn)));
        const auto index = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (scaler), limited), _mm_set1_ps (offset));
        // The index lies in [0, number of points), where a signed truncation is the unsigned one.
        const auto i = _mm_cvttps_epi32 (index);
        const auto f = _mm_sub_ps (index, _mm_cvtepi32_ps (i));
        alignas (16) int at[4];
        _mm_store_si128 (reinterpret_cast<__m128i*> (at), i);
        const auto* p = points.data();
        const auto x0 = _mm_setr_ps (p[at[0]], p[at[1]], p[at[2]], p[at[3]]);
        const auto x1 = _mm_setr_ps (p[at[0] + 1], p[at[1] + 1], p[at[2] + 1], p[at[3] + 1]);
        return _mm_add_ps (x0, _mm_mul_ps (f, _mm_sub_ps (x1, x0)));
    }

    /** processSample over n values in place. */
    void processInPlace (float* x, int n) const noexcept
    {
        int k = 0;
        for (; k + 4 <= n; k += 4)
            _mm_storeu_ps (x + k, process4 (_mm_loadu_ps (x + k)));
        for (; k < n; ++k)
            x[k] = processSample (x[k]);
    }

    /** juce::jlimit (lo, hi, v) in each lane, NaN included. */
    static __m128 limit (__m128 v, float lo, float hi) noexcept
    {
        const auto low = _mm_set1_ps (lo), high = _mm_set1_ps (hi);
        const auto below = _mm_cmplt_ps (v, low);
        const auto above = _mm_cmplt_ps (high, v);
        const auto upper = _mm_or_ps (_mm_and_ps (above, high), _mm_andnot_ps (above, v));
        return _mm_or_ps (_mm_and_ps (below, low), _mm_andnot_ps (below, upper));
    }

private:
    std::vector<float> points { 0.0f, 0.0f };
    float minIn = 0.0f, maxIn = 1.0f, scaler = 0.0f, offset = 0.0f;
};
