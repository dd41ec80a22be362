// A slice dropped on a step in the editor is what that step plays in the real bundle.
#include "HostFixture.h"

using namespace vxtest;
using namespace vxtest::demoTiming;

namespace
{
constexpr int bars = 2;
constexpr int attackSkip = 480; // the cut voice of the step before fades out over its first 10 ms

/** Renders `bars` bars of the state after the host sat stopped while the restore finished. */
juce::AudioBuffer<float> play (const juce::MemoryBlock& chunk)
{
    HostedPlugin p (rate, block);
    if (p.instance == nullptr || ! vxhost::prepare (*p.instance, rate, block))
        return {};
    vxhost::restoreState (*p.instance, vxhost::hostStateFromComponent (chunk));
    p.playHead.playing = false;
    vxhost::render (*p.instance, p.playHead, (int) (rate * 1.5), block);
    p.playHead.playing = true;
    p.playHead.timeInSamples = 0;
    return vxhost::render (*p.instance, p.playHead, stepFrames * 16 * bars, block);
}

/** The part of a step's window in the second bar after the step's first 10 ms. */
std::vector<float> window (const juce::AudioBuffer<float>& out, int channel, int step)
{
    const int at = (16 + step) * stepFrames + attackSkip;
    const auto* data = out.getReadPointer (channel);
    return { data + at, data + at + stepFrames - attackSkip };
}

float rms (const std::vector<float>& v)
{
    double sum = 0.0;
    for (auto x : v)
        sum += (double) x * x;
    return (float) std::sqrt (sum / (double) juce::jmax ((size_t) 1, v.size()));
}

float rmsDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        sum += (double) (a[i] - b[i]) * (a[i] - b[i]);
    return (float) std::sqrt (sum / (double) juce::jmax ((size_t) 1, a.size()));
}

juce::String stateAttribute (const juce::MemoryBlock& chunk, const juce::String& name)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    auto* tree = xml != nullptr ? xml->getChildByName ("mastertree") : nullptr;
    auto* steps = tree != nullptr ? tree->getChildByName ("stepmodetree") : nullptr;
    return steps != nullptr ? steps->getStringAttribute (name) : juce::String();
}
} // namespace

TEST (HostSliceDrop, AStepPlaysTheSliceDroppedOnItOnBothChannels)
{
    TempFolder tmp;
    const auto loop = tmp.folder.getChildFile ("loop.wav").getFullPathName();
    const auto unedited = stateAfterEditorOps (tmp.folder, "none", { "--demo", loop });
    ASSERT_FALSE (unedited.isEmpty());
    const auto before = play (unedited);
    ASSERT_EQ (before.getNumSamples(), stepFrames * 16 * bars);

    // Slice 3 of the demo loop is a rest, slice 0 the kick; step 5 plays a snare's tail.
    const struct { int slice, step; } drops[] = { { 3, 5 }, { 0, 5 } };
    for (const auto& d : drops)
    {
        SCOPED_TRACE ("slice " + std::to_string (d.slice) + " on step " + std::to_string (d.step));
        const auto edited = stateAfterEditorOps (tmp.folder, "drop-slice", { "--demo", loop, juce::String (d.slice), juce::String (d.step) });
        ASSERT_FALSE (edited.isEmpty());
        const auto key = "B_A_A_" + juce::String (100 + d.step) + "_";
        EXPECT_EQ (stateAttribute (edited, key + "slu").getIntValue(), 0);
        EXPECT_NEAR (stateAttribute (edited, key + "slp1").getDoubleValue(), d.slice / 16.0, 1.0e-6);
        EXPECT_NEAR (stateAttribute (edited, key + "slp2").getDoubleValue(), (d.slice + 1) / 16.0, 1.0e-6);

        const auto after = play (edited);
        ASSERT_EQ (after.getNumSamples(), stepFrames * 16 * bars);
        ASSERT_TRUE (vxhost::allFinite (after));
        for (int ch = 0; ch < 2; ++ch)
        {
            SCOPED_TRACE ("channel " + std::to_string (ch));
            const auto dropped = window (after, ch, d.step);
            const auto source = window (after, ch, d.slice);
            const auto was = window (before, ch, d.step);
            EXPECT_LT (rmsDifference (dropped, source), 0.05f * juce::jmax (rms (source), rms (was)) + 1.0e-4f)
                << "the step sounds as the slice's own step does";
            EXPECT_GT (rmsDifference (dropped, was), 0.5f * rms (was)) << "and no longer as it did";
            for (int s : { 2, 4, 8, 12 })
                EXPECT_LT (rmsDifference (window (after, ch, s), window (before, ch, s)), 1.0e-3f) << "step " << s << " is untouched";
        }
    }
}
