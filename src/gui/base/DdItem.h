#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A modulator badge: a four-way arrow and a short label in its source's colour. Dragged onto
    a modulation slot it assigns its source; while hovered it publishes its source's index so
    the slots of that source can blink. */
class DdItem : public juce::Component, public juce::SettableTooltipClient
{
public:
    DdItem (const juce::String& dragId, const juce::String& labelText, juce::Colour itemColour);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override;
    void enablementChanged() override {}
    void resized() override;

    /** The four-way arrow outline in its 1180 x 1180 box. */
    static juce::Path makeArrowIcon();
    /** The label's font height for the badge's inner height. */
    float labelHeight (float innerHeight) const { return (labelText.length() == 1 ? 0.6f : 0.51f) * innerHeight; }

    juce::String dragId;
    juce::String labelText;
    juce::Colour itemColour { 0xff000000 };
    juce::DrawablePath iconPath;
    juce::DrawablePath labelPath;

    juce::Rectangle<float> iconArea, labelArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DdItem)
};
