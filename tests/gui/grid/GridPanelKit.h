#pragma once

#include "plugin/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/XErrors.h"

#include <gtest/gtest.h>

namespace vxtest
{
/** A processor whose state tree carries the full schema: the grid panels are built on its
    parameter state, data model and root, with no editor above them. */
class GridPanelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ignoreHarmlessXErrors();
        processor = std::make_unique<Tromblet2AudioProcessor>();
    }
    void TearDown() override { processor.reset(); }

    juce::AudioProcessorValueTreeState& params() { return processor->paramState; }
    MasterData& model() { return processor->masterData; }
    juce::ValueTree root() { return processor->masterTree; }

    std::unique_ptr<Tromblet2AudioProcessor> processor;
};
/** Runs the message loop until the condition holds or the time is up; true when it held. A
    loaded machine delays timers, so waits for a delayed step poll instead of sleeping once. */
template <class Condition>
bool runUntil (Condition&& done, int maxMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maxMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        runMessages (5);
    }
    return true;
}
} // namespace vxtest
