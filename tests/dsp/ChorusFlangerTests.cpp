#include <gtest/gtest.h>

#include "dsp/VxChorus.h"
#include "VxChorusReference.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace
{
    constexpr int maxBlock = 256;

    template <typename Fx>
    void runStereo (Fx& fx, std::vector<float>& l, std::vector<float>& r)
    {
        for (size_t s = 0; s < l.size(); s += maxBlock)
        {
            const auto n = std::min<size_t> (maxBlock, l.size() - s);
            float* ch[] = { l.data() + s, r.data() + s };
            juce::dsp::AudioBlock<float> block (ch, 2, n);
            fx.process (juce::dsp::ProcessContextReplacing<float> (block));
        }
    }

    std::vector<float> noise (size_t n, int seed)
    {
        juce::Random rng (seed);
        std::vector<float> v (n);
        for (auto& x : v)
            x = rng.nextFloat() * 2.0f - 1.0f;
        return v;
    }
}

TEST (VxChorus, SetterMappings)
{
    VxChorus c;
    c.setMix (1.0f);
    EXPECT_FLOAT_EQ (c.getMix(), 0.5f);
    c.setMix (-2.0f);
    EXPECT_FLOAT_EQ (c.getMix(), 0.0f);
    c.setCentreDelay (0.2f);
    EXPECT_FLOAT_EQ (c.getCentreDelayMs(), 1.0f);
    c.setCentreDelay (500.0f);
    EXPECT_FLOAT_EQ (c.getCentreDelayMs(), 100.0f);
    c.setFeedback (1.0f);
    EXPECT_FLOAT_EQ (c.getFeedback(), 0.9f);
    c.setDepth (0.0f);
    EXPECT_FLOAT_EQ (c.getDepth(), 0.01f);
    c.setLpFreq (1.0f);   // before prepare the top is 8 kHz
    EXPECT_NEAR (c.getLowPassCutoff(), 8000.0f, 0.5f);
    c.setHpFreq (1.0f);
    EXPECT_NEAR (c.getHighPassCutoff(), 1000.0f, 0.5f);
}

TEST (VxChorus, ZeroMixPassesTheInput)
{
    VxChorus c;
    c.setMix (0.0f);
    c.prepare ({ 48000.0, maxBlock, 2 });
    auto l = noise (4800, 1), r = noise (4800, 2);
    const auto l0 = l, r0 = r;
    runStereo (c, l, r);
    for (size_t i = 0; i < l.size(); ++i)
    {
        ASSERT_NEAR (l[i], l0[i], 1e-6f) << i;
        ASSERT_NEAR (r[i], r0[i], 1e-6f) << i;
    }
}

// Feedback 0, minimal depth: the wet path is 1.3 (0.15 x + 1.15 x[t - 7 ms]).
TEST (VxChorus, DelayedCopyAtTheCentreDelay)
{
    const double rate = 48000.0;
    VxChorus c;
    c.setFeedback (0.0f);
    c.setDepth (0.0f);
    c.setMix (1.0f);
    c.setStereo (0.0f);
    c.prepare ({ rate, maxBlock, 2 });

    std::vector<float> l (4800, 0.0f), r (4800, 0.0f);
    const size_t t0 = 1000;
    l[t0] = r[t0] = 1.0f;
    runStereo (c, l, r);

    const auto expectedDelay = 7.0 * rate / 1000.0;   // 336 samples, swing within 0.05 ms
    double echo = 0;
    for (size_t i = t0 + 330; i < t0 + 342; ++i)
        echo += l[i];
    EXPECT_NEAR (echo, std::sqrt (0.5) * 1.3 * 1.15, 0.03);
    // dry plus the (tone-filtered) direct part of the wet path
    EXPECT_GT (l[t0], std::sqrt (0.5) + 0.1);
    EXPECT_LT (l[t0], std::sqrt (0.5) * (1.0 + 1.3 * 0.15) + 1e-4);
    for (size_t i = t0 + 10; i < t0 + (size_t) expectedDelay - 6; ++i)
        ASSERT_NEAR (l[i], 0.0f, 0.01f) << i;
    for (size_t i = 0; i < l.size(); ++i)
        ASSERT_EQ (l[i], r[i]);   // no stereo offset: both channels alike
}

