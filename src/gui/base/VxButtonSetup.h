#pragma once

#include "gui/base/AniWidgets.h"

/** The colours of an animated button and of its hover fade, which start from the same faces. */
struct VxButtonFaces
{
    juce::Colour onFace, offFace, onText, offText;
    float onAmount, offAmount;

    void applyTo (AniButton& b) const
    {
        b.setColour (juce::TextButton::buttonOnColourId, onFace);
        b.setColour (juce::TextButton::buttonColourId, offFace);
        b.setColour (juce::TextButton::textColourOnId, onText);
        b.setColour (juce::TextButton::textColourOffId, offText);
        b.onBaseColor = onFace;
        b.offBaseColor = offFace;
        b.onAmount = onAmount;
        b.offAmount = offAmount;
    }
};
