// Switching pattern through the editor's pattern strip, heard in the real bundle.
#include "DemoKit.h"
#include "HostFixture.h"

using namespace vxtest;
using namespace vxtest::demoTiming;

namespace
{
// 480 frames are 10 ms at 48 kHz, the window in which a step's onset is measured.
constexpr int onsetFrames = 480;

/** Loads the state the operation left and plays two bars; empty when anything fails. */
juce::AudioBuffer<float> playAfter (const juce::File& folder, const juce::StringArray& extraArgs)
{
    // The arguments follow the output file: the demo flag, the loop's full path, and then any
    // extra words; the second test passes "back".
    juce::StringArray args { "--demo", folder.getChildFile ("loop.wav").getFullPathName() };
    args.addArray (extraArgs);
    // The editor edit runs in a separate process, and this returns its state chunk, which is empty
    // on failure.
    const auto chunk = stateAfterEditorOps (folder, "pattern-switch", args);
    if (chunk.isEmpty())
        return {};
    HostedPlugin p (rate, block);
    if (p.instance == nullptr || ! vxhost::prepare (*p.instance, rate, block))
        return {};
    vxhost::restoreState (*p.instance, vxhost::hostStateFromComponent (chunk));
    // 1.5 s with the transport stopped lets the restore's timers run before playback.
    p.playHead.playing = false;
    vxhost::render (*p.instance, p.playHead, (int) (rate * 1.5), block);
    p.playHead.playing = true;
    // Resetting the time to zero makes step 0 start at frame 0 of the rendered buffer.
    p.playHead.timeInSamples = 0;
    // 32 steps of 6000 frames make two bars of 16 steps.
    return vxhost::render (*p.instance, p.playHead, stepFrames * 32, block);
}

float onsetPeak (const juce::AudioBuffer<float>& b, int channel, int step)
{
    return b.getMagnitude (channel, step * stepFrames, onsetFrames);
}
} // namespace

TEST (HostPatternSwitch, TheOtherPatternsStepsSoundOnBothChannels)
{
    TempFolder tmp;
    const auto out = playAfter (tmp.folder, {});
    ASSERT_EQ (out.getNumSamples(), stepFrames * 32) << "the edit or the load failed";
    ASSERT_TRUE (vxhost::allFinite (out));
    const auto loop = vxhost::makeDrumLoop (rate, 120.0);
    for (int bar = 0; bar < 2; ++bar)
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int s : { 4, 12 }) // the snares pattern 2 keeps
                EXPECT_GT (onsetPeak (out, ch, bar * 16 + s), 0.25f * loop.getMagnitude (ch, s * stepFrames, onsetFrames))
                    << "bar " << bar << " channel " << ch << " step " << s;
            for (int s : { 0, 2, 7, 8, 10 }) // pattern 1's kicks and hats are gone
                EXPECT_LT (onsetPeak (out, ch, bar * 16 + s), 0.01f) << "bar " << bar << " channel " << ch << " step " << s;
        }
}

TEST (HostPatternSwitch, SwitchingBackBringsTheFirstPatternsSteps)
{
    TempFolder tmp;
    const auto out = playAfter (tmp.folder, { "back" });
    ASSERT_EQ (out.getNumSamples(), stepFrames * 32) << "the edit or the load failed";
    const auto loop = vxhost::makeDrumLoop (rate, 120.0);
    // Only the second bar is checked, from step 16 + s onwards.
    for (int ch = 0; ch < 2; ++ch)
        for (int s : { 0, 2, 4, 7, 8, 12 })
            EXPECT_GT (onsetPeak (out, ch, 16 + s), 0.25f * loop.getMagnitude (ch, s * stepFrames, onsetFrames))
                << "channel " << ch << " step " << s;
}
