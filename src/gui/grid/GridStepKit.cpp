/*
 * Finds the grid subtrees the step panels bind to and rounds or insets their layout rectangles.
 * Track and pattern indices are clamped first, so out-of-range input lands on the nearest valid
 * one.
 */
#include "gui/grid/GridStepKit.h"

#include "params/VxStateTreeSchema.h"

#include <cmath>

namespace gridkit
{
juce::String trackLetter (int track)
{
    // The track is clamped before the offset, so -1 gives "A" and 20 gives "P".
    return juce::String::charToString ((juce::juce_wchar) ('A' + clampTrack (track)));
}

// Width and height round on their own, so x 0.6 with width 1.6 gives x 1 and width 2, ending at 3
// where the float rectangle ended at 2.2.
juce::Rectangle<int> toNearest (juce::Rectangle<float> r)
{
    // std::nearbyint rounds halves to even under the default rounding mode.
    return { (int) std::nearbyint (r.getX()), (int) std::nearbyint (r.getY()), (int) std::nearbyint (r.getWidth()),
             (int) std::nearbyint (r.getHeight()) };
}

juce::Rectangle<float> halfInset (const juce::Component& c)
{
    return { 0.5f, 0.5f, juce::jmax (0.0f, (float) c.getWidth() - 1.0f), juce::jmax (0.0f, (float) c.getHeight() - 1.0f) };
}

// For example, pattern 31 ends at a node named "ptrntree32".
juce::ValueTree patternTree (juce::ValueTree root, int track, int pattern)
{
    if (! root.isValid())
        return {};
    namespace st = vx::stateTree;
    const juce::Identifier chain[] = { st::gridTreeType, st::gridStepTreeType,
                                       st::trackTreeType (clampTrack (track) + 1),
                                       juce::Identifier ("ptrntree" + juce::String (clampPattern (pattern) + 1)) };
    auto node = root;
    for (const auto& type : chain)
        node = node.getOrCreateChildWithName (type, nullptr);
    return node;
}

juce::ValueTree trackSettingChild (const juce::ValueTree& root, const juce::Identifier& child)
{
    namespace st = vx::stateTree;
    // getChildWithName on an invalid tree gives an invalid tree, so a missing level carries
    // through the chain.
    return root.getChildWithName (st::gridTreeType).getChildWithName (st::gridTrackSettingTreeType).getChildWithName (child);
}
} // namespace gridkit
