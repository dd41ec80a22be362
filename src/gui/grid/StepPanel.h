#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxGuiBase.h"
#include "gui/base/VxParamAttacher.h"
#include "gui/laf/VxCLAF_Menus.h"
#include "gui/laf/VxCLAF_Sliders.h"
#include "gui/laf/VxCLAF_StepButtons.h"
#include "gui/laf/VxLafPool.h"

#include <array>

/** The 32 value bars of one lane of a grid track in one grid pattern. The bars take no mouse
    events themselves: the row finds the bar under the pointer and hands the events on, so one
    drag across the row paints bar after bar. */
class StepSlider : public VxGuiBase
{
public:
    static constexpr int numBars = 32, barWidth = 25;

    StepSlider (int track, int lane, int pattern, juce::ValueTree root);
    ~StepSlider() override;

    /** Binds the bars to the lane's keys of the current pattern (creating what is missing). */
    void recallSteplValues();
    void setCurPtrnIndex (int pattern);
    void setPrmIndex (int lane);

    /** The first visible bar whose hit rectangle holds the point (row coordinates), or nullptr. */
    juce::Slider* getSliderAtLocation (juce::Point<int> p);
    juce::Slider* getActiveBar() const noexcept { return activeBar; }
    juce::Slider& bar (int s) { return bars[(size_t) s]; }

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void handleDoubleClick (const juce::MouseEvent&);
    void handleMouseWheel (const juce::MouseEvent&, const juce::MouseWheelDetails&);
    void paint (juce::Graphics&) override {}
    void resized() override;

    int pattern, lane;

private:
    void endGesture (const juce::MouseEvent&);

    VxSharedLaf<VxCLAF_MSlider> barLaf;
    juce::SharedResourcePointer<VxParamAttacher> attacher;
    std::vector<juce::Rectangle<int>> hitRects;
    std::array<juce::Slider, numBars> bars;
    juce::Slider* activeBar = nullptr;
    int track;
    int dragLineY = 0, minX = 1, maxX = -1;
    juce::ValueTree root;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSlider)
};

/** One lane of the step-parameter editor: the bar row and, in the Reverse lane, 32 per-step
    reverse toggles above it, or, in the Roll lane, 32 roll-direction selectors below it. */
class StepPanel : public VxGuiBase
{
public:
    StepPanel (int track, int lane, int pattern, juce::ValueTree root);
    ~StepPanel() override;

    /** Binds the lane's per-step extras for the current pattern. */
    void recallSteplValues();
    void setCurPtrnIndex (int pattern);
    void setPrmIndex (int lane);
    void setStepRange() {}
    void calcGuiBaseStuff() {}

    void resized() override;

    std::array<AniCombo, StepSlider::numBars> rollMenus;
    std::array<AniButton, StepSlider::numBars> reverseButtons;
    StepSlider bars;
    int pattern, lane, track;

private:
    VxSharedLaf<VxCLAF_SmallMenu> menuLaf;
    VxSharedLaf<VxCLAF_RvrsButton> reverseLaf;
    juce::SharedResourcePointer<VxParamAttacher> attacher;
    juce::ValueTree root;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepPanel)
};
