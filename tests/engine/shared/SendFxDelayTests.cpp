#include "BusTestSupport.h"

#include "dsp/VxSendFxMapping.h"
#include "engine/shared/SendFX_Delay.h"

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;

    struct DelayFixture : ::testing::Test
    {
        BusModel model;
        MasterData& md = *model.md;
        std::unique_ptr<SendFX_Delay> bus;

        void SetUp() override { makeBus (rate); }

        void makeBus (double sampleRate)
        {
            bus = std::make_unique<SendFX_Delay> (md, true);
            bus->prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
        }

        void set (const char* name, float v) { md.setParamVal (name, v); }

        /** Settles the bus (filter glides, time glide), then sends an impulse into the given
            channels at sample t0 of a signal of `seconds`; returns the return signal. */
        Stereo impulseResponse (double seconds, bool left = true, bool right = true, double warmSeconds = 0.4)
        {
            Stereo warm ((size_t) (warmSeconds * rate));
            runBus (*bus, warm, nullptr, blockSize);
            Stereo s ((size_t) (seconds * rate));
            if (left)
                s.l[t0] = 1.0f;
            if (right)
                s.r[t0] = 1.0f;
            runBus (*bus, s, nullptr, blockSize);
            return s;
        }

        static size_t peakIn (const std::vector<float>& v, size_t from, size_t to)
        {
            size_t best = from;
            for (size_t i = from; i < std::min (to, v.size()); ++i)
                if (std::abs (v[i]) > std::abs (v[best]))
                    best = i;
            return best;
        }

        /** An echo's level: its samples summed, so the loop filters' smearing drops out. */
        static float echoAt (const std::vector<float>& v, size_t centre, size_t half = 8)
        {
            float sum = 0;
            for (size_t i = centre - half; i <= centre + half; ++i)
                sum += v[i];
            return sum;
        }

        static constexpr size_t t0 = 1000;
    };
}

TEST_F (DelayFixture, DefaultsAreDottedEighthAt120)
{
    const auto s = impulseResponse (0.5);
    EXPECT_NEAR (bus->getTimeLeft(), 0.375f, 1e-6f);
    EXPECT_NEAR (bus->getTimeRight(), 0.375f, 1e-6f);
    const auto expected = t0 + (size_t) (0.375 * rate);
    EXPECT_EQ (peakIn (s.l, t0 + 10, s.size()), expected);
    EXPECT_EQ (peakIn (s.r, t0 + 10, s.size()), expected);
    EXPECT_NEAR (echoAt (s.l, expected), 1.0f, 0.05f);   // drive at its minimum: about unity
    for (size_t i = t0; i < expected - 2; ++i)
        ASSERT_LT (std::abs (s.l[i]), 1e-4f) << i;
    EXPECT_NEAR (bus->getHighPassCutoff(), 20.0f, 0.01f);
    EXPECT_NEAR (bus->getLowPassCutoff(), 20000.0f, 1.0f);
}

TEST_F (DelayFixture, SyncedTimesFollowTheTempo)
{
    struct Case { float bpm; int syncTime; int type; double seconds; };
    const Case cases[] = {
        { 120, 4, 0, 0.25 }, { 120, 4, 2, 0.375 }, { 120, 4, 1, 0.25 * 0.666667 },
        { 90, 5, 0, 60.0 / 90.0 }, { 140, 3, 2, 15.0 / 140.0 * 1.5 }, { 60, 7, 0, 4.0 },
        { 60, 7, 2, 6.0 },   // longer than the limit in force at 120 BPM: the new tempo counts at once
        { 20, 7, 2, 18.0 }, { 174, 0, 1, 1.875 / 174.0 * 0.666667 < 0.03 ? 0.03 : 1.875 / 174.0 * 0.666667 },
    };
    Stereo block ((size_t) blockSize);
    for (const auto& c : cases)
    {
        md.setHostTempo (c.bpm);
        set ("F_C_g", (float) c.syncTime);
        set ("F_C_c", (float) c.type);
        runBus (*bus, block, nullptr, blockSize);
        EXPECT_NEAR (bus->getTimeLeft(), c.seconds, 1e-5 * c.seconds) << c.bpm << " " << c.syncTime << " " << c.type;
    }
}

TEST_F (DelayFixture, EchoesLandAtTheSyncedTimeAtSeveralTempos)
{
    struct Case { float bpm; int syncTime; int type; };
    for (const auto& c : { Case { 90, 5, 0 }, Case { 140, 3, 2 }, Case { 73, 4, 1 } })
    {
        makeBus (rate);
        md.setHostTempo (c.bpm);
        set ("F_C_g", (float) c.syncTime);
        set ("F_C_c", (float) c.type);
        const auto s = impulseResponse (1.2);
        const auto seconds = SendFX_Delay::syncBeatFactors[(size_t) c.syncTime] / c.bpm
                           * SendFX_Delay::syncTypeFactors[(size_t) c.type];
        const auto expected = (double) t0 + seconds * rate;
        EXPECT_NEAR ((double) peakIn (s.l, t0 + 10, (size_t) expected + 50), expected, 1.0) << c.bpm;
    }
}

