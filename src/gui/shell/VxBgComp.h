#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A plain fill behind a panel's children. */
class VxBgComp : public juce::Component
{
public:
    explicit VxBgComp (juce::Colour c) : colour (c) {}

    void paint (juce::Graphics& g) override { g.fillAll (colour); }

    juce::Colour colour;
};
