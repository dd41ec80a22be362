#pragma once

#include "gui/base/Tromblet2_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** Snaps a dragged rectangle to a grid of cells: the row whose first cell's middle lies at or
    below the proposed top, then the first cell of that row whose middle lies at or right of
    the proposed left. Width and height are kept. */
class StepConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous, const juce::Rectangle<int>& limits,
                      bool, bool, bool, bool) override;

    juce::Rectangle<int> area;
    std::array<juce::Array<juce::Rectangle<int>>, 16> rows;
};

/** The translucent frame over a run of connected slice-lane steps. */
class StepOverlayComp : public juce::Component
{
public:
    static constexpr juce::uint32 fillColour = 0x60bbbbbb, outlineColour = 0xcceeeeee;

    StepOverlayComp();

    void updatePath();
    void resized() override { updatePath(); }

    juce::DrawablePath fill, outline;
    StepConstrainer constrainer;

private:
    juce::SharedResourcePointer<Tromblet2_ColorTheme> colorTheme;
};
