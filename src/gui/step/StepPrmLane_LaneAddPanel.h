#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/IndexSelectors.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_StepButtons.h"
#include "gui/laf/VxCLAF_TabButtons.h"
#include "gui/laf/VxLafPool.h"
#include "gui/step/StepHosts.h"

class MasterData;
class StepPrmLane_LaneAddPanel;

/** The lanes of a unit as the lane list shows them, in display order; a row's position is
    also the lane frame's page index. */
namespace StepLaneTable
{
constexpr int numRows = 13, numParamLanes = 11, numUnits = 5;
constexpr int mainLane = 12, trackFxLane = 11;

struct Row
{
    const char* caption;
    int lane;
    char letter; // 0 for the rows without a Step Control property
};

inline constexpr Row rows[numRows] = {
    { "Main", mainLane, 0 },     { "Level", 0, 'A' },   { "Chance", 1, 'B' },     { "Reverse", 2, 'C' },
    { "Play FX", 3, 'D' },       { "Roll", 4, 'E' },    { "Tune", 5, 'F' },       { "Pan", 6, 'G' },
    { "Filter", 7, 'H' },        { "Amp Env", 8, 'I' }, { "Send Delay", 9, 'J' }, { "Send Reverb", 10, 'K' },
    { "Track FX", trackFxLane, 0 }
};

inline const char* const unitPrefixes[numUnits] = { "A_", "B_", "C_", "D_", "E_" };

/** "B_C_" + U + "Z_b": the unit's focused lane. */
juce::Identifier focusedLaneProperty (int unit);
/** "B_C_" + U + letter + "_y": a lane's Step Control flag. */
juce::Identifier stepControlProperty (int unit, int lane);
/** A focused lane that names a page of the frame: 0..10 or 12; anything else is "Main". */
int validFocusedLane (int lane);
} // namespace StepLaneTable

/** One row of the lane list: the lane's name as a selectable button and, for the eleven
    parameter lanes, the lane's Step Control toggle. */
class PrmItem : public VxGuiBase, public juce::MultiTimer
{
public:
    static constexpr int popupClosedMs = 200;
    static constexpr juce::uint32 stepControlOnText = 0xffcccccc, stepControlOffText = 0xff6a6a6a;

    PrmItem (const juce::String& caption, int laneIndex, int unit, StepPrmLane_LaneAddPanel& owner);
    ~PrmItem() override;

    void setValueTree (juce::ValueTree tree);
    void stepButtonClicked();
    void setState (bool on) { nameButton.setToggleState (on, juce::dontSendNotification); }
    void popupClosed();
    /** Passes a lane-menu code to this lane's editor through the lane frame. */
    void rndRstNudge (int code);
    void menuButtonClicked() {}
    void delButtonClicked() {}
    void resized() override;
    void timerCallback (int timerID) override;

    bool hasStepControl() const noexcept { return laneIndex >= 0 && laneIndex < StepLaneTable::numParamLanes; }

    VxSharedLaf<VxCLAF_FlatButton4> nameLaf;
    VxSharedLaf<VxCLAF_StpButton> stpLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    const int laneIndex;
    const int unit;
    bool isAlive = false;
    AniButton nameButton;
    AniButton stepButton;
    StepPrmLane_LaneAddPanel& owner;

private:
    void nameButtonClicked();
    void recolourName();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrmItem)
};

/** The column at the left of the lane frame: one row per lane; the selected row decides the
    frame's page and is kept as the unit's focused lane in the state tree. */
class StepPrmLane_LaneAddPanel : public VxGuiBase, public juce::MultiTimer, public StepLaneListHost
{
public:
    static constexpr int rowPitch = 17, topGap = 8, calloutClosedMs = 200;

    StepPrmLane_LaneAddPanel (int unit, MasterData& model);
    ~StepPrmLane_LaneAddPanel() override;

    void setValueTree (juce::ValueTree tree);
    void recallPrmButtonOrder();
    void prmButtonClicked (int lane) override;
    void setPrmButtonState (int position) override;
    void updatePrmButtonOrderState();
    /** Position of the first row that is on (13 if none), and true. */
    std::pair<int, bool> getFocusedLaneAndPwrState() const;
    /** Lane of the first row that is on, 0 if none. */
    int getCurFocusedPrmIndex() const;
    void calloutClosed();
    void delPrmButton (int) {}
    void addPrmButton (int) {}
    void addButtonClicked() {}
    void getActivePrmList (std::array<bool, StepLaneTable::numParamLanes>&) {}
    void getPrmButtonOrder (std::vector<int>&) {}
    void resized() override;
    void timerCallback (int timerID) override;

    /** The lane of the last row that is on, or `fallback` when none is. */
    int lastSelectedLane (int fallback) const;

    VxSharedLaf<VxCLAF_CloseButton2> closeLaf;
    const int unit;
    bool isAlive = false;
    CenterTabButton centreTab;
    std::array<std::unique_ptr<PrmItem>, StepLaneTable::numRows> rows;
    AniButton closeButton;
    juce::ValueTree stateTree;
    MasterData& masterData;

private:
    void storeFocusedLane (int fallback);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepPrmLane_LaneAddPanel)
};
