#include <gtest/gtest.h>

#include "dsp/OnsetDetector.h"

#include <cmath>
#include <limits>
#include <random>

namespace
{
    std::vector<int> positionsOf (const std::vector<VxOnsetDetector::Onset>& onsets)
    {
        std::vector<int> positions;
        for (const auto& o : onsets)
            positions.push_back (o.second);
        return positions;
    }

    std::vector<VxOnsetDetector::Onset> detect (VxOnsetDetector& detector, juce::AudioBuffer<float>& buffer, double rate)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        juce::dsp::ProcessSpec spec { rate, 512, (juce::uint32) buffer.getNumChannels() };
        detector.process (block, spec);
        return detector.getOnsetList();
    }

    juce::AudioBuffer<float> clicks (int length, std::initializer_list<std::pair<int, float>> impulses, int channels = 1)
    {
        juce::AudioBuffer<float> buffer (channels, length);
        buffer.clear();
        for (const auto& [position, level] : impulses)
            for (int ch = 0; ch < channels; ++ch)
                buffer.setSample (ch, position, level);
        return buffer;
    }

    /** A peak in frame f is placed at 512 f + 50 (0 for frame 0); over silence the forward
        snap then moves it to the last sample of its 1 ms window. */
    int snappedPosition (int frame, double rate)
    {
        const int forward = (int) (0.001f * (float) rate);
        return (frame == 0 ? 0 : 512 * frame + 50) + forward - 1;
    }
}

TEST (OnsetDetector, EmptyShortAndSilentInputsGiveNoOnsets)
{
    VxOnsetDetector detector;
    for (int length : { 0, 1, 300, 512 })
    {
        auto buffer = clicks (length, {});
        if (length > 0)
            buffer.setSample (0, length / 2, 1.0f);
        EXPECT_TRUE (detect (detector, buffer, 48000.0).empty()) << length;
    }

    auto silence = clicks (48000, {}, 2);
    EXPECT_TRUE (detect (detector, silence, 48000.0).empty());

    juce::AudioBuffer<float> noChannels (0, 0);
    EXPECT_TRUE (detect (detector, noChannels, 48000.0).empty());
}

TEST (OnsetDetector, ClicksInSilenceAtEverySampleRate)
{
    for (double rate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        VxOnsetDetector detector;
        auto buffer = clicks (48000, { { 10000, 1.0f }, { 30000, 0.7f } }, 2);
        const auto onsets = detect (detector, buffer, rate);

        ASSERT_EQ (onsets.size(), 2u) << rate;
        EXPECT_EQ (onsets[0].second, snappedPosition (10000 / 512, rate)) << rate;
        EXPECT_EQ (onsets[1].second, snappedPosition (30000 / 512, rate)) << rate;
        EXPECT_GT (onsets[0].first, onsets[1].first); // the louder click is the stronger onset
        EXPECT_GT (onsets[1].first, 0.0f);
    }
}

TEST (OnsetDetector, MergesOnsetsCloserThanTheMinimumDistance)
{
    // Rising clicks in frames 1 and 2 give a falling run of detection values: two peaks,
    // 512 samples apart, at 562 and 1074 before the snap.
    for (const auto& [length, expectBoth] : { std::pair<int, bool> { 10000, true }, std::pair<int, bool> { 20000, false } })
    {
        VxOnsetDetector detector;
        auto buffer = clicks (length, { { 700, 0.6f }, { 1300, 1.0f } });
        const auto positions = positionsOf (detect (detector, buffer, 48000.0));

        if (expectBoth)
            EXPECT_EQ (positions, (std::vector<int> { snappedPosition (1, 48000.0), snappedPosition (2, 48000.0) }));
        else
            EXPECT_EQ (positions, (std::vector<int> { snappedPosition (1, 48000.0) })); // the weaker one went
    }
}

