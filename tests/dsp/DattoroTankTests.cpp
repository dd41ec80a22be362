#include <gtest/gtest.h>

#include "dsp/DattoroTank.h"
#include "DattoroTankReference.h"

#include <cmath>
#include <vector>

namespace
{
    constexpr int maxBlock = 512;

    struct Response
    {
        std::vector<float> left, right;
    };

    Response impulseResponse (double rate, float decaySetting, float dampSetting, float depth, double seconds, bool burst = false)
    {
        DattoroTank tank;
        tank.setDecay (decaySetting);
        tank.setDamp (dampSetting);
        tank.setModRateDep (0.125f, depth);
        tank.prepare ({ rate, maxBlock, 2 });

        const auto total = (size_t) (seconds * rate);
        Response r { std::vector<float> (total, 0.0f), std::vector<float> (total, 0.0f) };
        if (burst)
        {
            // A 5 ms Hann-windowed 1 kHz tone: the same excitation at every rate, unlike an
            // impulse, whose bandwidth grows with the rate.
            const auto len = (size_t) (0.005 * rate);
            for (size_t i = 0; i < len; ++i)
            {
                const auto t = (double) i / rate;
                const auto w = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * (double) i / (double) len);
                r.left[i] = (float) (w * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t));
            }
        }
        else
        {
            r.left[0] = 1.0f;
        }
        for (size_t s = 0; s < total; s += maxBlock)
        {
            const auto n = std::min<size_t> (maxBlock, total - s);
            float* ch[] = { r.left.data() + s, r.right.data() + s };
            juce::dsp::AudioBlock<float> block (ch, 2, n);
            tank.setDecay (decaySetting);
            tank.setDamp (dampSetting);
            tank.setModRateDep (0.125f, depth);
            tank.process (juce::dsp::ProcessContextReplacing<float> (block));
        }
        return r;
    }

    int firstNonZero (const std::vector<float>& v)
    {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] != 0.0f)
                return (int) i;
        return -1;
    }

    /** Time (s) after which the remaining energy of both channels is `db` below the total. */
    double energyDecayTime (const Response& r, double rate, double db)
    {
        std::vector<double> tail (r.left.size() + 1, 0.0);
        for (size_t i = r.left.size(); i-- > 0;)
            tail[i] = tail[i + 1] + (double) r.left[i] * r.left[i] + (double) r.right[i] * r.right[i];
        const auto limit = tail[0] * std::pow (10.0, -db / 10.0);
        for (size_t i = 0; i < tail.size(); ++i)
            if (tail[i] <= limit)
                return (double) i / rate;
        return -1.0;
    }
}

// Impulse positions at 44.1 kHz: the left swept allpass passes -0.7 at once, the left delay's
// taps at 353 (right output) and 1987 (left output, subtracted) scale it by 0.6.
TEST (DattoroTank, ImpulseTapsAt441)
{
    const auto r = impulseResponse (44100.0, 0.3f, 0.5f, 0.0f, 0.1);
    EXPECT_EQ (firstNonZero (r.right), 353);
    EXPECT_NEAR (r.right[353], -0.42f, 1e-6f);
    EXPECT_EQ (firstNonZero (r.left), 1987);
    EXPECT_NEAR (r.left[1987], 0.42f, 1e-6f);
}

