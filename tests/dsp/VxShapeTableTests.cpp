#include <gtest/gtest.h>

#include "dsp/VxShapeTable.h"

#include <cmath>
#include <vector>

namespace
{
    struct ShapeCase
    {
        const char* name;
        std::function<float (float)> shape;
        float minInput, maxInput;
        size_t points;
    };
}

// Sample for sample the same as JUCE's lookup transform with the same shape: at every grid
// point, on a dense sweep, and through the block form (inputs outside the range clamped
// first) over lengths of one, odd lengths and lengths past the block form's chunk.
TEST (VxShapeTable, MatchesJuceLookupTransform)
{
    const std::vector<ShapeCase> cases {
        { "chorus triangle^1.5", [] (float x) { return std::pow (2.0f * juce::jmin (x, 1.0f - x), 1.5f); }, 0.0f, 1.0f, 128 },
        { "abs cosine", [] (float x) { return std::abs (std::cos (juce::MathConstants<float>::pi * x)); }, 0.0f, 1.0f, 128 },
        { "sine over -2..3", [] (float x) { return std::sin (x); }, -2.0f, 3.0f, 37 },
    };
    for (const auto& k : cases)
    {
        juce::dsp::LookupTableTransform<float> reference;
        reference.initialise (k.shape, k.minInput, k.maxInput, k.points);
        VxShapeTable table;
        table.initialise (k.shape, k.minInput, k.maxInput, k.points);

        const auto span = k.maxInput - k.minInput;
        for (int i = 0; i <= 100000; ++i)
        {
            const auto x = k.minInput + span * (float) i / 100000.0f;
            ASSERT_EQ (table.processSampleUnchecked (x), reference.processSampleUnchecked (x)) << k.name << " at " << x;
        }

        juce::Random rng (11);
        for (const auto n : { 1, 2, 63, 64, 65, 129, 512 })
        {
            std::vector<float> p ((size_t) n), expected ((size_t) n);
            for (size_t i = 0; i < p.size(); ++i)
            {
                p[i] = k.minInput - 0.25f * span + 1.5f * span * rng.nextFloat();
                expected[i] = reference.processSampleUnchecked (juce::jlimit (k.minInput, k.maxInput, p[i]));
            }
            table.processClamped (p.data(), n);
            for (size_t i = 0; i < p.size(); ++i)
                ASSERT_EQ (p[i], expected[i]) << k.name << ", length " << n << ", sample " << i;
        }
    }
}
