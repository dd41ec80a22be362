/*
 * Styling helpers for track-effect widgets. Each one sets the text, colours, cursor and style of a
 * label, knob, modulatable knob or button, and stores the font size and face as component
 * properties under VxProps keys instead of setting a font. Each ends by adding the widget to the
 * given parent as a visible child. ModKnobColours and ButtonLook bundle the colours and sizes a
 * call needs.
 */
#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxModulatableKnob.h"
#include "gui/laf/VxComponentProps.h"

/** How the track-effect panels style a widget and add it to its parent as a visible child. */
namespace TrackFxSetup
{
inline void setupLabel (juce::Label& label, const juce::String& text, juce::Colour colour, float fontSize,
                        const juce::String& face, juce::Justification justification, juce::Component& parent)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    // Neither a single click nor a double click starts editing.
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, colour);
    label.getProperties().set (VxProps::fontsize, fontSize);
    label.getProperties().set (VxProps::fontface, face);
    // addAndMakeVisible with a reference does not hand ownership to the parent, so the caller must
    // keep the label alive.
    parent.addAndMakeVisible (label);
}

/** A value-box knob: thumb and text-box outline colours and the font size of its value. */
inline void setupKnob (juce::Slider& knob, const juce::String& name, juce::Colour thumb, juce::Colour outline,
                       float fontSize, juce::Component& parent)
{
    knob.setName (name);
    knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    knob.setColour (juce::Slider::textBoxOutlineColourId, outline);
    knob.setColour (juce::Slider::thumbColourId, thumb);
    knob.getProperties().set (VxProps::fontface, "Medium");
    knob.getProperties().set (VxProps::fontsize, fontSize);
    // Dragging either horizontally or vertically turns the knob, which matches the up-down cursor.
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    parent.addAndMakeVisible (knob);
}

struct ModKnobColours
{
    juce::Colour text, thumb, outline, slotOutline, label;
};

/** A modulatable knob in its value-box layout, two slots in one row below the box. */
inline void setupModKnob (VxModulatableKnob& knob, const juce::String& name, const ModKnobColours& c, float fontSize,
                          float nameSize, juce::Component& parent)
{
    knob.mainKnob.setName (name);
    knob.setTextColor (c.text);
    knob.mainKnob.setColour (juce::Slider::thumbColourId, c.thumb);
    // Every modulation slot on the knob gets the same outline colour.
    for (auto& slot : knob.modKnobs)
        slot.setOutlineColor (c.slotOutline);
    knob.mainKnob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    knob.mainKnob.setColour (juce::Slider::textBoxOutlineColourId, c.outline);
    knob.mainKnob.getProperties().set (VxProps::fontface, "Medium");
    knob.mainKnob.getProperties().set (VxProps::fontsize, fontSize);
    knob.numboxMode = true;
    knob.layoutType = 0;
    knob.makeNumbox (nameSize, c.label);
    parent.addAndMakeVisible (knob);
}

struct ButtonLook
{
    float fontSize, cornerFactor;
    juce::Colour onFace, offFace, onText, offText;
};

inline void setupTextButton (AniButton& b, const juce::String& text, bool toggles, const ButtonLook& look,
                             juce::Component& parent)
{
    b.setButtonText (text);
    // When toggles is true, each click flips the toggle state; the Makeup button passes true.
    b.setClickingTogglesState (toggles);
    // cornerFactor is stored as a property beside the font size, and ButtonLook's four colours map
    // to the on and off face and text.
    b.getProperties().set (VxProps::fontsize, look.fontSize);
    b.getProperties().set (VxProps::cornerfactor, look.cornerFactor);
    b.setColour (juce::TextButton::buttonOnColourId, look.onFace);
    b.setColour (juce::TextButton::buttonColourId, look.offFace);
    b.setColour (juce::TextButton::textColourOnId, look.onText);
    b.setColour (juce::TextButton::textColourOffId, look.offText);
    parent.addAndMakeVisible (b);
}
} // namespace TrackFxSetup
