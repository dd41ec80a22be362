/*
 * Builds the lane frame's pages: the quick panel, a PrmLaneUnit editor for one unit and lane, and
 * an empty track-effect page.
 */
#include "gui/step/StepLanePages.h"

#include "gui/step/PrmLaneUnit.h"
#include "gui/step/QuickPanel.h"

namespace StepLanePages
{
std::unique_ptr<juce::Component> makeQuickPanel (int unit, MasterData& model)
{
    return std::make_unique<QuickPanel> (unit, model);
}

std::unique_ptr<juce::Component> makeLaneEditor (int unit, int lane, MasterData& model)
{
    return std::make_unique<PrmLaneUnit> (unit, lane, model);
}

// Returns an empty pointer, so no tab-12 page is built here.
std::unique_ptr<juce::Component> makeTrackFxPage (int, MasterData&)
{
    return {};
}
} // namespace StepLanePages
