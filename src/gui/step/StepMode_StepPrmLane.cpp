/*
 * Builds one unit's lane frame: a lane list over a rounded background at the left and, at the
 * right, a tab holder with no visible tab bar, whose pages are the quick panel, one editor per
 * parameter lane and an optional track-effect page. A lane selection reaches tabButtonClicked,
 * which maps the lane to a page, falls back to page 0 when that page is absent, and posts a
 * refresh to it. Command messages from the step view are relayed to pages through postToPage,
 * which ignores tabs the holder does not have.
 */
#include "gui/step/StepMode_StepPrmLane.h"

#include "gui/step/StepTextPaths.h"

namespace
{
constexpr int listBgInset = 4;
constexpr float listBgCorner = 1.0f;
} // namespace

StepMode_StepPrmLane::StepMode_StepPrmLane (int unitIndex, MasterData& model)
    : unit (unitIndex), laneList (unitIndex, model), masterData (model)
{
    laneListBg.setFill (colorTheme->stepCellColor);
    laneListBg.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (laneListBg);
    addAndMakeVisible (laneList);
    // Never shown: it writes "Z_f" on command 5000.
    addAndMakeVisible (centreTab);

    pages.setOutline (0);
    pages.setTabBarDepth (0);
    const juce::Colour noTabColour (0);
    // Tab 0 is the quick panel and lane n goes to tab n + 1; the true flag makes the holder delete
    // each released page.
    pages.addTab ("1", noTabColour, StepLanePages::makeQuickPanel (unit, model).release(), true);
    for (int lane = 0; lane < StepLaneTable::numParamLanes; ++lane)
        pages.addTab (juce::String (lane + 2), noTabColour, StepLanePages::makeLaneEditor (unit, lane, model).release(), true);
    // This page is added only when the factory returns one; getPage reports nullptr for any tab
    // that was not added.
    if (auto trackFx = StepLanePages::makeTrackFxPage (unit, model))
        pages.addTab ("13", noTabColour, trackFx.release(), true);
    addAndMakeVisible (pages);

    juce::Component::SafePointer<StepMode_StepPrmLane> safe (this);
    // The SafePointer makes a callback that arrives after the frame is deleted do nothing;
    // otherwise it selects the first row whose name button is on, or lane 0 when none is.
    juce::Timer::callAfterDelay (firstSelectMs, [safe]
    {
        if (safe == nullptr)
            return;
        int lane = 0;
        for (auto& row : safe->laneList.rows)
            if (row->nameButton.getToggleState())
            {
                lane = row->laneIndex;
                break;
            }
        safe->tabButtonClicked (lane, true);
    });
}

StepMode_StepPrmLane::~StepMode_StepPrmLane() = default;

int StepMode_StepPrmLane::tabForLane (int lane)
{
    // Examples: mainLane gives 0, lane 3 gives 4, lane 20 clamps to 12, and lane -5 gives -4,
    // clamped to 0.
    return lane == StepLaneTable::mainLane ? 0 : juce::jlimit (0, trackFxTab, lane + 1);
}

juce::Component* StepMode_StepPrmLane::getPage (int tab) const
{
    return tab >= 0 && tab < pages.getNumTabs() ? pages.getTabContentComponent (tab) : nullptr;
}

void StepMode_StepPrmLane::postToPage (int tab, int commandId)
{
    if (auto* page = getPage (tab))
        page->postCommandMessage (commandId);
}

void StepMode_StepPrmLane::setValueTree (juce::ValueTree tree)
{
    stateTree = tree;
    laneList.setValueTree (tree);
    centreTab.setValueTree (tree);
    // Tabs 1 to numParamLanes are cast to editor pages; a tab holding another page type is
    // skipped.
    for (int tab = 1; tab <= StepLaneTable::numParamLanes; ++tab)
        if (auto* editor = dynamic_cast<StepLaneEditorPage*> (getPage (tab)))
            editor->setValueTree (tree);
    if (auto* trackFx = dynamic_cast<StepTrackFxPage*> (getPage (trackFxTab)))
        trackFx->setValueTree (tree);
    if (auto* quick = dynamic_cast<StepQuickPage*> (getPage (0)))
        quick->setValueTree (tree);
}