TEST_F (DelayFixture, FreeTimes)
{
    set ("F_C_b", 0.0f);
    Stereo block ((size_t) blockSize);
    struct Case { float x; double seconds; };
    for (const auto& c : { Case { 0.0f, 0.030134 }, Case { 0.5f, 0.1732 }, Case { 1.0f, 1.0 } })
    {
        set ("F_C_f", c.x);
        runBus (*bus, block, nullptr, blockSize);
        EXPECT_NEAR (bus->getTimeLeft(), c.seconds, 2e-4) << c.x;
    }
    makeBus (rate);
    set ("F_C_f", 0.5f);
    const auto s = impulseResponse (0.4);
    EXPECT_NEAR ((double) peakIn (s.l, t0 + 10, s.size()), (double) t0 + bus->getTimeLeft() * rate, 1.0);
}

TEST_F (DelayFixture, TimeOffsetScalesTheRightChannel)
{
    Stereo block ((size_t) blockSize);
    struct Case { float offset; float factor; };
    for (const auto& c : { Case { 0.0f, 0.67f }, Case { 0.5f, 1.0f }, Case { 1.0f, 1.3333334f }, Case { 0.25f, 0.67f + 0.25f * 0.66333336f } })
    {
        set ("F_C_h", c.offset);
        runBus (*bus, block, nullptr, blockSize);
        EXPECT_NEAR (bus->getTimeRight() / bus->getTimeLeft(), c.factor, 1e-5f) << c.offset;
    }
    // After the time glide has settled the right echo comes at the offset time.
    makeBus (rate);
    set ("F_C_h", 0.0f);
    const auto s = impulseResponse (0.5, true, true, 5.0);
    const auto expectedRight = (double) t0 + 0.67 * 0.375 * rate;
    EXPECT_NEAR ((double) peakIn (s.r, t0 + 10, t0 + 15000), expectedRight, 2.0);
    EXPECT_NEAR ((double) peakIn (s.l, t0 + 10, s.size()), (double) t0 + 0.375 * rate, 2.0);
}

TEST_F (DelayFixture, PingPongAlternatesLeftAndRight)
{
    set ("F_C_d", 1.0f);
    const auto s = impulseResponse (1.3, true, false);
    const auto D = (size_t) (0.375 * rate);
    // Left input: first echo left, then right, then left again, each one time later.
    // (The fed-back value enters the line one sample later, and each pass through the loop
    // filters may move the peak by a sample.)
    EXPECT_NEAR ((double) peakIn (s.l, t0 + 10, t0 + D + D / 2), (double) (t0 + D), 1.0);
    EXPECT_NEAR ((double) peakIn (s.r, t0 + D + D / 2, t0 + 2 * D + D / 2), (double) (t0 + 2 * D), 2.0);
    EXPECT_NEAR ((double) peakIn (s.l, t0 + 2 * D + D / 2, t0 + 3 * D + D / 2), (double) (t0 + 3 * D + 1), 2.0);
    EXPECT_NEAR (echoAt (s.l, t0 + D), 0.707f, 0.02f);
    EXPECT_NEAR (echoAt (s.r, t0 + 2 * D), 0.707f * 1.028f, 0.03f);
    EXPECT_LT (std::abs (echoAt (s.r, t0 + D)), 1e-3f);
    EXPECT_LT (std::abs (echoAt (s.l, t0 + 2 * D)), 1e-3f);
    // The round trip is fed back subtracted: the third echo is negative.
    EXPECT_LT (echoAt (s.l, t0 + 3 * D + 1), -0.1f);
}

TEST_F (DelayFixture, FeedbackSignAndAmount)
{
    const auto D = (size_t) (0.375 * rate);
    {
        const auto s = impulseResponse (0.9, true, false);
        const auto e1 = echoAt (s.l, t0 + D), e2 = echoAt (s.l, t0 + 2 * D + 1);
        EXPECT_GT (e1, 0.9f);
        EXPECT_LT (e2, 0.0f);   // repeats alternate in sign
        EXPECT_NEAR (-e2 / e1, 0.5f, 0.05f);   // feedback gain 0.5 at the default
    }
    makeBus (rate);
    set ("F_C_i", 0.0f);
    {
        const auto s = impulseResponse (0.9, true, false);
        EXPECT_GT (echoAt (s.l, t0 + D), 0.9f);
        EXPECT_LT (std::abs (echoAt (s.l, t0 + 2 * D + 1)), 1e-4f);
    }
    // Full feedback: loop gain above 1, bounded by the tanh.
    makeBus (rate);
    set ("F_C_i", 1.0f);
    Stereo loud (48000 * 6);
    loud.l = noiseSignal (loud.size(), 1);
    loud.r = noiseSignal (loud.size(), 2);
    runBus (*bus, loud, nullptr, blockSize);
    for (size_t i = 0; i < loud.size(); ++i)
        ASSERT_LT (std::abs (loud.l[i]), 4.0f) << i;
}

