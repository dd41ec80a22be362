#pragma once

#include "plugin/PluginProcessor.h"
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

/** The rectangle of every child, as a test compares layouts. */
inline juce::Rectangle<int> boundsOf (const juce::Component& c) { return c.getBounds(); }
} // namespace vxtest
