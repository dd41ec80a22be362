#include <gtest/gtest.h>
#include "dsp/VxTptOnePole.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// A fixed delay taken a block at a time must give what a push and a pop per sample give, to
// the bit: whole and fractional delays, none, the longest, beyond it and below zero, blocks
// shorter and longer than the line, and the line's state carried from block to block.
TEST (VxFracDelayLine, FixedDelayBlockMatchesPushAndPopPerSample)
{
    constexpr int maxDelay = 40;
    const float delays[] = { 0.0f, 0.3f, 1.0f, 5.75f, 17.0f, 38.5f, 40.0f, 55.0f, -2.0f };
    const int blocks[] = { 1, 7, 41, 42, 100, 512 };
    for (const auto d : delays)
        for (const auto blockSize : blocks)
        {
            VxFracDelayLine byBlock, bySample;
            byBlock.setup (1, maxDelay);
            bySample.setup (1, maxDelay);
            juce::Random rnd (9);
            for (int b = 0; b < 6; ++b)
            {
                std::vector<float> x ((size_t) blockSize);
                for (auto& v : x)
                    v = rnd.nextFloat() * 2.0f - 1.0f;
                auto expected = x;

                auto c = byBlock.cursor (0);
                c.pushPopFixed (x.data(), blockSize, d);
                byBlock.store (0, c);

                auto s = bySample.cursor (0);
                for (auto& v : expected)
                {
                    s.push (v);
                    v = s.pop (d);
                }
                bySample.store (0, s);

                for (size_t i = 0; i < x.size(); ++i)
                    ASSERT_EQ (0, std::memcmp (&x[i], &expected[i], sizeof (float)))
                        << "delay " << d << ", blocks of " << blockSize << ", block " << b << ", sample " << i
                        << ": " << x[i] << " instead of " << expected[i];
            }
        }
}

// Four reads ahead at once must give the four single reads, to the bit: delays varying within
// the group, whole and fractional, the shortest a read ahead allows (one more than its lane's
// look-ahead: a shorter one would read samples not yet pushed), the longest and beyond it,
// with the cursor at every position of the line, so the read wraps in every lane.
TEST (VxFracDelayLine, FourReadsAheadMatchSingleReads)
{
    constexpr int maxDelay = 40;
    VxFracDelayLine line;
    line.setup (1, maxDelay);
    juce::Random rnd (4);
    auto c = line.cursor (0);
    for (int i = 0; i < 3 * (maxDelay + 2); ++i)
        c.push (rnd.nextFloat() * 2.0f - 1.0f), c.pop (0.0f);

    // Values under a lane's shortest delay keep their fraction and move up to it.
    const float fixed[] = { 1.0f, 1.3f, 2.0f, 5.75f, 7.0f, 17.0f, 38.5f, 40.0f, 55.0f, 39.999f, 4.5f };
    for (int step = 0; step < 2 * (maxDelay + 2); ++step)
    {
        for (int group = 0; group < 40; ++group)
        {
            const int ahead = rnd.nextInt (4);
            float d[4];
            for (int l = 0; l < 4; ++l)
            {
                const auto shortest = (float) (ahead + l + 1);
                auto v = group < 10 ? fixed[(size_t) rnd.nextInt (11)]
                                    : shortest + rnd.nextFloat() * ((float) maxDelay + 4.0f - shortest);
                if (v < shortest)
                    v = shortest + (v - std::floor (v));
                d[l] = v;
            }
            alignas (16) float four[4];
            _mm_store_ps (four, c.readAhead4 (d, ahead));
            for (int l = 0; l < 4; ++l)
            {
                const auto single = c.readAhead (d[l], ahead + l);
                ASSERT_EQ (0, std::memcmp (&four[l], &single, sizeof (float)))
                    << "position " << c.pos << ", delay " << d[l] << ", ahead " << ahead + l << ": " << four[l]
                    << " instead of " << single;
            }
        }
        c.push (rnd.nextFloat() * 2.0f - 1.0f);
        c.pop (0.0f);
    }
}

// The run length over a block of delays is the one a sample-by-sample minimum gives, for
// every length and remainder, with the shortest delay anywhere in the block and NaN passed over.
TEST (VxFracDelayLine, RunLengthMatchesTheSerialMinimum)
{
    constexpr int maxDelay = 2000;
    VxFracDelayLine line;
    line.setup (1, maxDelay);
    const auto c = line.cursor (0);
    auto serial = [&] (const float* d, int n, int cap)
    {
        auto shortest = (float) maxDelay;
        for (int i = 0; i < n; ++i)
            shortest = juce::jmin (shortest, d[i]);
        return shortest >= 1.0f ? juce::jmin (cap, (int) shortest) : 1;
    };

    juce::Random rnd (6);
    for (int n : { 0, 1, 3, 4, 5, 7, 8, 13, 64, 511, 512 })
        for (int trial = 0; trial < 60; ++trial)
        {
            std::vector<float> d ((size_t) n);
            for (auto& v : d)
                v = 40.0f + rnd.nextFloat() * 1900.0f;
            if (n > 0 && trial % 3 != 0)
                d[(size_t) rnd.nextInt (n)] = trial % 2 == 0 ? rnd.nextFloat() * 70.0f : 0.5f;
            if (n > 0 && trial % 5 == 0)
                d[(size_t) rnd.nextInt (n)] = std::numeric_limits<float>::quiet_NaN();
            if (n > 0 && trial % 7 == 0)
                d[(size_t) rnd.nextInt (n)] = 5000.0f;
            for (int cap : { 64, 4096 })
                ASSERT_EQ (c.runLength (d.data(), n, cap), serial (d.data(), n, cap)) << "n " << n << ", trial " << trial;
        }
}
