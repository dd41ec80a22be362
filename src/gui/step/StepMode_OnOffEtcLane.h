#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/LanePanelBase.h"
#include "gui/base/Mbutton.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/base/VxStepCells.h"
#include "gui/laf/VxCLAF_Menus.h"
#include "gui/laf/VxLafPool.h"

class MasterData;

/** Layout shared by the step lanes: the sixteen steps at the right, the title and the lane
    menu in the strip left of them. bgPath is the background, bgPath2 the title. */
class StepToggleLaneBase : public LanePanelBase
{
public:
    StepToggleLaneBase (MasterData& model, const juce::String& title, float titlePointHeight);

    /** The step strip: the right-most min(width, 928) units. */
    juce::Rectangle<int> stepStrip() const;

    const juce::String titleText;
    const float titlePointHeight;

protected:
    /** Background, title and menu button of the on/off, trigger and connect lanes. */
    void layOutTitleStrip();
};

/** Sixteen on/off toggles ("B_D_a10".."B_D_a25"); built and bound but never laid out. */
class OnOffLane : public StepToggleLaneBase
{
public:
    explicit OnOffLane (MasterData& model);
    void setValueTree (juce::ValueTree tree);
    void resized() override;
    void rndRstNudge (int code) override;

    Mbutton row;
};

/** Sixteen empty step menus, never bound and never laid out. */
class TrigLane : public StepToggleLaneBase
{
public:
    explicit TrigLane (MasterData& model);
    ~TrigLane() override;
    void resized() override;
    void rndRstNudge (int) override {}

    VxSharedLaf<VxCLAF_StepMenu> stepMenuLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    std::vector<juce::Rectangle<int>> cellRects;
    std::array<AniCombo, VxStepCells::numSteps> stepMenus;
    VxStepCells::ConnectState stepJoinFlags {};
};

/** The sixteen step locks ("B_G_a10".."B_G_a25"), shared by every unit: a locked step is left
    alone by randomise, reset and clear. */
class LockLane : public StepToggleLaneBase
{
public:
    static constexpr int unitBoxWidth = 18;

    explicit LockLane (MasterData& model);
    void setValueTree (juce::ValueTree tree);
    void resized() override;
    void rndRstNudge (int code) override;
    void clearStepStates() override { row.initialize(); }

    juce::DrawablePath unitBox;
    Mbutton row;
};

/** Step-connect toggles; this edition never builds it. */
class ConnectLane : public StepToggleLaneBase
{
public:
    ConnectLane (juce::ValueTree tree, MasterData& model);
    void resized() override;
    void rndRstNudge (int code) override;

    juce::ValueTree stepTree;
    Mbutton row;
};

/** The holder below the slice lane: the on/off, trigger and lock lanes, of which only the lock
    lane is laid out. */
class StepMode_OnOffEtcLane : public VxGuiBase
{
public:
    static constexpr int lockLaneMaxHeight = 28;

    explicit StepMode_OnOffEtcLane (MasterData& model);

    void setValueTree (juce::ValueTree tree);
    void resized() override;
    void setConnectState (const VxStepCells::ConnectState& connected);

    OnOffLane onOffLane;
    TrigLane trigLane;
    LockLane lockLane;
    MasterData& masterData;
};
