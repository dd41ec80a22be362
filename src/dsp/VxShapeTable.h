#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <functional>
#include <vector>

/** A shape sampled at evenly spaced points over [min, max] and read with linear
    interpolation, with the same points and arithmetic as juce::dsp::LookupTableTransform,
    plus a block form whose positions and weights are computed a vector at a time. */
class VxShapeTable
{
public:
    void initialise (const std::function<float (float)>& shape, float minInput, float maxInput, size_t numPoints)
    {
        minInputValue = minInput;
        maxInputValue = maxInput;
        scaler = (float) (numPoints - 1) / (maxInput - minInput);
        offset = -minInput * scaler;
        table.assign (numPoints + 1, 0.0f);
        for (size_t i = 0; i < numPoints; ++i)
            table[i] = shape (juce::jlimit (minInput, maxInput,
                                            juce::jmap ((float) i, 0.0f, (float) (numPoints - 1), minInput, maxInput)));
        // Guard point: an interpolated read at the last point may take the one after it.
        table[numPoints] = table[numPoints - 1];
    }

    /** x in [min, max]. */
    float processSampleUnchecked (float x) const noexcept
    {
        const auto index = scaler * x + offset;
        const auto i = (int) index;
        const auto f = index - (float) i;
        const auto x0 = table[(size_t) i];
        return x0 + f * (table[(size_t) i + 1] - x0);
    }

    /** p[i] = processSampleUnchecked (p[i] clamped to [min, max]) in place. */
    void processClamped (float* p, int n) const noexcept
    {
        std::array<int, chunk> whole;
        std::array<float, chunk> fraction;
        const auto* data = table.data();
        for (int start = 0; start < n; start += chunk)
        {
            const auto count = juce::jmin (chunk, n - start);
            auto* x = p + start;
            for (int i = 0; i < count; ++i)
            {
                const auto index = scaler * juce::jlimit (minInputValue, maxInputValue, x[i]) + offset;
                whole[(size_t) i] = (int) index;
                fraction[(size_t) i] = index - (float) whole[(size_t) i];
            }
            for (int i = 0; i < count; ++i)
            {
                const auto* at = data + whole[(size_t) i];
                x[i] = at[0] + fraction[(size_t) i] * (at[1] - at[0]);
            }
        }
    }

private:
    static constexpr int chunk = 64;

    std::vector<float> table { 0.0f, 0.0f };
    float minInputValue = 0.0f, maxInputValue = 1.0f;
    float scaler = 1.0f, offset = 0.0f;
};
