/*
 * Checks that a sine with a short path for the first octant gives the same bits as the shaper's
 * full sine and as vxsimd::sin_ps. The inputs include values just around the short path's edge,
 * signed zeros, subnormals, huge values, infinities, NaN, and uniform noise at six scales. NaN
 * results count as equal whatever their bits.
 */
#include <gtest/gtest.h>

#include "dsp/BiPhasor.h"
#include "dsp/VxShaperSimd.h"

#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
    // Compares raw bits, so -0 and 0 count as different, unlike with ==.
    bool sameBits (float a, float b)
    {
        std::uint32_t x, y;
        std::memcpy (&x, &a, sizeof x);
        std::memcpy (&y, &b, sizeof y);
        return x == y;
    }

    /** Values around the short path's edge, huge and special ones, and noise of every scale. */
    std::vector<float> sineArguments()
    {
        const auto quarterPi = juce::MathConstants<float>::pi * 0.25f;
        std::vector<float> v { 0.0f, -0.0f, 1.0e-40f, -1.0e-40f, 1.0e-20f, quarterPi, -quarterPi,
                               1.0f / vx::shaper::fourOverPi, 3.0f, -7.5f, 1.0e7f, -1.0e9f,
                               std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN() };
        // Steps of 1e-7 on each side of the float just below pi/4, in both signs, straddle the
        // short path's edge.
        for (int k = -64; k <= 64; ++k)
        {
            v.push_back (std::nextafter (quarterPi, 0.0f) + (float) k * 1.0e-7f);
            v.push_back (-std::nextafter (quarterPi, 0.0f) - (float) k * 1.0e-7f);
        }
        // A fixed seed makes the noise the same on every run.
        std::mt19937 rng (11);
        for (float scale : { 0.1f, 0.5f, 0.78f, 1.0f, 1.6f, 10.0f })
        {
            std::uniform_real_distribution<float> d (-scale, scale);
            for (int i = 0; i < 4000; ++i)
                v.push_back (d (rng));
        }
        return v;
    }
}

TEST (VxShaperSimd, SinWithShortPathGivesTheSameBitsAsBothFullSines)
{
    const auto args = sineArguments();
    // Every window of four, so groups that are all inside, all outside and mixed all occur.
    for (size_t i = 0; i + 4 <= args.size(); ++i)
    {
        const auto x = _mm_loadu_ps (args.data() + i);
        alignas (16) float fast[4], full[4], carrier[4];
        _mm_store_ps (fast, vx::shaper::sinMostlyFirstOctant (x));
        _mm_store_ps (full, vx::shaper::sin (x));
        _mm_store_ps (carrier, vxsimd::sin_ps (x));
        for (int l = 0; l < 4; ++l)
        {
            // NaN in both results passes, since NaN bit patterns may differ.
            ASSERT_TRUE (sameBits (fast[l], full[l]) || (std::isnan (fast[l]) && std::isnan (full[l])))
                << "x " << args[i + (size_t) l] << " fast " << fast[l] << " full " << full[l];
            ASSERT_TRUE (sameBits (fast[l], carrier[l]) || (std::isnan (fast[l]) && std::isnan (carrier[l])))
                << "x " << args[i + (size_t) l] << " fast " << fast[l] << " carrier " << carrier[l];
        }
    }
}
