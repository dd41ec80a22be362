// A block the audio thread cannot render (the message thread holds the slot lock) must not
// drop to silence in one sample: it continues from the last rendered sample and fades out.
#include <gtest/gtest.h>
#include "plugin/PluginProcessor.h"
#include "plugin/SlotHandoffFade.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
juce::AudioBuffer<float> steadyBlock (int n, float left, float right)
{
    juce::AudioBuffer<float> b (2, n);
    for (int i = 0; i < n; ++i)
        b.setSample (0, i, left), b.setSample (1, i, right);
    return b;
}

// The largest jump between neighbouring samples of a channel, the join from `before` included.
float largestStep (float before, const juce::AudioBuffer<float>& b, int ch)
{
    float step = std::abs (b.getSample (ch, 0) - before);
    for (int i = 1; i < b.getNumSamples(); ++i)
        step = juce::jmax (step, std::abs (b.getSample (ch, i) - b.getSample (ch, i - 1)));
    return step;
}
} // namespace

TEST (SlotHandoffFade, GapContinuesFromTheLastSampleFadesOutAndReturnsSoftly)
{
    SlotHandoffFade fade;
    fade.prepare (2, 256);

    auto rendered = steadyBlock (256, 0.8f, -0.6f);
    fade.blockRendered (rendered, 256);
    EXPECT_EQ (rendered.getSample (0, 0), 0.8f) << "no gap yet: nothing faded in";

    juce::AudioBuffer<float> gap (2, 256);
    gap.clear();
    fade.fillGap (gap, 256);
    for (int ch = 0; ch < 2; ++ch)
    {
        const float last = ch == 0 ? 0.8f : -0.6f;
        EXPECT_NEAR (gap.getSample (ch, 0), last, 0.01f) << ch;
        EXPECT_LT (largestStep (last, gap, ch), 0.01f) << "a click in channel " << ch;
        EXPECT_NEAR (gap.getSample (ch, 255), 0.0f, 0.01f) << ch;
    }

    // A second gap in a row stays silent: the first already reached zero.
    gap.applyGain (0.0f);
    gap.setSample (0, 3, 1.0f);
    fade.fillGap (gap, 256);
    EXPECT_EQ (gap.getMagnitude (0, 256), 0.0f);

    // The next rendered block comes back in over resumeFrames, then at full level.
    auto back = steadyBlock (256, 0.8f, -0.6f);
    fade.blockRendered (back, 256);
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_LT (std::abs (back.getSample (ch, 0)), 0.02f) << ch;
        EXPECT_LT (largestStep (0.0f, back, ch), 0.02f) << ch;
    }
    EXPECT_EQ (back.getSample (0, SlotHandoffFade::resumeFrames), 0.8f);
    EXPECT_EQ (back.getSample (1, 255), -0.6f);
}

TEST (SlotHandoffFade, ShortGapsAndBlocksLongerThanTheGapKeepTheLatestSamples)
{
    SlotHandoffFade fade;
    fade.prepare (2, 64);

    // Only the end of a block matters for the join; a gap shorter than the kept block
    // starts from the last sample, not from the first.
    juce::AudioBuffer<float> ramp (2, 64);
    for (int i = 0; i < 64; ++i)
        ramp.setSample (0, i, (float) i / 64.0f), ramp.setSample (1, i, -(float) i / 64.0f);
    fade.blockRendered (ramp, 64);

    juce::AudioBuffer<float> gap (2, 16);
    fade.fillGap (gap, 16);
    EXPECT_NEAR (gap.getSample (0, 0), 63.0f / 64.0f, 0.07f);
    EXPECT_NEAR (gap.getSample (1, 0), -63.0f / 64.0f, 0.07f);
    EXPECT_NEAR (gap.getSample (0, 15), 0.0f, 0.06f);
    for (int i = 1; i < 16; ++i)
        EXPECT_LE (gap.getSample (0, i), gap.getSample (0, i - 1)) << i;
}

// Through the processor: the message thread holds the slot lock while the audio thread asks
// for a block of a sounding slice preview.
TEST (SlotHandoffFade, ProcessorBlockMissedDuringASlotSwapHasNoHardStep)
{
    auto folder = juce::File::createTempFile ("vxhandoff");
    folder.createDirectory();
    const auto file = folder.getChildFile ("level.wav");
    {
        juce::AudioBuffer<float> level (2, 48000);
        for (int i = 0; i < level.getNumSamples(); ++i)
            level.setSample (0, i, 0.6f), level.setSample (1, i, -0.4f);
        juce::WavAudioFormat wav;
        auto stream = file.createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 2, 24, {}, 0));
        ASSERT_NE (writer, nullptr);
        stream.release();
        writer->writeFromAudioSampleBuffer (level, 0, level.getNumSamples());
    }

    Tromblet2AudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    p.stateLoading = false;
    p.loadSampleFile (file, 2, false, false);
    p.timerCallback (Tromblet2AudioProcessor::relinkTimerId);
    p.setValueToValueTree (2, 1.0f);

    juce::AudioBuffer<float> out (2, 256);
    juce::MidiBuffer midi;
    for (int b = 0; b < 60; ++b) // past the output fade-in
    {
        if (b == 55)
            p.previewSlice (2, { 0.0f, 0.9f });
        out.clear();
        p.processBlock (out, midi);
    }
    const float lastLeft = out.getSample (0, 255), lastRight = out.getSample (1, 255);
    ASSERT_GT (lastLeft, 0.3f) << "the preview sounds";
    ASSERT_LT (lastRight, -0.2f);

    std::mutex m;
    std::condition_variable cv;
    bool held = false, release = false;
    std::thread holder ([&]
    {
        const juce::ScopedLock sl (p.newSampLock);
        {
            const std::lock_guard<std::mutex> g (m);
            held = true;
        }
        cv.notify_all();
        std::unique_lock<std::mutex> lk (m);
        cv.wait (lk, [&] { return release; });
    });
    {
        std::unique_lock<std::mutex> lk (m);
        cv.wait (lk, [&] { return held; });
    }
    out.clear();
    p.processBlock (out, midi);
    {
        const std::lock_guard<std::mutex> g (m);
        release = true;
    }
    cv.notify_all();
    holder.join();

    EXPECT_LT (largestStep (lastLeft, out, 0), 0.02f);
    EXPECT_LT (largestStep (lastRight, out, 1), 0.02f);
    EXPECT_NEAR (out.getSample (0, 255), 0.0f, 0.01f);

    // Rendering resumes from silence without a step, back at the preview's level.
    out.clear();
    p.processBlock (out, midi);
    EXPECT_LT (largestStep (0.0f, out, 0), 0.03f);
    EXPECT_LT (largestStep (0.0f, out, 1), 0.03f);
    EXPECT_NEAR (out.getSample (0, 255), lastLeft, 0.01f);
    folder.deleteRecursively();
}
