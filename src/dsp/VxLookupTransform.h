#pragma once

#include <juce_dsp/juce_dsp.h>
#include <emmintrin.h>
#include <functional>
#include <vector>

/** A function sampled at evenly spaced points over [min, max], read with linear interpolation
    and inputs clamped to the range: the points and arithmetic of juce::dsp::LookupTableTransform,
    with a block read that forms positions and weights four values at a time. */
class VxLookupTransform
{
public:
    /** Not on the audio thread: samples the function. */
    void initialise (const std::function<float (float)>& function, float minInput, float maxInput, size_t numPoints)
    {
        jassert (maxInput > minInput && numPoints >= 2);
        minValue = minInput;
        maxValue = maxInput;
        scaler = (float) (numPoints - 1) / (maxInput - minInput);
        offset = -minInput * scaler;

        table.assign (numPoints + 1, 0.0f);
        for (size_t i = 0; i < numPoints; ++i)
            table[i] = function (juce::jlimit (minInput, maxInput,
                                               juce::jmap ((float) i, 0.0f, (float) (numPoints - 1), minInput, maxInput)));
        // A read at the top of the range takes the point after the last one.
        table[numPoints] = table[numPoints - 1];
    }

    float processSample (float x) const noexcept
    {
        const auto position = scaler * juce::jlimit (minValue, maxValue, x) + offset;
        const auto i = (int) position;
        const auto a = table[(size_t) i];
        return a + (position - (float) i) * (table[(size_t) i + 1] - a);
    }

    /** processSample over n values in place; a NaN reads the first point. */
    void processInPlace (float* x, int n) const noexcept
    {
        const auto lo = _mm_set1_ps (minValue), hi = _mm_set1_ps (maxValue);
        const auto sc = _mm_set1_ps (scaler), off = _mm_set1_ps (offset);
        const auto* t = table.data();
        int k = 0;
        for (; k + 4 <= n; k += 4)
        {
            // Operand order keeps the scalar clamp's results, and sends a NaN to the bottom.
            const auto v = _mm_min_ps (hi, _mm_max_ps (_mm_loadu_ps (x + k), lo));
            const auto position = _mm_add_ps (_mm_mul_ps (sc, v), off);
            const auto index = _mm_cvttps_epi32 (position);
            alignas (16) int i[4];
            _mm_store_si128 (reinterpret_cast<__m128i*> (i), index);
            const auto a = _mm_setr_ps (t[i[0]], t[i[1]], t[i[2]], t[i[3]]);
            const auto b = _mm_setr_ps (t[i[0] + 1], t[i[1] + 1], t[i[2] + 1], t[i[3] + 1]);
            const auto f = _mm_sub_ps (position, _mm_cvtepi32_ps (index));
            _mm_storeu_ps (x + k, _mm_add_ps (a, _mm_mul_ps (f, _mm_sub_ps (b, a))));
        }
        for (; k < n; ++k)
            x[k] = processSample (std::isnan (x[k]) ? minValue : x[k]);
    }

private:
    std::vector<float> table { 0.0f, 0.0f };
    float minValue = 0.0f, maxValue = 1.0f, scaler = 0.0f, offset = 0.0f;
};
