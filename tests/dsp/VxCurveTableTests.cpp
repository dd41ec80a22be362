// The curve table stands in for the framework's lookup-table transform in the shared curves:
// every read, one at a time or four at once, must give the framework's value to the bit.
#include "dsp/VxCurveTable.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace
{
// Compares bit patterns, so +0 and -0 differ. Two NaNs with the same bits match, where == would
// reject them.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

struct CurveCase
{
    const char* name;
    std::function<float (float)> curve;
    float min, max;
    std::size_t points;
};

// The curves include steps, sharp peaks, signed and offset ranges and point counts that are not
// powers of two, so interpolation between many kinds of neighbours is exercised.
const CurveCase curveCases[] = {
    { "bell", [] (float x) { return std::pow (std::sin (3.1415927f * x), 0.19f); }, 0.0f, 1.0f, 256 },
    { "steps", [] (float x) { return std::pow (2.0f, std::floor (1.0f + 15.5f * x)); }, 0.0f, 1.0f, 128 },
    { "exponential", [] (float x) { return std::exp (7.0f * x); }, 0.0f, 1.0f, 256 },
    { "signed range", [] (float x) { return x * x * x - 0.5f * x; }, -1.0f, 1.0f, 101 },
    { "offset range", [] (float x) { return std::log (x); }, 0.01f, 20.0f, 64 },
    { "fold", [] (float x) { return (0.5f - std::abs (std::sin (3.1415927f * x))) * 2.0f; }, 0.0f, 1.0f, 128 },
    { "tanh", [] (float x) { return std::tanh (x); }, -3.0f, 5.0f, 200 },
    { "chorus triangle", [] (float x) { return std::pow (2.0f * std::min (x, 1.0f - x), 1.5f); }, 0.0f, 1.0f, 128 },
    { "abs cosine", [] (float x) { return std::abs (std::cos (3.1415927f * x)); }, 0.0f, 1.0f, 128 },
};

std::vector<float> probeInputs (float min, float max)
{
    std::vector<float> x;
    juce::Random rnd (5);
    const float span = max - min;
    for (int i = 0; i < 4000; ++i)
        x.push_back (min - 0.25f * span + 1.5f * span * rnd.nextFloat());
    // Exact edges, their nearest inner neighbours, both signed zeros and magnitudes up to the
    // largest float.
    for (float edge : { min, max, std::nextafter (min, max), std::nextafter (max, min), min - 1.0f, max + 1.0f, 0.0f, -0.0f,
                        -1.0e9f, 1.0e9f, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max() })
        x.push_back (edge);
    // process4 reads four values at a time. 4012 inputs already divide by four, so this loop only
    // guards other counts.
    while (x.size() % 4 != 0)
        x.push_back (0.5f * (min + max));
    return x;
}
} // namespace

TEST (VxCurveTable, EveryReadAndBlockMatchesTheFrameworkTableToTheBit)
{
    for (const auto& c : curveCases)
    {
        juce::dsp::LookupTableTransform<float> reference;
        reference.initialise (c.curve, c.min, c.max, c.points);
        VxCurveTable table;
        table.initialise (c.curve, c.min, c.max, c.points);

        const auto x = probeInputs (c.min, c.max);
        int differing = 0;
        for (std::size_t i = 0; i < x.size(); i += 4)
        {
            alignas (16) float four[4];
            // Each group is checked twice against the framework: once through the four-lane read
            // and once through the scalar read.
            _mm_store_ps (four, table.process4 (_mm_loadu_ps (x.data() + i)));
            for (std::size_t j = 0; j < 4; ++j)
            {
                const auto want = reference.processSample (x[i + j]);
                differing += sameBits (table.processSample (x[i + j]), want) ? 0 : 1;
                differing += sameBits (four[j], want) ? 0 : 1;
            }
        }

        // Blocks of every remainder: four lanes, then the scalar tail.
        for (int blockSize : { 1, 3, 4, 7, 64, 513 })
            for (std::size_t start = 0; start + (std::size_t) blockSize <= x.size(); start += (std::size_t) blockSize * 7 + 1)
            {
                std::vector<float> block (x.begin() + (long) start, x.begin() + (long) start + blockSize);
                table.processInPlace (block.data(), blockSize);
                for (int i = 0; i < blockSize; ++i)
                    differing += sameBits (block[(std::size_t) i], reference.processSample (x[start + (std::size_t) i])) ? 0 : 1;
            }
        EXPECT_EQ (differing, 0) << c.name;
    }
}

// The framework's table would read outside itself for a NaN.
TEST (VxCurveTable, NanReadsTheFirstPointInLanesAndTail)
{
    // The tanh case on -3..5, so the first point is tanh (-3).
    const auto& c = curveCases[6];
    VxCurveTable table;
    table.initialise (c.curve, c.min, c.max, c.points);
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // Indices 0 to 3 go through the lanes and index 4 through the scalar tail.
    std::vector<float> block { 0.5f, nan, 1.0f, nan, nan };
    table.processInPlace (block.data(), (int) block.size());
    for (std::size_t i : { 1u, 3u, 4u })
        EXPECT_EQ (block[i], c.curve (c.min)) << i;
    EXPECT_EQ (block[0], table.processSample (0.5f));
    EXPECT_EQ (table.processSample (nan), c.curve (c.min));
}

TEST (VxCurveTable, LanesLimitLikeTheScalarLimit)
{
    const float in[] = { -2.0f, 0.25f, 3.0f, std::numeric_limits<float>::quiet_NaN() };
    alignas (16) float out[4];
    // Lane-wise clamp to 0..1, checked bit for bit against jlimit for inputs below, inside and
    // above the range and for NaN.
    _mm_store_ps (out, VxCurveTable::limit (_mm_loadu_ps (in), 0.0f, 1.0f));
    for (int j = 0; j < 4; ++j)
        EXPECT_TRUE (sameBits (out[j], juce::jlimit (0.0f, 1.0f, in[j]))) << j;
}
