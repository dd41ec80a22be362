// A sample loaded through the editor, as a producer does it, plays on the step grid.
#include "gui/shell/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/SampleFiles.h"
#include "support/ScopedHome.h"
#include "support/TestPlayHead.h"

#include <gtest/gtest.h>

namespace
{
// One rate serves the play head, prepareToPlay and the WAV file written below.
constexpr double rate = 48000.0;
constexpr int block = 512;

// Peak absolute sample of one channel across the whole buffer, via getMagnitude.
float peak (const juce::AudioBuffer<float>& b, int channel)
{
    return b.getMagnitude (channel, 0, b.getNumSamples());
}
} // namespace

TEST (EditorPlayback, ASampleDroppedOnTheEditorPlaysOnStepOne)
{
    vxtest::ScopedHome home;
    vxtest::TestPlayHead head (rate);
    Tromblet2AudioProcessor p;
    p.setPlayHead (&head);
    p.prepareToPlay (rate, block);
    p.stateLoading = false;
    p.mainEngine->getStepEngine().enableNow();
    std::unique_ptr<Tromblet2AudioProcessorEditor> editor (dynamic_cast<Tromblet2AudioProcessorEditor*> (p.createEditor()));
    ASSERT_NE (editor, nullptr);

    // A left-heavy stereo burst: both channels must come out, each at its own level.
    juce::AudioBuffer<float> audio (2, 24000);
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        // The left channel is 0.8 and the right 0.4 of the same sine, a 2:1 ratio that the last
        // check reads as left above 1.5 times right.
        const float s = std::sin ((float) i * 0.05f);
        audio.setSample (0, i, 0.8f * s);
        audio.setSample (1, i, 0.4f * s);
    }
    const auto wav = vxtest::writeWavFile (home.folder.getChildFile ("burst.wav"), audio, rate, 24);
    ASSERT_TRUE (wav.existsAsFile());

    // The drop lands in the slot that parameter 0 selects, so slot 1 is chosen first and the name
    // is looked for in unit1tree.
    p.setValueToValueTree (0, 0.0f); // slot 1 selected
    editor->filesDropped ({ wav.getFullPathName() }, 0, 0);
    EXPECT_EQ (p.masterTree.getChildWithName ("slicertree").getChildWithName ("unit1tree")["E_0_fname"].toString(),
               wav.getFullPathName());
    // The relink timer's callback is fired directly instead of waiting for the timer to elapse.
    p.timerCallback (Tromblet2AudioProcessor::relinkTimerId);

    auto& unit = p.masterData.stepModeData.samplerData.unit (0, 0);
    // One slice spans the whole sample and only step 1 stays on, so any sound heard comes from
    // step 1.
    unit.slices[0] = { 0, 0.0f, 1.0f, 0.0f, 1.0f };
    for (int s = 1; s < 16; ++s)
        unit.stepOn[(size_t) s] = false;

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> out (2, block);
    // 50 blocks of 512 is 25600 samples, about 0.53 s at 48 kHz.
    for (int b = 0; b < 50; ++b) // past the output fade-in, stopped: silence
    {
        p.processBlock (out, midi);
        EXPECT_EQ (peak (out, 0) + peak (out, 1), 0.0f);
    }

    head.playing = true;
    float left = 0.0f, right = 0.0f;
    // 40 blocks, about 0.43 s, with the play head moved on by one block after each so the step
    // grid advances.
    for (int b = 0; b < 40; ++b)
    {
        p.processBlock (out, midi);
        head.samples += block;
        left = juce::jmax (left, peak (out, 0));
        right = juce::jmax (right, peak (out, 1));
    }
    EXPECT_GT (left, 0.05f);
    EXPECT_GT (right, 0.02f);
    EXPECT_GT (left, 1.5f * right) << "the left channel is the louder one in the sample";
    // The editor goes while the processor still lives, and the play head pointer is cleared before
    // head leaves scope.
    editor.reset();
    p.setPlayHead (nullptr);
}
