#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_TopBarButtons.h"
#include "gui/laf/VxLafPool.h"
#include "gui/step/StepPrmLane_LaneAddPanel.h"

/** The pop-up menu of one lane-list row: its buttons ask the row's lane editor to randomise,
    reset or shift its steps. Kind 1 has four buttons, kind 2 six, kind 4 ten. This edition
    never opens it. */
class PrmLanePopupMenuPanel : public VxGuiBase
{
public:
    static constexpr int numButtons = 10;

    PrmLanePopupMenuPanel (PrmItem& owner, int kind);
    ~PrmLanePopupMenuPanel() override;

    void resized() override;
    /** Whether button i (0-based) belongs to the menu of this kind. */
    bool isPresent (int i) const;

    VxSharedLaf<VxCLAF_FlatButton2> flatButtonLaf;
    const int kind;
    std::array<AniButton, numButtons> buttons;
    juce::Component::SafePointer<PrmItem> owner;
};

/** The lane chooser of the lane list's add function: the eleven parameter lanes, those
    already active disabled. This edition never opens it. */
class PrmAddPopup : public VxGuiBase
{
public:
    PrmAddPopup (const std::array<bool, StepLaneTable::numParamLanes>& active, StepPrmLane_LaneAddPanel& owner);
    ~PrmAddPopup() override;

    void resized() override;

    VxSharedLaf<VxCLAF_FlatButton2> flatButtonLaf;
    std::array<AniButton, StepLaneTable::numParamLanes> laneButtons;
    juce::Component::SafePointer<StepPrmLane_LaneAddPanel> owner;
};

/** The unit selector: five toggles "1" to "5" over the step-mode property "Z_n"; choosing a
    unit opens its track edit. This edition never builds it. */
class TrkButton : public VxGuiBase, public juce::AsyncUpdater, public juce::Button::Listener, public juce::Slider::Listener,
                  public juce::Value::Listener
{
public:
    static constexpr int numUnits = 5, radioGroup = 1000;

    TrkButton();
    ~TrkButton() override;

    void setValueTree (juce::ValueTree tree);
    void setValue (int value, bool notify);
    int getCurActiveButtonIndex() const noexcept { return curIndex; }
    void buttonClicked (juce::Button*) override;
    void valueChanged (juce::Value&) override { restartUpdate(); }
    void sliderValueChanged (juce::Slider*) override { restartUpdate(); }
    void handleAsyncUpdate() override;
    void resized() override;

    VxSharedLaf<VxCLAF_BankButton> bankLaf;
    juce::SharedResourcePointer<VxParamAttacher> paramAttacher;
    int curIndex = 0;
    std::array<AniButton, numUnits> unitButtons;
    juce::Slider indexSlider;

private:
    void restartUpdate()
    {
        cancelPendingUpdate();
        triggerAsyncUpdate();
    }
    void showIndex (int index);
};
