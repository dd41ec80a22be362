#pragma once

#include "gui/base/IndexSelectors.h"
#include "gui/base/VxGuiBase.h"
#include "gui/step/LaneHosts.h"
#include "gui/step/StepHosts.h"
#include "gui/step/StepLanePages.h"
#include "gui/step/StepPrmLane_LaneAddPanel.h"

class MasterData;

/** The lane frame of one unit: the lane list at the left and, at the right, the page of the
    selected lane (page 0 the quick panel, pages 1 to 11 the lane editors). It also relays the
    step-mode view's command messages to its pages. */
class StepMode_StepPrmLane : public VxGuiBase, public StepLaneFrameHost, public StepLanePageHost
{
public:
    static constexpr int stepAreaWidth = 928, trackFxTab = 12, firstSelectMs = 300;
    enum Commands
    {
        cmdRefresh = 1000,
        cmdNudgeLeft = 1001,
        cmdNudgeRight = 1002,
        cmdRecallLane = 3000,
        cmdShowUnitTab = 3001,
        cmdStepControl = 4000,
        cmdCloseTrackEdit = 5000
    };
    /** Lanes whose editors move their per-step menus and shapes with a step nudge. */
    static constexpr int nudgedLanes[] = { 3, 4, 7 };

    StepMode_StepPrmLane (int unit, MasterData& model);
    ~StepMode_StepPrmLane() override;

    void setValueTree (juce::ValueTree tree);
    void handleCommandMessage (int commandId) override;
    void setTabButtonIndex (int lane) override;
    void tabButtonClicked (int lane, bool select) override;
    void stepControlChanged() override { postCommandMessage (cmdStepControl); }
    void laneMenuAction (int lane, int code) override { rndRstNudge (lane + 1, code); }
    void snapChanged();
    void stpButtonClicked (int lane);
    void rndRstNudge (int tab, int code);
    void lanePwrButtonClicked();
    void setConnectState (const std::array<bool, 15>& connected);
    void prmlaneAddOrDel() {}
    void resized() override;

    /** The page of a lane: 0 for "Main" (12), lane + 1 otherwise, within 0..12. */
    static int tabForLane (int lane);
    /** The page at a tab, or nullptr. */
    juce::Component* getPage (int tab) const;

    const int unit;
    juce::DrawablePath laneListBg;
    CenterTabButton centreTab;
    StepPrmLane_LaneAddPanel laneList;
    StepLanePageHolder pages;
    juce::ValueTree stateTree;
    MasterData& masterData;

private:
    void postToPage (int tab, int commandId);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepMode_StepPrmLane)
};