TEST (VxChorus, StereoOffsetMakesEqualChannelsDiffer)
{
    VxChorus c;
    c.setFeedback (0.0f);
    c.setStereo (1.0f);
    c.setMix (1.0f);
    c.setRate (3.0f);
    c.setDepth (0.7f);
    c.prepare ({ 44100.0, maxBlock, 2 });
    EXPECT_FLOAT_EQ (c.getStereoOffset(), 0.5f);
    auto l = noise (44100, 3);
    auto r = l;
    runStereo (c, l, r);
    double diff = 0;
    for (size_t i = 22050; i < l.size(); ++i)
        diff += std::abs (l[i] - r[i]);
    EXPECT_GT (diff / 22050.0, 0.05);
}

TEST (VxFlanger, FullFeedbackStaysBoundedAndShapeIndexIsClamped)
{
    VxFlanger f;
    f.setWaveIndex (0);
    f.setFeedback (1.0f);
    EXPECT_NEAR (f.getFeedback(), 0.93f, 1e-5f);
    f.setMix (1.0f);
    f.setDepth (1.0f);
    f.setRate (0.5f);
    f.prepare ({ 44100.0, maxBlock, 2 });
    std::vector<float> l (44100 * 2, 0.5f), r (44100 * 2, -0.5f);
    runStereo (f, l, r);
    for (size_t i = 0; i < l.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (l[i]));
        ASSERT_LT (std::abs (l[i]), 4.0f);
    }

    // A shape index from a setting outside 0..1 is clamped: the audio thread never throws,
    // and the flanger plays the nearest shape.
    for (int index : { 2, -3, 1000 })
    {
        f.setWaveIndex (index);
        EXPECT_EQ (f.getWaveIndex(), index < 0 ? 0 : 1);
        std::vector<float> a (16, 0.25f), b (16, 0.25f);
        EXPECT_NO_THROW (runStereo (f, a, b));
        EXPECT_TRUE (std::isfinite (a.back()));
    }
    // No exception leaves the audio thread: wave 2 (beyond the two shapes) plays shape 1.
    auto twin = [] (int wave)
    {
        VxFlanger g;
        g.setWaveIndex (wave);
        g.setMix (1.0f);
        g.setDepth (1.0f);
        g.setRate (0.5f);
        g.prepare ({ 44100.0, maxBlock, 2 });
        std::vector<float> a (4096, 0.5f), b (4096, -0.5f);
        runStereo (g, a, b);
        return a;
    };
    EXPECT_EQ (twin (2), twin (1));
    EXPECT_NE (twin (1), twin (0));
}

TEST (VxFlanger, StereoSettingWaitsForTheNextUpdate)
{
    VxFlanger f;
    f.prepare ({ 44100.0, maxBlock, 2 });
    const auto before = f.getStereoOffset();
    f.setStereo (1.0f);
    EXPECT_EQ (f.getStereoOffset(), before);
    for (int i = 0; i < 8; ++i)
        f.setRate (1.0f);
    EXPECT_FLOAT_EQ (f.getStereoOffset(), 1.0f);
    EXPECT_LE (f.getLowPassCutoff(), 14000.0f);

    VxFlanger low;
    low.prepare ({ 22050.0, maxBlock, 2 });
    EXPECT_LT (low.getLowPassCutoff(), 11025.0f);
}