TEST (OnsetDetector, FrameZeroAndTheLastFrame)
{
    VxOnsetDetector detector;

    // A click in frame 0 is a peak at position 0, then snapped forward.
    auto first = clicks (20000, { { 100, 1.0f } });
    EXPECT_EQ (positionsOf (detect (detector, first, 48000.0)), (std::vector<int> { snappedPosition (0, 48000.0) }));

    // The last frame (19968 .. 19999) is never a peak.
    auto last = clicks (20000, { { 19990, 1.0f } });
    EXPECT_TRUE (detect (detector, last, 48000.0).empty());

    // Two frames only: the threshold is 1.8 times their sum, so a lone click is no onset.
    auto twoFrames = clicks (1024, { { 100, 1.0f } });
    EXPECT_TRUE (detect (detector, twoFrames, 48000.0).empty());

    // A loud attack from the very start keeps position 0: no quieter point within 1 ms.
    juce::AudioBuffer<float> attack (1, 20000);
    juce::FloatVectorOperations::fill (attack.getWritePointer (0), 1.0f, 20000);
    const auto onsets = detect (detector, attack, 48000.0);
    ASSERT_EQ (onsets.size(), 1u);
    EXPECT_EQ (onsets[0].second, 0);
    EXPECT_GT (onsets[0].first, 0.0f);
}

TEST (OnsetDetector, BackwardSnapMovesALoudOnsetToTheQuietBeforeIt)
{
    // A burst that starts mid-frame: the raw position lands inside the burst, where the
    // filtered level is high, so the onset moves back to the silence before the burst.
    VxOnsetDetector detector;
    juce::AudioBuffer<float> buffer (1, 30000);
    buffer.clear();
    std::mt19937 rng (1);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    const int burstStart = 10240 + 20; // frame 20 starts at 10240, its onset would be 10290
    for (int i = burstStart; i < burstStart + 4000; ++i)
        buffer.setSample (0, i, noise (rng));

    const auto positions = positionsOf (detect (detector, buffer, 48000.0));
    ASSERT_FALSE (positions.empty());
    EXPECT_GE (positions[0], burstStart - 960);
    EXPECT_LT (positions[0], burstStart); // in the silence before the burst
}

TEST (OnsetDetector, ResultsDoNotDependOnEarlierAnalyses)
{
    VxOnsetDetector detector;
    auto a = clicks (48000, { { 10000, 1.0f }, { 30000, 0.7f } });
    const auto firstRun = detect (detector, a, 48000.0);

    juce::AudioBuffer<float> noise (2, 48000);
    std::mt19937 rng (9);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 48000; ++i)
            noise.setSample (ch, i, dist (rng));
    const auto noisy = detect (detector, noise, 48000.0);
    for (const auto& onset : noisy)
    {
        EXPECT_TRUE (onset.second >= 0 && onset.second < 48000);
        EXPECT_TRUE (std::isfinite (onset.first) && onset.first > 0.0f);
    }

    EXPECT_EQ (detect (detector, a, 48000.0), firstRun);
}

TEST (OnsetDetector, NonFiniteSamplesAreHarmless)
{
    VxOnsetDetector detector;
    auto clean = clicks (48000, { { 10000, 1.0f }, { 30000, 0.7f } }, 2);
    const auto expected = positionsOf (detect (detector, clean, 48000.0));

    auto dirty = clicks (48000, { { 10000, 1.0f }, { 30000, 0.7f } }, 2);
    const float bad[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity() };
    for (int i = 0; i < 30; ++i)
        for (int ch = 0; ch < 2; ++ch)
            dirty.setSample (ch, 20000 + i, bad[i % 3]);

    EXPECT_EQ (positionsOf (detect (detector, dirty, 48000.0)), expected);

    // A fully non-finite input and a nonsense rate give no crash and positions in range.
    juce::AudioBuffer<float> allNaN (1, 5000);
    juce::FloatVectorOperations::fill (allNaN.getWritePointer (0), bad[0], 5000);
    EXPECT_TRUE (detect (detector, allNaN, 48000.0).empty());

    for (double rate : { 0.0, -1.0, std::numeric_limits<double>::quiet_NaN() })
        for (const auto& onset : detect (detector, clean, rate))
            EXPECT_TRUE (onset.second >= 0 && onset.second < 48000);
}

TEST (OnsetDetector, ThreeHundredSecondsOfStereoAt48k)
{
    constexpr int rate = 48000;
    constexpr int length = 300 * rate;
    constexpr int spacing = 938 * 512; // keeps every click at the same place in its frame
    juce::AudioBuffer<float> buffer (2, length);
    buffer.clear();

    std::vector<int> expected;
    for (int k = 0; k < 30; ++k)
    {
        const int position = 10000 + k * spacing;
        buffer.setSample (0, position, 1.0f);
        buffer.setSample (1, position, 1.0f);
        expected.push_back (snappedPosition (position / 512, rate));
    }

    VxOnsetDetector detector;
    EXPECT_EQ (positionsOf (detect (detector, buffer, rate)), expected);
}

