// The audio thread keeps rendering while the message thread loads samples, restores states and
// edits patterns, as it does in a host. Run under the sanitizers, this is where races show.
#include <gtest/gtest.h>
#include "DemoKit.h"
#include "plugin/PluginProcessor.h"
#include <thread>

namespace
{
// Reports playing at 120 bpm, with the PPQ position derived from the sample count at 48 kHz and
// two beats per second, so 24000 samples give PPQ 1.0.
struct PlayingHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setPpqPosition ((double) samples.load() / 48000.0 * 2.0);
        return info;
    }
    // Advanced by the audio thread and read through getPosition, hence atomic.
    std::atomic<juce::int64> samples { 0 };
};
} // namespace

TEST (ProcessorConcurrency, RenderingSurvivesLoadsRestoresAndPatternEditsOnTheMessageThread)
{
    auto folder = juce::File::createTempFile ("vxstress");
    folder.createDirectory();
    const auto loopFile = folder.getChildFile ("loop.wav");
    {
        const auto loop = vxhost::makeDrumLoop (48000.0, 120.0);
        juce::WavAudioFormat wav;
        auto stream = loopFile.createOutputStream();
        // The writer takes over the stream, so the unique_ptr releases it. The writer finishes the
        // file when it is destroyed at the end of the block.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 2, 16, {}, 0));
        stream.release();
        writer->writeFromAudioSampleBuffer (loop, 0, loop.getNumSamples());
    }

    Tromblet2AudioProcessor p;
    PlayingHead head;
    p.setPlayHead (&head);
    p.prepareToPlay (48000.0, 256);
    p.stateLoading = false;
    p.mainEngine->getStepEngine().enableNow(); // no message loop runs its 500 ms timer here

    juce::MemoryBlock base;
    p.getStateInformation (base);
    // The demo state is derived from the processor's own saved state with the loop file
    // referenced, and it must be non-empty before the threads start.
    const auto demo = vxhost::makeDemoState (base, loopFile);
    ASSERT_FALSE (demo.isEmpty());

    std::atomic<bool> stop { false }, badSample { false };
    std::atomic<int> blocks { 0 }, audibleBlocks { 0 };
    // Renders 256-sample blocks until stop is set, advancing the play head. Any sample that is not
    // finite or exceeds 20 in magnitude is flagged. A block counts as audible only when both
    // channels peak above 0.01.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> out (2, 256);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            out.clear();
            p.processBlock (out, midi);
            head.samples += 256;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite (out.getSample (ch, i)) || std::abs (out.getSample (ch, i)) > 20.0f)
                        badSample = true;
            if (out.getMagnitude (0, 0, 256) > 0.01f && out.getMagnitude (1, 0, 256) > 0.01f)
                ++audibleBlocks;
            ++blocks;
        }
    });

    // Each round drives message-thread work while audio runs. Timers are fired by hand because no
    // message loop runs. The indices cycle through slots 0 to 2, patterns 0 to 31 and row 52
    // values 0 to 7.
    for (int round = 0; round < 6; ++round)
    {
        p.setStateInformation (demo.getData(), (int) demo.getSize());
        p.timerCallback (Tromblet2AudioProcessor::slotReloadTimerId);
        p.timerCallback (Tromblet2AudioProcessor::relinkTimerId);
        p.loadSampleFile (loopFile, round % 3, false, true);
        p.timerCallback (Tromblet2AudioProcessor::relinkTimerId);
        p.previewSlice (round % 3, { 0.1f, 0.4f });
        p.previewFile (loopFile, true);
        p.setValueToValueTree (52, (float) (round % 8));
        p.timerCallback (Tromblet2AudioProcessor::snapSwitchTimerId);
        p.stepCopyPasteSnapshot ((round + 3) % 32, p.masterData.stepModeData.currentPattern());
        p.stepModeStepNudge (0, round % 2);
        p.clearSTMPtrn ((round + 5) % 32);
        p.setValueToValueTree (2, 0.2f + 0.1f * (float) round);
        // The 20 ms pause lets the audio thread render blocks between rounds.
        juce::Thread::sleep (20);
    }
    // stop must be set before join, or the render loop never ends. The folder is removed only
    // after the audio thread has finished.
    stop = true;
    audio.join();
    folder.deleteRecursively();

    EXPECT_GT (blocks.load(), 10);
    // The loop plays between the loads: sound comes out while the message thread works.
    EXPECT_GT (audibleBlocks.load(), 10) << "of " << blocks.load();
    EXPECT_FALSE (badSample.load());
}
