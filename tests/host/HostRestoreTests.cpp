// What a host saves, it gets back, through the real bundle: every parameter on every restore,
// the demo that ./run.sh renders playing centred, an export started right after opening a
// project, and samples under any file name.
#include "DemoKit.h"
#include "DemoRender.h"
#include "HostFixture.h"

using namespace vxtest;
using namespace vxtest::demoTiming;

namespace
{
// ./run.sh's render: 48 kHz, blocks of 512, 120 BPM, two bars after 1.5 s sitting stopped.
constexpr double bpm = 120.0;
constexpr int settleMs = 1500;
constexpr double bars = 2.0;

float peak (const juce::AudioBuffer<float>& b, int channel, int start, int length)
{
    return b.getMagnitude (channel, start, juce::jmin (length, b.getNumSamples() - start));
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel)
{
    float d = 0.0f;
    for (int i = 0; i < juce::jmin (a.getNumSamples(), b.getNumSamples()); ++i)
        d = juce::jmax (d, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
    return d;
}

/** Each of the loop's loud steps sounds on both channels, in both bars, near its level. */
void expectStepsOnBothChannels (const juce::AudioBuffer<float>& out)
{
    const auto loop = vxhost::makeDrumLoop (rate, bpm);
    for (int ch = 0; ch < 2; ++ch)
        for (int bar = 0; bar < 2; ++bar)
            for (int s : { 0, 4, 7, 8, 12 })
                EXPECT_GT (peak (out, ch, (bar * 16 + s) * stepFrames, 480), 0.25f * peak (loop, ch, s * stepFrames, 480))
                    << "channel " << ch << ", bar " << bar << ", step " << s;
}

std::vector<float> setRandomValues (const std::vector<juce::AudioProcessorParameter*>& params, juce::Random& random)
{
    std::vector<float> set;
    for (auto* param : params)
    {
        auto v = random.nextFloat();
        const auto steps = param->getNumSteps();
        if (param->isDiscrete() && steps > 1)   // what the plug-in stores of a discrete value
            v = (float) std::round (v * (float) (steps - 1)) / (float) (steps - 1);
        param->setValueNotifyingHost (v);
        set.push_back (param->getValue());
    }
    return set;
}
} // namespace

TEST (HostDemo, RunShRenderPlaysCentredOnBothChannels)
{
    TempFolder tmp;
    HostedPlugin p (rate, block);
    ASSERT_NE (p.instance, nullptr) << p.loadError;
    ASSERT_TRUE (vxhost::prepare (*p.instance, rate, block));
    p.playHead.bpm = bpm;
    ASSERT_TRUE (vxhost::restoreDemo (*p.instance, tmp.folder.getChildFile ("drum-loop.wav"), rate, bpm));
    const auto out = vxhost::settleAndPlay (*p.instance, p.playHead, bars, block, settleMs);
    ASSERT_TRUE (vxhost::allFinite (out));

    expectStepsOnBothChannels (out);
    // Centred: the two sides keep the loop's own balance (its noise hits are a little
    // quieter on the right, its kicks equal).
    const auto loop = vxhost::makeDrumLoop (rate, bpm);
    for (int s : { 0, 7, 8 })
        EXPECT_NEAR (peak (out, 1, s * stepFrames, 480) / peak (out, 0, s * stepFrames, 480), 1.0f, 0.02f) << "kick of step " << s;
    const auto loopBalance = peak (loop, 1, 0, loop.getNumSamples()) / peak (loop, 0, 0, loop.getNumSamples());
    EXPECT_NEAR (peak (out, 1, 0, out.getNumSamples()) / peak (out, 0, 0, out.getNumSamples()), loopBalance, 0.05f);
}

// pluginval's state test at strictness 10: set, save, set others, restore, all back. The
// first restore of an instance always worked; the later ones lost Master Volume.
TEST (HostState, EveryParameterComesBackOnEveryRestore)
{
    HostedPlugin p;
    ASSERT_NE (p.instance, nullptr) << p.loadError;
    const auto params = hostVisible (*p.instance);
    ASSERT_EQ (params.size(), 95u);
    juce::Random random (1234);

    // A new bank or pattern loads that snapshot's values into the pattern's own parameters a
    // few milliseconds later (held for a moment after start-up and after each restore), so
    // what is saved is what the instance holds once its messages have run. The pauses are
    // long enough for every such timer to fire, whatever the machine's speed: a restore must
    // hold its values after them too.
    constexpr int settleMs = 250;
    auto values = [&params]
    {
        std::vector<float> v;
        for (auto* param : params)
            v.push_back (param->getValue());
        return v;
    };
    for (int restore = 0; restore < 3; ++restore)
    {
        setRandomValues (params, random);
        vxhost::pumpMessages (settleMs);
        const auto saved = values();
        const auto state = vxhost::saveState (*p.instance);
        setRandomValues (params, random);
        vxhost::pumpMessages (settleMs);
        vxhost::restoreState (*p.instance, state);
        for (int pause : { 0, settleMs })
        {
            vxhost::pumpMessages (pause);
            const auto restored = values();
            for (size_t i = 0; i < params.size(); ++i)
                EXPECT_NEAR (restored[i], saved[i], 1.0e-5)
                    << "restore " << restore << ", " << pause << " ms after, " << params[i]->getName (64);
        }
    }
}

// An export that starts right after opening the project: the host restores, switches to
// offline and renders at once, faster than real time, with no message dispatched meanwhile.
// Either the instance was prepared long before (an open session) or it is activated again for
// the export. The render is the one a real-time host plays once the reload has finished.
class HostOfflineExport : public ::testing::TestWithParam<bool> {};

TEST_P (HostOfflineExport, RenderRightAfterARestoreHoldsTheWholePerformance)
{
    const bool reactivatedForExport = GetParam();
    TempFolder tmp;
    const auto loopFile = tmp.folder.getChildFile ("loop.wav");

    HostedPlugin live (rate, block);
    ASSERT_NE (live.instance, nullptr) << live.loadError;
    ASSERT_TRUE (vxhost::prepare (*live.instance, rate, block));
    ASSERT_TRUE (vxhost::restoreDemo (*live.instance, loopFile, rate, bpm));
    const auto realTime = vxhost::settleAndPlay (*live.instance, live.playHead, bars, block, settleMs);

    HostedPlugin exporter (rate, block);
    ASSERT_NE (exporter.instance, nullptr) << exporter.loadError;
    ASSERT_TRUE (vxhost::prepare (*exporter.instance, rate, block));
    vxhost::pumpMessages (700);   // the instance has been up for a while
    ASSERT_TRUE (vxhost::restoreDemo (*exporter.instance, loopFile, rate, bpm));
    exporter.instance->setNonRealtime (true);
    if (reactivatedForExport)
    {
        exporter.instance->releaseResources();
        ASSERT_TRUE (vxhost::prepare (*exporter.instance, rate, block));
    }
    exporter.playHead.playing = true;
    const auto offline = vxhost::render (*exporter.instance, exporter.playHead, realTime.getNumSamples(), block, 0);
    ASSERT_TRUE (vxhost::allFinite (offline));

    expectStepsOnBothChannels (offline);
    for (int ch = 0; ch < 2; ++ch)
    {
        // The first step starts at its boundary at the level its repeat in bar 2 has.
        EXPECT_NE (offline.getSample (ch, 8), 0.0f) << "channel " << ch;
        EXPECT_NEAR (peak (offline, ch, 0, stepFrames), peak (offline, ch, 16 * stepFrames, stepFrames), 1.0e-3f) << "channel " << ch;
        EXPECT_LT (largestDifference (offline, realTime, ch), 1.0e-4f) << "channel " << ch;
    }
}

INSTANTIATE_TEST_SUITE_P (Activation, HostOfflineExport, ::testing::Values (false, true),
                          [] (const auto& testCase) { return testCase.param ? "reactivatedForExport" : "preparedBefore"; });

TEST (HostState, SampleUnderAnyFileNameIsReloaded)
{
    TempFolder tmp;
    const auto loopFile = tmp.folder.getChildFile (juce::String (juce::CharPointer_UTF8 ("Drums #2 a:b;c,d@e B\xc3\xa4sse")))
                              .getChildFile (juce::String (juce::CharPointer_UTF8 ("kick #1 \xe2\x99\xaa.wav")));
    HostedPlugin p (rate, block);
    ASSERT_NE (p.instance, nullptr) << p.loadError;
    ASSERT_TRUE (vxhost::prepare (*p.instance, rate, block));
    ASSERT_TRUE (vxhost::restoreDemo (*p.instance, loopFile, rate, bpm));
    ASSERT_TRUE (loopFile.existsAsFile());
    const auto out = vxhost::settleAndPlay (*p.instance, p.playHead, bars, block, settleMs);
    expectStepsOnBothChannels (out);
}
