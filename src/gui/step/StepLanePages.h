#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MasterData;

/** The lane frame's page holder: a tabbed component without a visible tab bar that draws
    nothing itself and owns its pages. */
class StepLanePageHolder : public juce::TabbedComponent
{
public:
    StepLanePageHolder() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop) {}
    void paint (juce::Graphics&) override {}
};

/** The pages of the lane frame, one place to build them: page 0 the unit's quick panel,
    pages 1 to 11 the editors of lanes 0 to 10. A page that implements StepQuickPage or
    StepLaneEditorPage is bound and called. */
namespace StepLanePages
{
std::unique_ptr<juce::Component> makeQuickPanel (int unit, MasterData& model);
std::unique_ptr<juce::Component> makeLaneEditor (int unit, int lane, MasterData& model);
/** The unit's track-effect page (tab 12), or nullptr: this edition has none. */
std::unique_ptr<juce::Component> makeTrackFxPage (int unit, MasterData& model);
} // namespace StepLanePages
