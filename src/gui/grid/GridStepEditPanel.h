#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/grid/GridStepHosts.h"
#include "gui/grid/GridStepKit.h"
#include "gui/grid/StepPanel.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxCLAF_FlatButtons.h"
#include "gui/laf/VxCLAF_StepButtons.h"
#include "gui/laf/VxCLAF_TabButtons.h"
#include "gui/laf/VxLafPool.h"

#include <array>

/** The lane picker of the step editor: one button per lane (a radio group) with its power
    switch. The chosen lane is stored in the pattern subtree through a hidden slider; the power
    switches are bound to the lanes' "Y_Z_" keys. */
class StepParamSelButton : public VxGuiBase,
                           public juce::MultiTimer,
                           public juce::Slider::Listener,
                           public juce::Button::Listener,
                           public juce::Value::Listener
{
public:
    static constexpr int numLanes = 11;
    static constexpr int laneRadioGroup = 1000;
    static constexpr int laneFollowMs = 100;
    static constexpr int rowPitch = 17, rowHeight = 16, powerWidth = 18, laneButtonX = 22;

    StepParamSelButton();
    ~StepParamSelButton() override;

    void prepareParams (juce::ValueTree patternTree, const juce::String& laneKey, int track);
    /** Re-binds the eleven power switches only. */
    void updateFromVt (juce::ValueTree patternTree, int track);
    /** Lights lane clamp (int (lane)) as a click on it would. */
    void setValue (float lane);

    void buttonClicked (juce::Button*) override;
    void valueChanged (juce::Value&) override;
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback (int timerID) override;
    void resized() override;

    int getCurrentLane() const noexcept { return currentLane; }

    juce::Slider laneSlider;
    std::array<AniButton, numLanes> laneButtons;
    std::array<AniButton, numLanes> powerButtons;

private:
    VxSharedLaf<VxCLAF_StepPrmButton> laneLaf;
    VxSharedLaf<VxCLAF_FlatButton> powerLaf;
    juce::SharedResourcePointer<VxParamAttacher> attacher;
    int currentLane = 0;

    void powerClicked (int lane);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepParamSelButton)
};

/** The editor's control column: "dice" and "erase" (shown, no action yet), ">" and "<" (never
    placed). */
class StepCtrlButtonPanel : public VxGuiBase
{
public:
    StepCtrlButtonPanel();
    ~StepCtrlButtonPanel() override;
    void resized() override;

    std::array<juce::TextButton, 4> buttons;

private:
    VxSharedLaf<VxCLAF_FlatButton> flatLaf;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepCtrlButtonPanel)
};

/** The step-parameter editor of one grid track in one grid pattern: the lane picker with its
    power switches on the left, the shown lane's 32 steps on the right. */
class GridStepEditPanel : public VxGuiBase, public GridStepLaneHost
{
public:
    static constexpr int firstPowerMs = 300;
    static constexpr int leftColumnWidth = 210;

    GridStepEditPanel (int track, int pattern, juce::ValueTree root);
    ~GridStepEditPanel() override;

    void setCurPtrnIndex (int pattern);
    void setPrmIndex (int lane) override;
    void prmPwrButtonClicked() override;
    void resized() override;

    int getTrack() const noexcept { return track; }
    int getPattern() const noexcept { return pattern; }
    StepPanel& lane (int i) { return *lanes[(size_t) gridkit::clampLane (i)]; }

    juce::DrawablePath background;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    juce::TextButton closeButton;
    StepParamSelButton selector;
    juce::Label trackLabel;
    StepCtrlButtonPanel controls;

private:
    /** Panel i is visible exactly when its power switch is on. */
    void applyPowerTo (int lane);

    VxSharedLaf<VxCLAF_CloseButton> closeLaf;
    VxSharedLaf<VxCLAF_Base> baseLaf;
    int track, pattern;
    std::array<std::unique_ptr<StepPanel>, StepParamSelButton::numLanes> lanes;
    juce::ValueTree root;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridStepEditPanel)
};
