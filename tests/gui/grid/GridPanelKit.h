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
/** The grid tests' name for the shared wait: until the condition holds or the time is up. */
template <class Condition>
bool runUntil (Condition&& done, int maxMs = 3000)
{
    return runMessagesUntil (std::forward<Condition> (done), maxMs);
}
} // namespace vxtest
