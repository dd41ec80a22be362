// Audio and state through the real bundle, as a DAW drives it.
#include "HostFixture.h"

using namespace vxtest;

// One host configuration for the parameterised silence test.
struct RateAndBlock
{
    double sampleRate;
    int blockSize;
};

// gtest calls this to print a parameter in test output, so a failure reads, for example, "48000
// Hz, 7 frames".
void PrintTo (const RateAndBlock& c, std::ostream* os)
{
    *os << c.sampleRate << " Hz, " << c.blockSize << " frames";
}

class HostSilence : public ::testing::TestWithParam<RateAndBlock> {};

TEST_P (HostSilence, IdleInstanceRendersFiniteSilence)
{
    const auto [rate, block] = GetParam();
    HostedPlugin p (rate, block);
    ASSERT_NE (p.instance, nullptr) << p.loadError;
    ASSERT_TRUE (vxhost::prepare (*p.instance, rate, block));

    p.playHead.playing = true;
    // This renders a quarter of a second, for example 12000 frames at 48 kHz, in blocks of the
    // configured size, with the transport running.
    const auto out = vxhost::render (*p.instance, p.playHead, (int) (rate * 0.25), block);
    EXPECT_TRUE (vxhost::allFinite (out));
    // The magnitude must be exactly zero: an idle instance must produce true silence, not merely
    // quiet output.
    EXPECT_EQ (out.getMagnitude (0, out.getNumSamples()), 0.0f);
    p.instance->releaseResources();
}

// The name lambda turns {48000.0, 7} into "rate48000_block7". The rate is cast to int so that no
// decimal point ends up in the test name.
INSTANTIATE_TEST_SUITE_P (RatesAndBlocks, HostSilence,
                          ::testing::Values (RateAndBlock { 44100.0, 1 }, RateAndBlock { 44100.0, 512 },
                                             RateAndBlock { 48000.0, 7 }, RateAndBlock { 48000.0, 64 },
                                             RateAndBlock { 48000.0, 4096 }, RateAndBlock { 96000.0, 128 },
                                             RateAndBlock { 96000.0, 4096 }),
                          [] (const auto& testCase)
                          { return "rate" + std::to_string ((int) testCase.param.sampleRate) + "_block" + std::to_string (testCase.param.blockSize); });

TEST (HostState, SavedParametersRestoreIntoAFreshInstance)
{
    HostedPlugin first;
    ASSERT_NE (first.instance, nullptr) << first.loadError;
    auto params = hostVisible (*first.instance);
    // The 95 parameters left once the wrapper's bypass is removed.
    ASSERT_EQ (params.size(), 95u);

    // A spread of values over continuous and discrete rows.
    std::vector<float> wanted (params.size());
    for (size_t i = 0; i < params.size(); ++i)
    {
        const auto steps = params[i]->getNumSteps();
        // Because 37 and 100 share no factor, the first 100 indices give 100 different values; for
        // example, i = 3 gives 111 % 100 = 11, which is 0.11.
        float v = (float) ((i * 37) % 100) / 100.0f;
        // Discrete values snap to the nearest step. With 4 steps, 0.11 becomes round(0.33) = 0,
        // which is 0.
        if (params[i]->isDiscrete() && steps > 1)
            v = (float) std::round (v * (float) (steps - 1)) / (float) (steps - 1);
        params[i]->setValueNotifyingHost (v);
    }
    // What is saved is what the instance holds once its messages have run (a new pattern
    // loads its snapshot's values a moment later, unless the start-up hold is still on).
    vxhost::pumpMessages (50);
    // The wanted values are read back after pumping, not taken from what was set, because the
    // messages may have changed them.
    for (size_t i = 0; i < params.size(); ++i)
        wanted[i] = params[i]->getValue();
    const auto state = vxhost::saveState (*first.instance);
    ASSERT_GT (state.getSize(), 0u);

    HostedPlugin second;
    ASSERT_NE (second.instance, nullptr) << second.loadError;
    // The second instance is never prepared; the restore alone must carry every value across.
    vxhost::restoreState (*second.instance, state);
    vxhost::pumpMessages (50);
    auto restored = hostVisible (*second.instance);
    for (size_t i = 0; i < restored.size(); ++i)
        EXPECT_NEAR (restored[i]->getValue(), wanted[i], 1.0e-5) << "parameter " << i;

    // What the restored instance saves is what it was given.
    EXPECT_EQ (vxhost::saveState (*second.instance), state);
}

TEST (HostState, GarbageChunkLeavesTheStateUnchanged)
{
    HostedPlugin p;
    ASSERT_NE (p.instance, nullptr) << p.loadError;
    const auto before = vxhost::saveState (*p.instance);

    juce::MemoryBlock garbage;
    for (int i = 0; i < 1000; ++i)
        garbage.append ("\x01\xff<TROMBLET2FREE", 16);
    vxhost::restoreState (*p.instance, garbage);
    vxhost::restoreState (*p.instance, juce::MemoryBlock());
    vxhost::pumpMessages (50);
    // Both restores must leave the saved bytes exactly as they were before.
    EXPECT_EQ (vxhost::saveState (*p.instance), before);
}

TEST (HostState, PluginChunkIsTheXmlStateElementWithEveryParameterAndTheTree)
{
    HostedPlugin p;
    ASSERT_NE (p.instance, nullptr) << p.loadError;
    // The plug-in's own chunk is taken out of the host state and parsed from the binary XML that
    // getXmlFromBinary reads.
    const auto component = vxhost::componentState (vxhost::saveState (*p.instance));
    auto xml = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "TROMBLET2FREE");
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("pluginVersion"), 1.05);
    // A sample of parameter IDs, each of which must appear as an attribute of the root element.
    for (auto* id : { "Z_a", "Z_d", "I_A_a", "F_C_b", "J_A_a", "W_s10", "W_t25", "B_C_A_Q_f", "B_Z_f" })
        EXPECT_TRUE (xml->hasAttribute (id)) << id;
    // A fresh instance saves these two parameters at their defaults.
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("Z_d"), 1.0);
    EXPECT_NEAR (xml->getDoubleAttribute ("J_A_a"), 0.7, 1.0e-6);
    ASSERT_NE (xml->getChildByName ("mastertree"), nullptr);
}

TEST (HostState, ForeignRootTagThroughTheVst3PathChangesNothing)
{
    HostedPlugin p;
    ASSERT_NE (p.instance, nullptr) << p.loadError;
    const auto before = vxhost::saveState (*p.instance);

    // The plug-in's own XML is taken, its root tag renamed and one value changed. It is then
    // re-wrapped as host state, so only the foreign root tag should keep it from loading.
    auto xml = juce::AudioProcessor::getXmlFromBinary (vxhost::componentState (before).getData(),
                                                       (int) vxhost::componentState (before).getSize());
    ASSERT_NE (xml, nullptr);
    xml->setTagName ("SOMETHINGELSE");
    xml->setAttribute ("Z_d", 0.25);
    juce::MemoryBlock foreign;
    juce::AudioProcessor::copyXmlToBinary (*xml, foreign);
    vxhost::restoreState (*p.instance, vxhost::hostStateFromComponent (foreign));
    vxhost::pumpMessages (50);

    // The chunk must be unchanged, including Z_d, which would otherwise read 0.25.
    EXPECT_EQ (vxhost::componentState (vxhost::saveState (*p.instance)), vxhost::componentState (before));
}
