#include "gui/step/StepLanePages.h"

#include "gui/shell/VxPanelPlaceholder.h"
#include "gui/step/StepPrmLane_LaneAddPanel.h"

namespace StepLanePages
{
std::unique_ptr<juce::Component> makeQuickPanel (int, MasterData&)
{
    return std::make_unique<VxPanelPlaceholder> ("quick panel");
}

std::unique_ptr<juce::Component> makeLaneEditor (int, int lane, MasterData&)
{
    return std::make_unique<VxPanelPlaceholder> (juce::String ("lane editor ") + StepLaneTable::rows[lane + 1].caption);
}

std::unique_ptr<juce::Component> makeTrackFxPage (int, MasterData&)
{
    return {};
}
} // namespace StepLanePages