//==============================================================================
namespace
{
    std::vector<int> detect2 (VxOnsetDetector2& detector, juce::AudioBuffer<float>& buffer, double rate = 44100.0)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        detector.process (block, { rate, 512, (juce::uint32) buffer.getNumChannels() });
        return detector.getOnsetList();
    }

    void addBurst (juce::AudioBuffer<float>& buffer, int start, int length, float level, double rate = 44100.0)
    {
        for (int i = 0; i < length && start + i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, start + i, level * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / rate));
    }
}

TEST (EnvelopeOnsetDetector, ClickOnsetsFollowTheHold)
{
    // The trigger fires within the click; the onset is placed 10 samples earlier, in the
    // silence, where the fast envelope is still 0 and it stays. While the slow envelope of
    // the click's tail stays above -70 dB the trigger is still on at every re-arm, 2206
    // samples later; those onsets lie where the fast envelope is high and move one sample
    // back to the first silent candidate.
    VxOnsetDetector2 detector;
    juce::AudioBuffer<float> buffer (1, 40000);
    buffer.clear();
    for (int i = 0; i < 3; ++i)
        buffer.setSample (0, 10000 + i, 1.0f);

    const auto onsets = detect2 (detector, buffer);
    ASSERT_FALSE (onsets.empty());
    EXPECT_LE (onsets.size(), 4u);
    EXPECT_GE (onsets[0], 10000 - 10);
    EXPECT_LT (onsets[0], 10000);
    for (size_t k = 1; k < onsets.size(); ++k)
        EXPECT_EQ (onsets[k], onsets[0] + (int) k * (VxOnsetDetector2::holdSamples + 1) - 1) << k;
}

TEST (EnvelopeOnsetDetector, SustainedDifferenceReportsAgainAfterTheHold)
{
    VxOnsetDetector2 detector;
    juce::AudioBuffer<float> buffer (1, 40000);
    buffer.clear();
    addBurst (buffer, 10000, 20000, 0.5f);

    const auto onsets = detect2 (detector, buffer);
    ASSERT_GE (onsets.size(), 2u);
    EXPECT_GE (onsets[0], 10000 - 10);
    EXPECT_LT (onsets[0], 10010);
    // Re-armed 2205 samples after the first trigger, then snapped back to a quiet sample of
    // the 1 kHz tone (at most half a period away).
    const int rearmed = onsets[0] + VxOnsetDetector2::holdSamples + 1;
    EXPECT_LE (onsets[1], rearmed);
    EXPECT_GE (onsets[1], rearmed - 23);
}

TEST (EnvelopeOnsetDetector, HoldSuppressesCloseAttacksAndQuietSignalsReportNothing)
{
    VxOnsetDetector2 detector;
    juce::AudioBuffer<float> buffer (1, 40000);
    buffer.clear();
    for (int i = 0; i < 3; ++i)
    {
        buffer.setSample (0, 10000 + i, 1.0f);
        buffer.setSample (0, 11000 + i, 1.0f); // within the 2205-sample hold
    }
    const auto onsets = detect2 (detector, buffer);
    ASSERT_FALSE (onsets.empty());
    EXPECT_LT (onsets[0], 10000);
    for (int p : onsets)
        EXPECT_FALSE (p > 10500 && p < 11500) << p;

    VxOnsetDetector2 quiet;
    juce::AudioBuffer<float> faint (1, 40000);
    faint.clear();
    addBurst (faint, 10000, 20000, 1.0e-5f);
    EXPECT_TRUE (detect2 (quiet, faint).empty());

    juce::AudioBuffer<float> silence (1, 40000);
    silence.clear();
    EXPECT_TRUE (detect2 (quiet, silence).empty());

    juce::AudioBuffer<float> empty (1, 0);
    EXPECT_TRUE (detect2 (quiet, empty).empty());

    juce::AudioBuffer<float> broken (1, 5000);
    juce::FloatVectorOperations::fill (broken.getWritePointer (0), std::numeric_limits<float>::quiet_NaN(), 5000);
    EXPECT_TRUE (detect2 (quiet, broken).empty());
}
