#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps a dragged marker on its own row, between its movement limits. */
class MyConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous, const juce::Rectangle<int>& limits,
                      bool, bool, bool, bool) override;

    juce::Rectangle<int> limit;
};
