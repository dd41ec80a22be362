#pragma once

#include "gui/base/VxGuiBase.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/laf/VxCLAF_Labels.h"
#include "gui/laf/VxLafPool.h"

/** The line that shows the tooltip of whatever is under the mouse, polled on a timer. */
class TooltipComponent : public juce::Label, public juce::Timer
{
public:
    static constexpr int pollMs = 123;

    TooltipComponent();
    ~TooltipComponent() override;

    void timerCallback() override;
    /** The text to show for a component (possibly null): its own tooltip, never a parent's,
        and nothing while a modal component other than its own blocks it. */
    virtual juce::String getTipFor (juce::Component* component);

    void visibilityChanged() override;

private:
    static bool mainSourceCanHover();
};

/** Status bar at the bottom of the main panel: an info icon and the tooltip line. */
class TooltipPanel : public VxGuiBase
{
public:
    TooltipPanel();
    ~TooltipPanel() override;

    void resized() override;

    VxSharedLaf<VxCLAF_InfoSvgLabel> infoIconLaf;
    VxSharedLaf<VxCLAF_TooltipLabel> tooltipLaf;
    juce::Label infoIcon;
    juce::Colour panelBgColor;
    TooltipComponent tooltipLine;

    static constexpr juce::uint32 iconColour = 0xffafafaf, textColour = 0xffd5d5d5;
};
