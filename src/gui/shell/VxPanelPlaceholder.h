#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Holds the place of a panel that is not built yet: an empty component with a faint outline,
    so the window's layout can be seen and checked. */
class VxPanelPlaceholder : public juce::Component
{
public:
    explicit VxPanelPlaceholder (const juce::String& panelName)
    {
        setName (panelName);
        setInterceptsMouseClicks (false, false);
    }

    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colour (outlineColour));
        g.drawRect (getLocalBounds(), 1);
    }

    static constexpr juce::uint32 outlineColour = 0xff3a3a3a;
};
