#pragma once

#include "gui/base/AniWidgets.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The widget set-up steps the send and master effect editors share. */
namespace vxfxsetup
{
/** A rotary value box: thumb and outline colours, "fontface" Medium, no text box. */
void setupKnob (juce::Slider& s, juce::Colour thumb, juce::Colour outline, float fontSize, juce::Component& parent);

/** A captioned knob (the name is the caption) with a read-only 40 x 20 value box below. */
void setupNamedKnob (juce::Slider& s, const juce::String& name, juce::Colour text, juce::Colour thumb,
                     juce::Colour outline, float fontSize, juce::Component& parent);

void setupLabel (juce::Label& l, const juce::String& text, juce::Colour colour, float fontSize,
                 const juce::String& face, juce::Justification just, juce::Component& parent);

struct ButtonColours
{
    juce::Colour on, off, onText, offText;
};

void setupTextButton (juce::TextButton& b, const juce::String& text, bool toggles, float fontSize, float corner,
                      int radioGroup, ButtonColours colours, juce::Component& parent);

/** The hover fade's bases and amounts of an animated button. */
void setHover (AniButton& b, juce::Colour onBase, juce::Colour offBase, float onAmount, float offAmount);

/** Nearest integers, halves to even, sizes never below 0. */
juce::Rectangle<int> whole (juce::Rectangle<float> r);
juce::Rectangle<int> whole (float x, float y, float w, float h);

/** The local bounds shrunk by half a unit on every side, sizes never below 0. */
juce::Rectangle<float> halfInset (const juce::Component& c);

/** Adds a one-line caption's glyph outlines to a path (font Medium at `height` points). */
void addCaption (juce::Path& p, const juce::String& text, juce::Rectangle<float> area, float height,
                 juce::Justification just, float minScale);

/** The power button of a master-effect section ("pwr" icon, flat look-and-feel). */
void setupSectionPower (AniButton& b, const juce::String& tooltip, juce::LookAndFeel& laf, juce::Component& parent);

/** A value-box knob of a master-effect section, disabled until the section applies power. */
void setupSectionKnob (juce::Slider& s, const Tromblet2_ColorTheme& theme, juce::LookAndFeel& laf, juce::Component& parent);

/** An attachment to a host parameter, or none for a name that is no host parameter (the
    control then keeps its own value in 0..1). */
std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
    attachSlider (juce::AudioProcessorValueTreeState& params, const juce::String& id, juce::Slider& s);
std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
    attachButton (juce::AudioProcessorValueTreeState& params, const juce::String& id, juce::Button& b);

/** The rounded rectangle of a section box. */
constexpr float boxCorner = 2.0f;
} // namespace vxfxsetup