TEST (DattoroTank, TapPositionsScaleWithTheRate)
{
    for (double rate : { 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        const auto r = impulseResponse (rate, 0.3f, 0.5f, 0.0f, 0.1);
        EXPECT_EQ (firstNonZero (r.right), juce::roundToInt (353 * rate / 44100.0)) << rate;
        EXPECT_NEAR (r.right[(size_t) firstNonZero (r.right)], -0.42f, 1e-6f) << rate;
        EXPECT_EQ (firstNonZero (r.left), juce::roundToInt (1987 * rate / 44100.0)) << rate;
    }
}

// The tail lasts as long in seconds at every rate.
TEST (DattoroTank, DecayTimeIsTheSameAtEveryRate)
{
    const auto ref = impulseResponse (44100.0, 0.5f, 0.5f, 0.3f, 4.0, true);
    const auto t20 = energyDecayTime (ref, 44100.0, 20.0);
    const auto t40 = energyDecayTime (ref, 44100.0, 40.0);
    ASSERT_GT (t20, 0.1);
    for (double rate : { 48000.0, 96000.0, 192000.0 })
    {
        const auto r = impulseResponse (rate, 0.5f, 0.5f, 0.3f, 4.0, true);
        EXPECT_NEAR (energyDecayTime (r, rate, 20.0), t20, 0.05 * t20) << rate;
        EXPECT_NEAR (energyDecayTime (r, rate, 40.0), t40, 0.05 * t40) << rate;
    }
}

TEST (DattoroTank, DecayAndDampMappings)
{
    DattoroTank tank;
    tank.prepare ({ 44100.0, maxBlock, 2 });
    tank.setDecay (0.999999f);
    EXPECT_NEAR (tank.getDecayTarget(), 0.9995f, 1e-4f);
    tank.setDecay (0.00001f);
    EXPECT_NEAR (tank.getDecayTarget(), 0.1189f, 1e-3f);
    tank.setDamp (0.5f);
    EXPECT_NEAR (tank.getDampTarget(), 0.2612f, 1e-3f);

    std::vector<float> l (maxBlock, 0.0f), r (maxBlock, 0.0f);
    auto runBlocks = [&] (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            float* ch[] = { l.data(), r.data() };
            juce::dsp::AudioBlock<float> block (ch, 2, (size_t) maxBlock);
            tank.process (juce::dsp::ProcessContextReplacing<float> (block));
        }
    };
    tank.setDamp (0.00001f);
    runBlocks (40);
    EXPECT_NEAR (tank.getDampingCutoff(), 14000.0f, 5.0f);
    tank.setDamp (0.999999f);
    runBlocks (40);
    EXPECT_NEAR (tank.getDampingCutoff(), 2000.0f, 1.0f);
}

// After a prepare the damping must follow the setting at once, not sit at a fixed cutoff until
// the setting next moves.
TEST (DattoroTank, PrepareAppliesTheCurrentDampSetting)
{
    DattoroTank tank;
    tank.setDamp (0.9f);
    tank.prepare ({ 48000.0, maxBlock, 2 });
    EXPECT_NEAR (tank.getDampingCutoff(), tank.dampingCutoffFor (tank.getDampTarget()), 0.01f);
    EXPECT_LT (tank.getDampingCutoff(), 3000.0f);

    tank.prepare ({ 96000.0, maxBlock, 2 });   // a second prepare with the same setting
    EXPECT_NEAR (tank.getDampingCutoff(), tank.dampingCutoffFor (tank.getDampTarget()), 0.01f);
}

TEST (DattoroTank, SilenceDecaysToExactZeroFeedback)
{
    DattoroTank tank;
    tank.setDecay (0.3f);
    tank.prepare ({ 44100.0, maxBlock, 2 });
    std::vector<float> l (maxBlock, 0.0f), rr (maxBlock, 0.0f);
    l[0] = 1.0f;
    for (int b = 0; b < 800; ++b)
    {
        float* ch[] = { l.data(), rr.data() };
        juce::dsp::AudioBlock<float> block (ch, 2, (size_t) maxBlock);
        tank.process (juce::dsp::ProcessContextReplacing<float> (block));
        std::fill (l.begin(), l.end(), 0.0f);
        std::fill (rr.begin(), rr.end(), 0.0f);
    }
    EXPECT_EQ (tank.getFeedbackL(), 0.0f);
    EXPECT_EQ (tank.getFeedbackR(), 0.0f);

    tank.reset();
    l[0] = 0.0f;
    float* ch[] = { l.data(), rr.data() };
    juce::dsp::AudioBlock<float> block (ch, 2, (size_t) maxBlock);
    tank.process (juce::dsp::ProcessContextReplacing<float> (block));
    for (int i = 0; i < maxBlock; ++i)
        ASSERT_EQ (l[(size_t) i], 0.0f);
}

