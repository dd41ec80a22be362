/*
 * Checks that a Tromblet2AudioProcessor's masterData receives values by four routes: defaults set
 * at construction, host parameter changes through setValueToValueTree, property edits on
 * masterTree's "stepmodetree", and a state chunk written by getStateInformation and read by
 * setStateInformation into a second processor.
 */
#include "ModelTestSupport.h"
#include "plugin/PluginProcessor.h"

TEST (ProcessorWiringTests, ModelHearsDefaultsParametersAndTheTree)
{
    auto processor = std::make_unique<Tromblet2AudioProcessor>();
    auto& md = processor->masterData;

    // Defaults pushed at construction.
    EXPECT_EQ (md.stepModeData.clockSpeed, 4);
    EXPECT_EQ (md.stepModeData.sendFx.delaySyncTime, 4);
    EXPECT_EQ (md.stepModeData.sendFx.delayClockType, 2);
    EXPECT_EQ (md.stepModeData.chainerSteps, 3);
    EXPECT_FLOAT_EQ (md.stepModeData.sendFx.delayFeedback, 0.416666f);
    EXPECT_FLOAT_EQ (md.stepModeData.samplerData.unit (0, 0).unitVolume, 0.7f);
    EXPECT_TRUE (processor->isSnapSwitchHeld());

    // A host parameter change.
    processor->setValueToValueTree (2, 0.25f);
    EXPECT_FLOAT_EQ (md.masterVolume, 0.25f);
    processor->setValueToValueTree (89, 1.0f);
    EXPECT_TRUE (md.stepModeData.samplerData.unit (0, 0).mute);
    EXPECT_FLOAT_EQ (processor->getHostParamValue (89), 1.0f);

    // A state-tree edit.
    auto step = processor->masterTree.getChildWithName ("stepmodetree");
    ASSERT_TRUE (step.isValid());
    // The model is checked right away with no message pumping, so this tree edit reaches the model
    // synchronously.
    step.setProperty ("B_C_A_H_h", 0.3, nullptr);
    EXPECT_FLOAT_EQ (md.stepModeData.samplerData.unit (0, 0).cutoffBase, 0.3f);

    // A saved state read back into a fresh processor.
    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);
    auto other = std::make_unique<Tromblet2AudioProcessor>();
    other->setStateInformation (chunk.getData(), (int) chunk.getSize());
    // masterVolume is right immediately after the load, but mute and cutoffBase are checked only
    // after pumping messages, because those arrive through work done on the message thread.
    EXPECT_FLOAT_EQ (other->masterData.masterVolume, 0.25f);
    pumpMessages (60);
    EXPECT_TRUE (other->masterData.stepModeData.samplerData.unit (0, 0).mute);
    EXPECT_FLOAT_EQ (other->masterData.stepModeData.samplerData.unit (0, 0).cutoffBase, 0.3f);
}