void StepMode_StepPrmLane::handleCommandMessage (int commandId)
{
    switch (commandId)
    {
        case cmdRefresh:
            snapChanged();
            break;
        case cmdNudgeLeft:
        case cmdNudgeRight:
            // Only the editors of lanes 3, 4 and 7 (tabs 4, 5 and 8) get the nudge, under the same
            // command id.
            for (int lane : nudgedLanes)
                postToPage (lane + 1, commandId);
            break;
        case cmdRecallLane:
            laneList.recallPrmButtonOrder();
            break;
        case cmdShowUnitTab:
            laneList.centreTab.setValue (unit + 1, false);
            break;
        case cmdStepControl:
            postToPage (0, cmdStepControl);
            break;
        case cmdCloseTrackEdit:
            centreTab.setValue (0, false);
            break;
        default:
            break;
    }
}

void StepMode_StepPrmLane::setTabButtonIndex (int lane)
{
    laneList.setPrmButtonState (lane + 1);
    tabButtonClicked (lane, true);
}

void StepMode_StepPrmLane::tabButtonClicked (int lane, bool select)
{
    // For example, lane 5 maps to tab 6; if tab 6 was never added, tab 0 is shown and refreshed
    // instead.
    int tab = tabForLane (lane);
    // A lane without a page of its own shows "Main" rather than an empty frame.
    if (getPage (tab) == nullptr)
        tab = 0;
    if (select)
        pages.setCurrentTabIndex (tab, true);
    // The page is re-enabled and refreshed even when select is false, so the lane can refresh
    // without switching the visible tab.
    if (auto* page = getPage (tab))
    {
        page->setEnabled (true);
        page->postCommandMessage (cmdRefresh);
    }
}

void StepMode_StepPrmLane::snapChanged()
{
    const int current = pages.getCurrentTabIndex();
    postToPage (current, cmdRefresh);
    // The track-effect page is refreshed even when hidden, but not twice when it is the current
    // tab.
    if (current != trackFxTab)
        postToPage (trackFxTab, cmdRefresh);
}

void StepMode_StepPrmLane::stpButtonClicked (int lane)
{
    postToPage (lane + 1, cmdStepControl);
}

void StepMode_StepPrmLane::rndRstNudge (int tab, int code)
{
    if (auto* editor = dynamic_cast<StepLaneEditorPage*> (getPage (tab)))
        editor->rndRstNudge (code);
}

void StepMode_StepPrmLane::lanePwrButtonClicked()
{
    // The first value is the position of the first lit row, or numRows when none is lit; jmin
    // keeps it at most trackFxTab.
    const int position = laneList.getFocusedLaneAndPwrState().first;
    if (auto* page = getPage (juce::jmin (position, trackFxTab)))
        page->setEnabled (true);
}

void StepMode_StepPrmLane::setConnectState (const std::array<bool, 15>& connected)
{
    for (int tab = 0; tab < pages.getNumTabs(); ++tab)
        if (auto* editor = dynamic_cast<StepLaneEditorPage*> (getPage (tab)))
            editor->setConnectState (connected);
}

void StepMode_StepPrmLane::resized()
{
    const int w = getWidth(), h = getHeight();
    // Pages take the right-most min(w, 928) units and the list the remainder: w = 1100 gives T =
    // 928 and R = 172, so the list is 170 wide at x = 1.
    const int T = juce::jmin (w, stepAreaWidth);
    const int R = juce::jmax (0, w - T);
    pages.setBounds (w - T, 0, T, h);
    pages.setTabBarDepth (0);
    const int h2 = juce::jmax (0, h - 2);
    laneList.setBounds (1, 2, juce::jmax (0, R - 2), juce::jmax (0, h2 - 2));
    // The background spans the list width minus up to 4 units and the height less 2.
    laneListBg.setPath (StepTextPaths::roundedBox ({ 0.0f, 1.0f, (float) (R - juce::jmin (R, listBgInset)), (float) h2 }, listBgCorner,
                                                   false, false, true, true));
}
