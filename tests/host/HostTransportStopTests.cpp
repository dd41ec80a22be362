// What a listener hears around transport stops, clock-power switches and loop wraps, through
// the real bundle: pinned per-step levels of both channels, taken from a render of the same
// state before the clock published its stopped position.
#include "DemoKit.h"
#include "HostFixture.h"

#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace vxtest;
using namespace vxtest::demoTiming;

namespace
{
constexpr double ppqPerStep = 0.25;

juce::AudioProcessorParameter* hostedParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* param : hostVisible (plugin))
        if (param->getName (1024) == name)
            return param;
    return nullptr;
}

/** The run of the transport the levels are pinned for: each segment renders its steps from
    where the play head stands (segments that set a start jump there first). */
struct Segment
{
    const char* what;
    int steps;
    bool playing;
    double startPpq = -1.0; // -1: go on from where the last segment ended
    float clockPower = 1.0f;
    bool looping = false;
};

const Segment segments[] = {
    { "plays the first bar", 16, true, 0.0 },
    { "stopped: the voices ring out", 8, false },
    { "plays again from step 5", 12, true, 5 * ppqPerStep },
    { "clock power off while playing", 8, true, -1.0, 0.0f },
    { "clock power on again", 8, true, -1.0, 1.0f },
    { "loops steps 0..7 twice and more", 20, true, 0.0, 1.0f, true },
};

/** The demo state with unit A sending to the delay and the reverb, so tails ring on across
    stops and switches. Empty when the chunk isn't the plug-in's XML. */
juce::MemoryBlock withSends (const juce::MemoryBlock& demo)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (demo.getData(), (int) demo.getSize());
    auto* tree = xml != nullptr ? xml->getChildByName ("mastertree") : nullptr;
    auto* steps = tree != nullptr ? tree->getChildByName ("stepmodetree") : nullptr;
    if (steps == nullptr)
        return {};
    steps->setAttribute ("B_C_A_J_h", 0.6);
    steps->setAttribute ("B_C_A_K_h", 0.6);
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*xml, chunk);
    return chunk;
}

/** Root mean square of each step-long stretch of one channel. */
std::vector<float> stepLevels (const juce::AudioBuffer<float>& out, int channel)
{
    std::vector<float> levels;
    for (int start = 0; start + stepFrames <= out.getNumSamples(); start += stepFrames)
        levels.push_back (out.getRMSLevel (channel, start, stepFrames));
    return levels;
}

// Per-step RMS of the whole run, left then right, before the stopped position was published.
const float pinnedLeft[] = {
    2.961995e-01f, 1.352199e-01f, 1.496512e-01f, 1.793493e-01f, 1.180106e-01f, 3.784084e-02f,
    7.209193e-02f, 2.977385e-01f, 3.219791e-01f, 1.374018e-01f, 2.394542e-01f, 1.926817e-01f,
    1.197006e-01f, 7.560438e-02f, 7.433195e-02f, 5.387980e-02f, 3.852025e-02f, 3.217715e-02f,
    2.043290e-02f, 1.690899e-02f, 1.695990e-02f, 9.389682e-03f, 7.662960e-03f, 7.651707e-03f,
    6.101946e-03f, 2.755818e-02f, 2.962573e-01f, 3.210431e-01f, 1.407902e-01f, 2.399701e-01f,
    1.930250e-01f, 1.176110e-01f, 7.479142e-02f, 7.480676e-02f, 5.259132e-02f, 3.187002e-01f,
    1.128395e-01f, 1.007528e-01f, 1.582796e-01f, 4.456315e-02f, 2.379378e-02f, 5.913994e-02f,
    1.540707e-02f, 1.057135e-02f, 8.640441e-02f, 6.956716e-02f, 3.348910e-02f, 1.110358e-01f,
    3.072509e-02f, 3.011039e-02f, 5.134606e-02f, 2.951509e-01f, 1.176136e-01f, 9.637367e-02f,
    1.643889e-01f, 4.668033e-02f, 1.189074e-01f, 6.888115e-02f, 3.397454e-02f, 2.998804e-01f,
    3.221539e-01f, 1.134238e-01f, 1.932497e-01f, 1.650542e-01f, 1.196258e-01f, 7.670429e-02f,
    7.263717e-02f, 3.013445e-01f, 3.064350e-01f, 1.606982e-01f, 1.637608e-01f, 1.638167e-01f,
};
const float pinnedRight[] = {
    2.840145e-01f, 1.912543e-01f, 9.880558e-02f, 1.592931e-01f, 1.144896e-01f, 4.081518e-02f,
    6.915299e-02f, 2.825993e-01f, 3.658222e-01f, 1.952992e-01f, 1.750991e-01f, 1.555240e-01f,
    1.090893e-01f, 7.410215e-02f, 7.468260e-02f, 4.383536e-02f, 3.284945e-02f, 3.172963e-02f,
    1.888128e-02f, 1.622360e-02f, 1.601970e-02f, 8.871431e-03f, 7.472081e-03f, 7.760492e-03f,
    5.494928e-03f, 2.482791e-02f, 2.840640e-01f, 3.622036e-01f, 1.986904e-01f, 1.726308e-01f,
    1.568497e-01f, 1.095798e-01f, 7.329521e-02f, 7.461195e-02f, 4.377706e-02f, 3.063476e-01f,
    1.712308e-01f, 9.479868e-02f, 1.490773e-01f, 4.455758e-02f, 3.052241e-02f, 5.922648e-02f,
    1.151496e-02f, 8.191790e-03f, 8.760525e-02f, 3.839279e-02f, 2.400459e-02f, 9.962402e-02f,
    2.573681e-02f, 2.635032e-02f, 4.421388e-02f, 2.853322e-01f, 1.652498e-01f, 1.322909e-01f,
    1.560965e-01f, 5.327559e-02f, 1.091525e-01f, 6.772802e-02f, 3.025537e-02f, 2.903260e-01f,
    3.277835e-01f, 1.884136e-01f, 1.479926e-01f, 1.447417e-01f, 1.191726e-01f, 7.736294e-02f,
    7.310993e-02f, 2.870162e-01f, 3.277161e-01f, 2.071817e-01f, 1.632453e-01f, 1.583616e-01f,
};
} // namespace