namespace
{
    struct StagedCase
    {
        double rate;
        std::vector<int> blockSizes;
        float maxDepth = 1.0f;
    };

    /** Noise on both channels through the tank and the frame-by-frame reference, with every
        setting moved between blocks so that the ramps run inside the blocks. */
    void expectSameAsFrameByFrame (const StagedCase& k)
    {
        constexpr int capacity = 512;
        DattoroTank tank;
        ReferenceDattoroTank reference;
        tank.prepare ({ k.rate, capacity, 2 });
        reference.prepare ({ k.rate, capacity, 2 });

        juce::Random noise (7);
        std::vector<float> l (capacity), r (capacity), refL (capacity), refR (capacity);
        const auto frames = (int) (0.4 * k.rate);
        int done = 0;
        for (size_t b = 0; done < frames; ++b)
        {
            const auto n = juce::jmin (k.blockSizes[b % k.blockSizes.size()], frames - done);
            // Settings step every few blocks: decay, damping, rate and a depth that reaches
            // both ends of its range.
            const auto phase = (float) ((b / 3) % 8) / 7.0f;
            tank.setDecay (0.2f + 0.8f * phase);
            reference.setDecay (0.2f + 0.8f * phase);
            tank.setDamp (1.0f - phase);
            reference.setDamp (1.0f - phase);
            tank.setModRateDep (0.1f + 6.0f * phase, k.maxDepth * phase);
            reference.setModRateDep (0.1f + 6.0f * phase, k.maxDepth * phase);

            for (int i = 0; i < n; ++i)
            {
                // Bursts with silence between, so tails and fresh input both pass through.
                const auto on = ((done + i) / 4000) % 3 != 2;
                l[(size_t) i] = refL[(size_t) i] = on ? noise.nextFloat() * 2.0f - 1.0f : 0.0f;
                r[(size_t) i] = refR[(size_t) i] = on ? noise.nextFloat() * 2.0f - 1.0f : 0.0f;
            }
            float* ch[] = { l.data(), r.data() };
            float* refCh[] = { refL.data(), refR.data() };
            juce::dsp::AudioBlock<float> block (ch, 2, (size_t) n), refBlock (refCh, 2, (size_t) n);
            tank.process (juce::dsp::ProcessContextReplacing<float> (block));
            reference.process (juce::dsp::ProcessContextReplacing<float> (refBlock));

            for (int i = 0; i < n; ++i)
            {
                ASSERT_EQ (l[(size_t) i], refL[(size_t) i]) << k.rate << " Hz, frame " << done + i;
                ASSERT_EQ (r[(size_t) i], refR[(size_t) i]) << k.rate << " Hz, frame " << done + i;
            }
            done += n;
        }
        EXPECT_EQ (tank.getFeedbackL(), reference.getFeedbackL());
        EXPECT_EQ (tank.getFeedbackR(), reference.getFeedbackR());
    }
}

// The stage-by-stage chunks compute every sample exactly as the frame-by-frame loop did, at
// rates whose shortest swept read allows chunks from a few frames to the full length, for
// blocks of one frame, odd lengths, chunk lengths and whole blocks. A depth past 1 sweeps reads
// nearer than the chunk allows, so those blocks go frame by frame.
TEST (DattoroTank, StagedChunksMatchTheFrameByFrameLoop)
{
    const std::vector<StagedCase> cases {
        { 44100.0, { 512 } },
        { 48000.0, { 1, 7, 31, 32, 33, 100, 512, 3 } },
        { 8000.0, { 5, 6, 64, 1, 511 } },
        { 96000.0, { 129, 17, 512 } },
        { 48000.0, { 512, 77 }, 1.2f },
    };
    for (const auto& k : cases)
        expectSameAsFrameByFrame (k);
}
