/*
 * Tests VxReverse, which writes stereo input into a ring one second long (the sample rate in
 * samples) and reads it back reversed. The read passes through a window that is zero where the
 * read and write heads cross. processBlocks feeds two vectors in place in chunks, so results can
 * be compared across block sizes. The tests also pin the ring's size after prepare, where an
 * impulse comes back, and that reset restarts the ring silent.
 */
#include <gtest/gtest.h>

#include "dsp/VxReverse.h"

#include <vector>

namespace
{
    // Splits the vectors into blocks of blockSize with a shorter final block, e.g. 24123 samples
    // at 97 end with a block of 67.
    void processBlocks (VxReverse& rev, std::vector<float>& left, std::vector<float>& right, int blockSize)
    {
        const auto total = (int) left.size();
        for (int start = 0; start < total; start += blockSize)
        {
            const auto n = std::min (blockSize, total - start);
            float* chans[] = { left.data() + start, right.data() + start };
            juce::dsp::AudioBlock<float> block (chans, 2, (size_t) n);
            rev.process (juce::dsp::ProcessContextReplacing<float> (block));
        }
    }
}

TEST (VxReverse, PrepareSizesTheRingAndWindowRate)
{
    VxReverse rev;
    rev.prepare ({ 48000.0, 512, 2 });
    EXPECT_EQ (rev.getLength(), 48000);
    // The buffer holds 16 samples beyond the ring length and starts zeroed, sampled here every 997
    // samples.
    EXPECT_EQ (rev.getBuffer().getNumSamples(), 48016u);
    EXPECT_FLOAT_EQ (rev.getInvSampleRate(), 1.0f / 48000.0f);
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < 48016; i += 997)
            ASSERT_EQ (rev.getBuffer().getSample ((int) c, (int) i), 0.0f);

    // At 4000 Hz the ring is 4000 samples, yet the stored inverse rate is expected to be 1/8000
    // rather than 1/4000.
    rev.prepare ({ 4000.0, 512, 2 });
    EXPECT_EQ (rev.getLength(), 4000);
    EXPECT_FLOAT_EQ (rev.getInvSampleRate(), 1.0f / 8000.0f);
}

TEST (VxReverse, WindowClosesWhereTheHeadsCross)
{
    VxReverse rev;
    rev.prepare ({ 44100.0, 512, 2 });
    // The window is zero at 0, 0.5 and 1 and fully open at 0.25 and 0.75; windowShape(0.125) is 1
    // - 0.5^25.
    for (float x : { 0.0f, 0.5f, 1.0f })
        EXPECT_NEAR (rev.window (x), 0.0f, 1e-6f) << x;
    for (float x : { 0.25f, 0.75f })
        EXPECT_NEAR (rev.window (x), 1.0f, 1e-6f) << x;
    EXPECT_NEAR (VxReverse::windowShape (0.125f), 1.0f - std::pow (0.5f, 25.0f), 1e-6f);
}

TEST (VxReverse, ImpulseComesBackMirrored)
{
    VxReverse rev;
    rev.prepare ({ 8000.0, 512, 2 });
    // With L = 8000 the left impulse at 1000 returns at 7000 scaled by windowShape(0.125). The
    // negated right impulse at 1001 returns one sample earlier, at 6999.
    const int L = 8000, q = 1000;
    std::vector<float> left ((size_t) L, 0.0f), right ((size_t) L, 0.0f);
    left[(size_t) q] = 1.0f;
    right[(size_t) q + 1] = -1.0f;
    processBlocks (rev, left, right, 128);

    // The impulse written at q is read when the write head reaches L - q.
    for (int i = 0; i < L; ++i)
    {
        if (i == L - q)
            EXPECT_NEAR (left[(size_t) i], VxReverse::windowShape (q / 8000.0f), 1e-4f);
        else if (i == L - q - 1)
            EXPECT_NEAR (right[(size_t) i], -VxReverse::windowShape ((q + 1) / 8000.0f), 1e-4f);
        else
        {
            ASSERT_EQ (left[(size_t) i], 0.0f) << i;
            ASSERT_EQ (right[(size_t) i], 0.0f) << i;
        }
    }
}

TEST (VxReverse, BlocksAcrossTheRingEndMatchSampleBySample)
{
    juce::Random rng (7);
    const int total = 8000 * 3 + 123;
    std::vector<float> inL ((size_t) total), inR ((size_t) total);
    for (int i = 0; i < total; ++i)
    {
        inL[(size_t) i] = rng.nextFloat() * 2.0f - 1.0f;
        inR[(size_t) i] = rng.nextFloat() * 2.0f - 1.0f;
    }

    VxReverse a, b;
    a.prepare ({ 8000.0, 512, 2 });
    b.prepare ({ 8000.0, 512, 2 });
    auto la = inL, ra = inR, lb = inL, rb = inR;
    // Same input run in blocks of 97 and of 1 must give identical output away from the head
    // crossings.
    processBlocks (a, la, ra, 97);
    processBlocks (b, lb, rb, 1);
    // Where the heads cross (mid-ring and at the ring end) a block reads samples it has just
    // written, so only the stretches away from the crossings are independent of the block size.
    int compared = 0;
    for (int i = 0; i < total; ++i)
    {
        const auto pos = i % 8000;
        // Skips 100 samples either side of mid-ring and of the ring ends; over 22000 of the 24123
        // samples remain to compare.
        if (std::abs (pos - 4000) < 100 || pos < 100 || pos > 7900)
            continue;
        ASSERT_EQ (la[(size_t) i], lb[(size_t) i]) << i;
        ASSERT_EQ (ra[(size_t) i], rb[(size_t) i]) << i;
        ++compared;
    }
    EXPECT_GT (compared, 22000);
    // A nonzero output here shows the compared stretches hold signal, not only silence.
    EXPECT_GT (std::abs (la[9000]), 0.0f);
}

TEST (VxReverse, ConstantInputSilentUntilHalfRingThenWindowShaped)
{
    VxReverse rev;
    rev.prepare ({ 8000.0, 512, 2 });
    std::vector<float> left (16000, 1.0f), right (16000, 1.0f);
    processBlocks (rev, left, right, 256);
    for (int i = 0; i < 4000 - 256; ++i)   // block-granular: the last block before L/2 may read
        ASSERT_EQ (left[(size_t) i], 0.0f) << i;
    EXPECT_GT (left[6000], 0.99f);     // heads far apart: nearly full level
    EXPECT_NEAR (left[8000], 0.0f, 1e-6f);  // write head passes 0
    EXPECT_NEAR (left[12000], 0.0f, 1e-6f); // write head passes L/2
    EXPECT_GT (left[10000], 0.99f);

    // Reset puts the write head back at 0 and clears the ring, so the next 100 samples are silent
    // again.
    rev.reset();
    EXPECT_EQ (rev.getWritePos(), 0);
    std::vector<float> l2 (100, 1.0f), r2 (100, 1.0f);
    processBlocks (rev, l2, r2, 100);
    for (auto v : l2)
        ASSERT_EQ (v, 0.0f);
}