TEST (HostTransportStop, StopsPowerSwitchesAndLoopWrapsSoundAsPinned)
{
    TempFolder tmp;
    HostedPlugin p (rate, block);
    ASSERT_NE (p.instance, nullptr) << p.loadError;
    ASSERT_TRUE (vxhost::prepare (*p.instance, rate, block));

    const auto loopFile = tmp.folder.getChildFile ("loop.wav");
    ASSERT_TRUE (vxhost::writeWav (loopFile, vxhost::makeDrumLoop (rate, 120.0), rate));
    const auto demo = withSends (vxhost::makeDemoState (vxhost::componentState (vxhost::saveState (*p.instance)), loopFile));
    ASSERT_FALSE (demo.isEmpty());
    vxhost::restoreState (*p.instance, vxhost::hostStateFromComponent (demo));
    p.playHead.playing = false;
    vxhost::render (*p.instance, p.playHead, (int) (rate * 1.5), block); // the restore's timers run

    auto* power = hostedParameter (*p.instance, "Master Clock Power");
    ASSERT_NE (power, nullptr);

    int total = 0;
    for (const auto& s : segments)
        total += s.steps * stepFrames;
    juce::AudioBuffer<float> run (2, total);
    int at = 0;
    for (const auto& s : segments)
    {
        if (s.startPpq >= 0.0)
            p.playHead.setPpq (s.startPpq);
        p.playHead.playing = s.playing;
        p.playHead.looping = s.looping;
        p.playHead.loopStartPpq = 0.0;
        p.playHead.loopEndPpq = 8 * ppqPerStep;
        power->setValueNotifyingHost (s.clockPower);
        // No message pumping: the run is the same on a loaded machine as on an idle one.
        const auto out = vxhost::render (*p.instance, p.playHead, s.steps * stepFrames, block, 0);
        ASSERT_TRUE (vxhost::allFinite (out)) << s.what;
        for (int ch = 0; ch < 2; ++ch)
            run.copyFrom (ch, at, out, ch, 0, out.getNumSamples());
        at += out.getNumSamples();
    }

    const auto left = stepLevels (run, 0), right = stepLevels (run, 1);
    if (std::getenv ("VX_PRINT_STOP_LEVELS") != nullptr)
        for (const auto* levels : { &left, &right })
        {
            for (size_t i = 0; i < levels->size(); ++i)
                std::printf ("%.6ef,%s", (double) (*levels)[i], i % 6 == 5 ? "\n" : " ");
            std::printf ("\n--\n");
        }

    ASSERT_EQ (left.size(), std::size (pinnedLeft));
    ASSERT_EQ (right.size(), std::size (pinnedRight));
    int step = 0;
    for (const auto& s : segments)
        for (int k = 0; k < s.steps; ++k, ++step)
        {
            const auto i = (size_t) step;
            EXPECT_NEAR (left[i], pinnedLeft[i], 1.0e-5f + 1.0e-3f * pinnedLeft[i]) << s.what << ", its step " << k << ", left";
            EXPECT_NEAR (right[i], pinnedRight[i], 1.0e-5f + 1.0e-3f * pinnedRight[i]) << s.what << ", its step " << k << ", right";
        }
}
