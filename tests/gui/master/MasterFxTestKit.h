#pragma once

#include "plugin/PluginProcessor.h"
#include "support/ModelKit.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace vxfxtest
{
/** Stands in for the panel that opened a pop-up: records the commands it is sent. */
struct CommandRecorder : juce::Component
{
    void handleCommandMessage (int id) override { received.push_back (id); }
    std::vector<int> received;
};

/** A processor for its parameter state and state tree; the panels are built on it directly. */
struct ParamFixture : ::testing::Test
{
    Tromblet2AudioProcessor processor;
    juce::AudioProcessorValueTreeState& params = processor.paramState;
    MasterData& model = processor.masterData;

    void setParam (const juce::String& id, float normalised)
    {
        auto* p = params.getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (normalised);
    }

    float paramValue (const juce::String& id) { return params.getParameter (id)->getValue(); }

    juce::ValueTree stepTree() { return processor.masterTree.getChildWithName ("stepmodetree"); }
};

inline bool isEmptyRect (juce::Rectangle<int> r)
{
    return r.getWidth() == 0 || r.getHeight() == 0;
}

/** Every component below c has no negative size. */
inline void expectNoNegativeSizes (juce::Component& c)
{
    for (auto* child : c.getChildren())
    {
        EXPECT_GE (child->getWidth(), 0) << child->getName();
        EXPECT_GE (child->getHeight(), 0) << child->getName();
        expectNoNegativeSizes (*child);
    }
}

/** A picture of a pop-up's content over the call-out box's fill, as the user sees it. */
inline juce::Image snapshotOnBox (juce::Component& c, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (scale * (float) c.getWidth()),
                       juce::roundToInt (scale * (float) c.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff252525));
    g.addTransform (juce::AffineTransform::scale (scale));
    c.paintEntireComponent (g, true);
    return image;
}

/** The points of a path's line segments, in order. */
inline std::vector<juce::Point<float>> pathPoints (const juce::Path& p)
{
    std::vector<juce::Point<float>> pts;
    for (juce::Path::Iterator it (p); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            pts.push_back ({ it.x1, it.y1 });
    return pts;
}
} // namespace vxfxtest
