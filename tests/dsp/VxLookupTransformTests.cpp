/*
 * Compares VxLookupTransform with juce::dsp::LookupTableTransform for three curves, one sample at
 * a time and one block at a time. The comparison is bitwise, so a -0 against a 0 or a differing
 * NaN counts as a failure. Inputs include the range ends, the float just below the top, far
 * out-of-range values, every table point, and 5000 seeded random values spread 0.2 beyond each
 * end. A NaN input must read the first table point.
 */
#include <gtest/gtest.h>

#include "dsp/VxLookupTransform.h"

#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace
{
    // One curve to tabulate, its input range, and the number of table points.
    struct Curve
    {
        const char* name;
        std::function<float (float)> function;
        float minInput, maxInput;
        size_t numPoints;
    };

    const std::vector<Curve>& curves()
    {
        // Static, so the curves are built once and shared by both tests. The tanh range is
        // lopsided (-3 to 5), so the mapping from position to index is not symmetric about zero.
        static const std::vector<Curve> list {
            { "fold", [] (float x) { return (0.5f - std::abs (std::sin (juce::MathConstants<float>::pi * x))) * 2.0f; }, 0.0f, 1.0f, 128 },
            { "power", [] (float x) { return std::pow (x, 1.3f); }, 0.0f, 1.0f, 128 },
            { "tanh", [] (float x) { return std::tanh (x); }, -3.0f, 5.0f, 200 },
        };
        return list;
    }

    /** Inside, on and beyond both ends of the range, and the points themselves. */
    std::vector<float> inputs (const Curve& c)
    {
        // nextafter gives the largest float below maxInput. That is where rounding of the index is
        // most likely to step past the last point.
        std::vector<float> v { c.minInput, c.maxInput, std::nextafter (c.maxInput, c.minInput), c.minInput - 1.0f,
                               c.maxInput + 3.0f, 0.0f, -1.0e9f, 1.0e9f };
        for (size_t i = 0; i < c.numPoints; ++i)
            v.push_back (c.minInput + (c.maxInput - c.minInput) * (float) i / (float) (c.numPoints - 1));
        // A fixed seed keeps the random inputs, and any failure, the same on every run.
        std::mt19937 rng (2);
        std::uniform_real_distribution<float> d (c.minInput - 0.2f, c.maxInput + 0.2f);
        for (int i = 0; i < 5000; ++i)
            v.push_back (d (rng));
        return v;
    }

    // memcmp compares bit patterns. Unlike ==, it tells 0.0 from -0.0.
    bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }
}

// Sample by sample and a block at a time, the reads give the framework transform's values to
// the bit, for blocks of every remainder.
TEST (VxLookupTransform, MatchesTheFrameworkTransformBitForBit)
{
    for (const auto& c : curves())
    {
        juce::dsp::LookupTableTransform<float> reference (c.function, c.minInput, c.maxInput, c.numPoints);
        VxLookupTransform ours;
        ours.initialise (c.function, c.minInput, c.maxInput, c.numPoints);
        const auto x = inputs (c);

        for (auto v : x)
            ASSERT_TRUE (sameBits (ours.processSample (v), reference.processSample (v))) << c.name << " at " << v;

        // The block sizes cover remainders 0 to 3 over groups of four. A stride of blockSize·7 + 1
        // moves each start by an odd amount, for example 0, 29, 58 for blocks of 4.
        for (int blockSize : { 1, 3, 4, 7, 64, 513 })
            for (size_t start = 0; start + (size_t) blockSize <= x.size(); start += (size_t) blockSize * 7 + 1)
            {
                std::vector<float> block (x.begin() + (long) start, x.begin() + (long) start + blockSize);
                ours.processInPlace (block.data(), blockSize);
                for (int i = 0; i < blockSize; ++i)
                {
                    // The expected value comes from the untouched x, because block has already
                    // been overwritten in place.
                    const auto expected = reference.processSample (x[start + (size_t) i]);
                    ASSERT_TRUE (sameBits (block[(size_t) i], expected))
                        << c.name << ", blocks of " << blockSize << ", input " << x[start + (size_t) i] << ": "
                        << block[(size_t) i] << " instead of " << expected;
                }
            }
    }
}

// A NaN position reads the first point instead of an address outside the table, in the vector
// lanes and in the tail alike.
TEST (VxLookupTransform, NanReadsTheFirstPoint)
{
    // The third curve is tanh, whose first point is tanh(-3). A wrong address would read a
    // different value.
    const auto& c = curves()[2];
    VxLookupTransform ours;
    ours.initialise (c.function, c.minInput, c.maxInput, c.numPoints);
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> block { 0.5f, nan, 1.0f, nan, nan };
    ours.processInPlace (block.data(), (int) block.size());
    for (size_t i : { (size_t) 1, (size_t) 3, (size_t) 4 })
        EXPECT_EQ (block[i], ours.processSample (c.minInput)) << i;
    EXPECT_EQ (block[0], ours.processSample (0.5f));
}
