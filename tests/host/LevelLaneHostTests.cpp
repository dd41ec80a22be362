// A level lane drawn with the mouse in the plug-in's own editor, heard through the real
// bundle: the steps drawn to the floor fall silent on both channels, the steps drawn at unity
// keep their level, against the same project with the lane untouched.
#include "HostFixture.h"

using namespace vxtest;
using namespace vxtest::demoTiming;

namespace
{

/** Two bars of the project in `chunk`, rendered from the start with the host playing. */
juce::AudioBuffer<float> playTwoBars (const juce::MemoryBlock& chunk)
{
    HostedPlugin p (rate, block);
    EXPECT_NE (p.instance, nullptr) << p.loadError;
    if (p.instance == nullptr || ! vxhost::prepare (*p.instance, rate, block))
        return {};
    vxhost::restoreState (*p.instance, vxhost::hostStateFromComponent (chunk));
    p.playHead.playing = false;
    vxhost::render (*p.instance, p.playHead, (int) (rate * 1.5), block);
    p.playHead.playing = true;
    p.playHead.timeInSamples = 0;
    return vxhost::render (*p.instance, p.playHead, stepFrames * 32, block);
}

float stepPeak (const juce::AudioBuffer<float>& b, int channel, int bar, int step)
{
    const int at = (bar * 16 + step) * stepFrames;
    return b.getMagnitude (channel, at, juce::jmin (stepFrames, b.getNumSamples() - at));
}
} // namespace

TEST (HostLevelLane, StepsDrawnInTheEditorChangeTheirLevelOnBothChannels)
{
    TempFolder tmp;
    const auto loop = tmp.folder.getChildFile ("loop.wav").getFullPathName();
    const auto untouched = stateAfterEditorOps (tmp.folder, "none", { "--demo", loop });
    const auto drawn = stateAfterEditorOps (tmp.folder, "draw-level-lane", { "--demo", loop });
    ASSERT_GT (untouched.getSize(), 0u);
    ASSERT_GT (drawn.getSize(), 0u);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (drawn.getData(), (int) drawn.getSize());
    ASSERT_NE (xml, nullptr);
    const auto* steps = xml->getChildByName ("mastertree") != nullptr ? xml->getChildByName ("mastertree")->getChildByName ("stepmodetree") : nullptr;
    ASSERT_NE (steps, nullptr);
    EXPECT_EQ (steps->getIntAttribute ("B_C_A_A_y"), 1) << "Step Control is on in the saved state";
    EXPECT_NEAR (steps->getDoubleAttribute ("B_C_A_A_a13"), 0.6667, 0.02);
    EXPECT_DOUBLE_EQ (steps->getDoubleAttribute ("B_C_A_A_a18", -1.0), 0.0);

    const auto before = playTwoBars (untouched);
    const auto after = playTwoBars (drawn);
    ASSERT_EQ (after.getNumChannels(), 2);
    ASSERT_TRUE (vxhost::allFinite (after));

    // The loop sounds on steps 0, 2, 5 and 7 (first half) and 8, 10, 14 and 15 (second half).
    for (int bar = 0; bar < 2; ++bar)
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int s : { 0, 2, 5, 7 })
            {
                const float ref = stepPeak (before, ch, bar, s);
                ASSERT_GT (ref, 0.01f) << "bar " << bar << " ch " << ch << " step " << s;
                const float ratio = stepPeak (after, ch, bar, s) / ref;
                EXPECT_GT (ratio, 0.5f) << "drawn at unity: bar " << bar << " ch " << ch << " step " << s;
                EXPECT_LT (ratio, 2.0f) << "drawn at unity: bar " << bar << " ch " << ch << " step " << s;
            }
            for (int s : { 8, 10, 14 })
            {
                EXPECT_GT (stepPeak (before, ch, bar, s), 0.01f) << "untouched: bar " << bar << " ch " << ch << " step " << s;
                // The step before may still ring into the first milliseconds: look past them.
                const int at = (bar * 16 + s) * stepFrames + 960;
                EXPECT_LT (after.getMagnitude (ch, at, stepFrames - 960), 0.1f * stepPeak (before, ch, bar, s))
                    << "drawn to the floor: bar " << bar << " ch " << ch << " step " << s;
            }
        }
}