TEST_F (DelayFixture, DuckingFollowsTheDryMix)
{
    Stereo dry (48000);
    dry.l = noiseSignal (dry.size(), 3, 0.8f);
    dry.r = noiseSignal (dry.size(), 4, 0.8f);

    auto returnWith = [&] (float sens, const Stereo* duckSource)
    {
        makeBus (rate);
        set ("F_C_o", sens);
        Stereo s (dry.size());
        s.l = noiseSignal (s.size(), 5, 0.5f);
        s.r = noiseSignal (s.size(), 6, 0.5f);
        runBus (*bus, s, duckSource, blockSize);
        return s;
    };

    const auto open = returnWith (0.0f, nullptr);
    const auto openWithDry = returnWith (0.0f, &dry);
    const auto ducked = returnWith (1.0f, &dry);
    EXPECT_EQ (open.l, openWithDry.l);   // sensitivity 0: no ducking whatever the dry mix
    const auto from = (size_t) (0.5 * rate);
    EXPECT_GT (rms (open.l, from, open.size()), 0.1);
    EXPECT_LT (rms (ducked.l, from, ducked.size()), 0.05 * rms (open.l, from, open.size()));
}

// The line is sized once in prepare; a reset (transport start, audio thread) keeps it, and the
// longest time follows the tempo down to the line's 27 s.
TEST_F (DelayFixture, LineIsSizedOnceAndTimesClampToIt)
{
    const auto capacity = bus->getLineCapacity();
    EXPECT_GE (capacity, (int) (27.0 * rate));
    EXPECT_LT (capacity, (int) (27.1 * rate));
    Stereo block ((size_t) blockSize);
    for (float bpm : { 120.0f, 8.0f, 5.0f, 300.0f })
    {
        md.setHostTempo (bpm);
        bus->reset();
        EXPECT_EQ (bus->getLineCapacity(), capacity) << bpm;
        set ("F_C_g", 7.0f);
        set ("F_C_c", 2.0f);
        runBus (*bus, block, nullptr, blockSize);
        const auto expected = std::min (360.0 / std::max (bpm, 5.0f), 27.0);
        EXPECT_NEAR (bus->getTimeLeft(), expected, 0.001) << bpm;
        EXPECT_LE (bus->getTimeLeft() * rate, bus->getMaxDelaySamples());
    }
}

TEST_F (DelayFixture, LoopFilterCutoffs)
{
    set ("F_C_j", 0.5f);
    set ("F_C_k", 0.5f);
    Stereo s (blockSize * 80);
    runBus (*bus, s, nullptr, blockSize);
    EXPECT_NEAR (bus->getHighPassCutoff(), 173.2f, 0.2f);
    EXPECT_NEAR (bus->getLowPassCutoff(), 2000.0f, 1.0f);

    makeBus (22050.0);
    set ("F_C_k", 1.0f);
    runBus (*bus, s, nullptr, blockSize);
    EXPECT_NEAR (bus->getLowPassCutoff(), 0.49f * 22050.0f, 2.0f);
}

TEST_F (DelayFixture, InputFadesInAfterConstruction)
{
    set ("F_C_i", 0.0f);
    set ("F_C_b", 0.0f);
    set ("F_C_f", 0.0f);   // about 30 ms
    Stereo s (4800);
    for (size_t i = 0; i < s.size(); ++i)
        s.l[i] = (float) std::cos (juce::MathConstants<double>::twoPi * 100.0 * (double) i / rate);
    runBus (*bus, s, nullptr, blockSize);
    const auto d = (size_t) std::round (bus->getTimeLeft() * rate);
    // The echo of the first 2 ms is still faded; 10 ms later it is full (the loop low-pass
    // is still opening from 200 Hz then).
    EXPECT_LT (rms (s.l, d, d + 96), 0.15);
    EXPECT_GT (rms (s.l, d + 600, d + 1200), 0.45);
}

TEST (SendFxDelayRates, FiniteUnderNoiseAtEveryRate)
{
    expectFiniteUnderNoiseAtEveryRate<SendFX_Delay> ({ "F_C_d", "F_C_i", "F_C_l", "F_C_n", "F_C_m", "F_C_o" }, "F_C_g");
}