TEST (ChorusFlanger, FiniteUnderNoiseAtEveryRate)
{
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        VxChorus c;
        c.setCentreDelay (100.0f);   // longer than the line at high rates: cut to the line
        c.setFeedback (1.0f);
        c.setMix (1.0f);
        c.setDepth (1.0f);
        c.prepare ({ rate, maxBlock, 2 });
        VxFlanger f;
        f.setFeedback (1.0f);
        f.setMix (1.0f);
        f.prepare ({ rate, maxBlock, 2 });

        auto l = noise ((size_t) rate / 2, 5), r = noise ((size_t) rate / 2, 6);
        auto l2 = l, r2 = r;
        runStereo (c, l, r);
        runStereo (f, l2, r2);
        for (size_t i = 0; i < l.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (l[i]) && std::isfinite (r[i])) << rate;
            ASSERT_TRUE (std::isfinite (l2[i]) && std::isfinite (r2[i])) << rate;
        }
        // A one-channel block runs on LFO channel 0 alone.
        std::vector<float> mono = noise (maxBlock, 9);
        float* ch[] = { mono.data() };
        juce::dsp::AudioBlock<float> block (ch, 1, mono.size());
        c.process (juce::dsp::ProcessContextReplacing<float> (block));
        for (auto v : mono)
            ASSERT_TRUE (std::isfinite (v));
    }
}

// The chorus against its form before its fast paths: the reverb's
// setting (no feedback, full stereo) and one with feedback, with rate, depth, mix and centre
// delay moved between blocks so that ramps run inside blocks, over blocks of one frame, odd
// lengths and whole blocks; both channels must match sample for sample.
TEST (VxChorus, MatchesTheFormerSampleLoops)
{
    // A centre delay of up to 100 ms leaves too little line behind a block for all its
    // pushes to go first, so those blocks take the sample loop.
    const std::vector<std::pair<float, float>> cases { { 0.0f, 10.0f }, { 0.6f, 10.0f }, { 0.0f, 97.0f } };
    for (const auto& [feedback, centreSpan] : cases)
    {
        constexpr int capacity = 512;
        VxChorus chorus;
        referencechorus::ReferenceVxChorus reference;
        const auto configure = [feedback = feedback, centreSpan = centreSpan] (auto& fx, float phase)
        {
            fx.setFeedback (feedback);
            fx.setStereo (1.0f);
            fx.setMix (0.2f + 0.8f * phase);
            fx.setRate (0.2f + 5.0f * phase);
            fx.setDepth (phase);
            fx.setCentreDelay (3.0f + centreSpan * phase);
        };
        configure (chorus, 0.0f);
        configure (reference, 0.0f);
        chorus.prepare ({ 48000.0, capacity, 2 });
        reference.prepare ({ 48000.0, capacity, 2 });

        const std::vector<int> sizes { 1, 7, 512, 33, 128, 3, 511 };
        auto l = noise (capacity, 3), r = noise (capacity, 4);
        std::vector<float> refL (capacity), refR (capacity);
        int done = 0;
        for (size_t b = 0; done < 48000; ++b)
        {
            const auto n = sizes[b % sizes.size()];
            if (b % 5 == 0)
            {
                const auto phase = (float) ((b / 5) % 6) / 5.0f;
                configure (chorus, phase);
                configure (reference, phase);
            }
            const auto input = noise ((size_t) n * 2, (int) b);
            for (size_t i = 0; i < (size_t) n; ++i)
            {
                l[i] = refL[i] = input[i];
                r[i] = refR[i] = input[i + (size_t) n];
            }
            float* ch[] = { l.data(), r.data() };
            float* refCh[] = { refL.data(), refR.data() };
            juce::dsp::AudioBlock<float> block (ch, 2, (size_t) n), refBlock (refCh, 2, (size_t) n);
            chorus.process (juce::dsp::ProcessContextReplacing<float> (block));
            reference.process (juce::dsp::ProcessContextReplacing<float> (refBlock));
            for (size_t i = 0; i < (size_t) n; ++i)
            {
                ASSERT_EQ (l[i], refL[i]) << "feedback " << feedback << ", frame " << done + (int) i;
                ASSERT_EQ (r[i], refR[i]) << "feedback " << feedback << ", frame " << done + (int) i;
            }
            done += n;
        }
    }
}
