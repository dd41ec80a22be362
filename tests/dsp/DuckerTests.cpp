/*
 * Tests a ducker engine that takes a source signal through pushSourceSamples, keeps a per-sample
 * gain curve, and applies that curve to a target block in processBlock. The fixture prepares one
 * engine at 48 kHz with 256-sample blocks. runConstant pushes constant-level source blocks and
 * returns the last gain, so each test drives the source first and then reads the gain or processes
 * a target. The cases cover an unchanged target, full ducking with release, stereo summing, the
 * parameter mappings, and reset on a short block.
 */
#include <gtest/gtest.h>

#include "dsp/VxDucker_Engine.h"

#include <vector>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;

    struct DuckerFixture : ::testing::Test
    {
        VxDucker_Engine ducker;
        juce::AudioBuffer<float> source { 2, blockSize };
        juce::AudioBuffer<float> target { 2, blockSize };

        // SetUp runs before every test, so each test starts from a freshly prepared engine; tests
        // that measure several times in one body call reset themselves.
        void SetUp() override { ducker.prepare ({ rate, (juce::uint32) blockSize, 2 }); }

        /** Pushes `blocks` blocks of a constant (l, r) source and returns the last gain. */
        float runConstant (float l, float r, int blocks, int channels = 2)
        {
            for (int b = 0; b < blocks; ++b)
            {
                source.clear();
                juce::FloatVectorOperations::fill (source.getWritePointer (0), l, blockSize);
                juce::FloatVectorOperations::fill (source.getWritePointer (1), r, blockSize);
                juce::dsp::AudioBlock<float> blk (source);
                // Only the first `channels` channels are pushed, so channels = 1 sends a mono
                // source and the value filled into channel 1 is ignored.
                ducker.pushSourceSamples (blk.getSubsetChannelBlock (0, (size_t) channels));
            }
            // The curve is read after the last push, so it reflects only the final block; index
            // blockSize - 1 is its last and most settled sample.
            return ducker.getGainCurve()[blockSize - 1];
        }
    };
}

TEST_F (DuckerFixture, SilentSourceOrZeroSensitivityLeavesTargetUnchanged)
{
    for (float sens : { 0.0f, 1.0f })
    {
        ducker.reset();
        ducker.setSens (sens);
        // With sensitivity 0 a full-scale source shows that even loud input is ignored; with
        // sensitivity 1 the source is silent. Both cases expect the target untouched.
        const auto level = sens == 0.0f ? 1.0f : 0.0f;   // loud source only without sensitivity
        runConstant (level, level, 4);
        target.clear();
        juce::FloatVectorOperations::fill (target.getWritePointer (0), 0.5f, blockSize);
        juce::FloatVectorOperations::fill (target.getWritePointer (1), -0.25f, blockSize);
        ducker.processBlock (juce::dsp::AudioBlock<float> (target));
        for (int i = 0; i < blockSize; ++i)
        {
            ASSERT_FLOAT_EQ (target.getSample (0, i), 0.5f) << "sens " << sens;
            ASSERT_FLOAT_EQ (target.getSample (1, i), -0.25f) << "sens " << sens;
        }
    }
}

TEST_F (DuckerFixture, LoudSourceSilencesAndReleaseRestores)
{
    ducker.setSens (1.0f);
    // A setting of 1 maps to the top sensitivity of 7.
    EXPECT_NEAR (ducker.getSensitivity(), 7.0f, 1e-4f);
    // Constant 1.0 on both channels: mono 1.414, far above 1/7.
    EXPECT_EQ (runConstant (1.0f, 1.0f, 40), 0.0f);

    // Source stops: the gain climbs back with the release.
    const auto after1 = runConstant (0.0f, 0.0f, 100);
    // after1 follows 100 silent blocks (about 533 ms) and after2 a further 300 (1.6 s more), so
    // the gain must keep rising toward 1.
    const auto after2 = runConstant (0.0f, 0.0f, 300);
    EXPECT_GT (after1, 0.0f);
    EXPECT_GT (after2, after1);
    EXPECT_GT (after2, 0.99f);
}

TEST_F (DuckerFixture, ShorterReleaseRecoversFaster)
{
    auto recoveryAfter = [this] (float releaseSetting)
    {
        ducker.reset();
        ducker.setSens (1.0f);
        ducker.setRelease (releaseSetting);
        runConstant (1.0f, 1.0f, 40);
        return runConstant (0.0f, 0.0f, 8);   // about 43 ms of silence
    };
    // Release 0 maps to 20.1 ms and 1 to 1500 ms (see the mapping test), so after about 43 ms the
    // short release must be ahead by more than 0.1.
    EXPECT_GT (recoveryAfter (0.0f), recoveryAfter (1.0f) + 0.1f);
}

TEST_F (DuckerFixture, StereoSumIsScaledMonoIsNot)
{
    ducker.setSens (1.0f);
    // Mono source 0.1 settles at rms 0.1: gain 1 - 0.7.
    EXPECT_NEAR (runConstant (0.1f, 0.0f, 200, 1), 0.3f, 0.01f);
    // Resetting between cases keeps the previous settled gain from carrying into the next
    // measurement.
    ducker.reset();
    // Stereo (0.1, 0.1) sums to 0.1414: gain 1 - 0.99.
    EXPECT_NEAR (runConstant (0.1f, 0.1f, 200, 2), 1.0f - 7.0f * 0.1414f, 0.01f);
    ducker.reset();
    // Opposite channels cancel: no ducking at all.
    EXPECT_FLOAT_EQ (runConstant (0.8f, -0.8f, 50, 2), 1.0f);
}

TEST_F (DuckerFixture, SensitivityAndReleaseMappings)
{
    ducker.setSens (0.5f);
    // Sensitivity follows 7 * setting^1.3, so 0.5 gives about 7 * 0.406 = 2.84.
    EXPECT_NEAR (ducker.getSensitivity(), 7.0f * std::pow (0.5f, 1.3f), 0.01f);
    ducker.setSens (-3.0f);
    // A negative setting yields exactly 0.
    EXPECT_EQ (ducker.getSensitivity(), 0.0f);

    // releaseMs gives 20.1 ms at 0, about 142 ms at 0.5 and 1500 ms at 1.
    EXPECT_NEAR (VxDucker_Engine::releaseMs (0.0f), 20.1, 1e-4);
    EXPECT_NEAR (VxDucker_Engine::releaseMs (0.5f), 142.0, 0.1);
    EXPECT_NEAR (VxDucker_Engine::releaseMs (1.0f), 1500.0, 0.01);
    EXPECT_NEAR (VxDucker_Engine::logScale (1.0f), 2.8210f, 1e-3f);
}

TEST_F (DuckerFixture, ResetSilencesAnUnpushedBlockAndShortBlocksReadOnlyTheirGains)
{
    ducker.setSens (1.0f);
    runConstant (0.0f, 0.0f, 1);
    // The reset discards the gains of the block just pushed, so the next processBlock has no
    // pushed gains to read.
    ducker.reset();
    target.clear();
    juce::FloatVectorOperations::fill (target.getWritePointer (0), 1.0f, blockSize);
    // Only channel 0 and its first 10 samples go to processBlock; they must be silenced, and
    // sample 10 onward must keep its value of 1.
    ducker.processBlock (juce::dsp::AudioBlock<float> (target).getSubsetChannelBlock (0, 1).getSubBlock (0, 10));
    EXPECT_EQ (target.getSample (0, 0), 0.0f);
    EXPECT_EQ (target.getSample (0, 9), 0.0f);
    EXPECT_EQ (target.getSample (0, 10), 1.0f);   // past the short block: untouched
}
