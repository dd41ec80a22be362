#pragma once

#include "gui/base/Tromblet2_ColorTheme.h"
#include "gui/step/TrackFxSetup.h"

#include <memory>

/** How a grid track's effect pages set up their captions and modulatable knobs; only the sizes
    differ from page to page. */
namespace SamplerFxKnobs
{
constexpr juce::uint32 captionColour = 0xffa0a0a0;

inline void setupCaption (juce::Label& caption, const juce::String& text, float size, juce::LookAndFeel* laf, juce::Component& parent)
{
    TrackFxSetup::setupLabel (caption, text, juce::Colour (captionColour), size, "Medium", juce::Justification::centredLeft, parent);
    caption.setLookAndFeel (laf);
}

inline std::unique_ptr<VxModulatableKnob> makeModKnob (const juce::String& caption, int numSlots, const Tromblet2_ColorTheme& t,
                                                       float fontSize, float nameSize, juce::Component& parent)
{
    auto k = std::make_unique<VxModulatableKnob> (numSlots);
    TrackFxSetup::setupModKnob (*k, caption, { t.knobTextColor, t.knobThumbColor, t.knobOutlineColor, t.modSlotOutlineColor, t.knobLabelColor },
                                fontSize, nameSize, parent);
    return k;
}
} // namespace SamplerFxKnobs
