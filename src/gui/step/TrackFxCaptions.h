#pragma once

#include "gui/step/TrackFxSetup.h"

namespace TrackFxSetup
{
constexpr juce::uint32 captionColour = 0xffa0a0a0;

/** A step unit's effect caption: grey, regular face, left-aligned, in the given box-label look. */
inline void setupCaption (juce::Label& caption, const juce::String& text, float size, juce::LookAndFeel* laf, juce::Component& parent)
{
    setupLabel (caption, text, juce::Colour (captionColour), size, "Regular", juce::Justification::centredLeft, parent);
    caption.setLookAndFeel (laf);
}

/** Enables or disables every knob with its caption, as the power switch does. */
template <typename Knobs, typename Captions>
void setEnabledAll (Knobs& knobs, Captions& captions, bool on)
{
    for (size_t i = 0; i < captions.size(); ++i)
    {
        knobs[i].setEnabled (on);
        captions[i].setEnabled (on);
    }
}
} // namespace TrackFxSetup
