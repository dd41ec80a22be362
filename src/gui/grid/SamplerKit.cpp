/*
 * Helpers shared by a grid track's sampler pages. They find a track's settings child, read a
 * step-lane switch of the current pattern, round layout rectangles, style captions, knobs and
 * selector buttons, and turn knob values into text. They keep no state of their own, and each
 * track index goes through clampTrack before it names a child or indexes the model.
 */
#include "gui/grid/SamplerKit.h"

#include <cmath>

namespace samplerkit
{
juce::ValueTree trackChild (const juce::ValueTree& root, const juce::String& childPrefix, int track)
{
    // Child names count from 1: track 0 gives childPrefix + "1".
    return gridkit::trackSettingChild (root, childPrefix + juce::String (clampTrack (track) + 1));
}

bool stepLaneOn (const MasterData& data, int track, int lane)
{
    // An out-of-range lane reads as off instead of indexing past the switch row.
    if (lane < 0 || lane >= vxmodel::numGridLaneSwitches)
        return false;
    const auto& seq = data.gridSeqData;
    // A relaxed load is enough here: only the bank's value is read, and nothing else depends on
    // ordering with it.
    const int p = seq.patternIndexFor (seq.bank.load (std::memory_order_relaxed));
    return seq.patterns[(size_t) p].stepLaneOn[(size_t) clampTrack (track)][(size_t) lane];
}

juce::Rectangle<int> toPixels (juce::Rectangle<float> r)
{
    // nearbyint in the default rounding mode sends halves to even: 2.5 gives 2 and 3.5 gives 4.
    // Each field is rounded on its own, so x = 0.5, w = 1.5 becomes x 0, w 2.
    auto n = [] (float v) { return (int) std::nearbyint (v); };
    return { n (r.getX()), n (r.getY()), n (r.getWidth()), n (r.getHeight()) };
}

void setupCaption (juce::Label& label, const juce::String& text, juce::LookAndFeel& laf, juce::Component& parent)
{
    parent.addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, juce::Colour (0xffa0a0a0));
    label.getProperties().set (VxProps::fontsize, 0.95);
    label.getProperties().set (VxProps::fontface, "Medium");
    // The label keeps a pointer to laf, so the caller must clear it before laf is destroyed, as
    // the panels' destructors do.
    label.setLookAndFeel (&laf);
}

void setupKnob (VxModulatableKnob& knob, const juce::String& name, const Tromblet2_ColorTheme& theme, juce::Component& parent)
{
    parent.addAndMakeVisible (knob);
    knob.mainKnob.setName (name);
    knob.setTextColor (theme.knobTextColor);
    knob.mainKnob.setColour (juce::Slider::thumbColourId, theme.knobThumbColor);
    for (auto& slot : knob.modKnobs)
        slot.setOutlineColor (theme.modSlotOutlineColor);
    knob.mainKnob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    knob.mainKnob.setColour (juce::Slider::textBoxOutlineColourId, theme.knobOutlineColor);
    knob.mainKnob.getProperties().set (VxProps::fontface, "Medium");
    knob.mainKnob.getProperties().set (VxProps::fontsize, 0.71);
    knob.numboxMode = true;
    knob.numSlots = 2;
    knob.layoutType = 0;
    // makeNumbox is called only after numboxMode, numSlots and layoutType are set.
    knob.makeNumbox (0.99f, theme.knobLabelColor);
}

void setupSelectorColours (AniButton& b, const Tromblet2_ColorTheme& theme)
{
    b.setColour (juce::TextButton::buttonOnColourId, theme.selOnBgColor);
    b.setColour (juce::TextButton::buttonColourId, theme.selOffBgColor);
    b.setColour (juce::TextButton::textColourOnId, theme.selOnTextColor);
    b.setColour (juce::TextButton::textColourOffId, theme.selOffTextColor);
    b.onBaseColor = theme.selOnBgColor;
    b.offBaseColor = theme.selOffBgColor;
    b.onAmount = 0.2f;
    b.offAmount = 0.09f;
}

juce::String valueText (ValueText rule, double v)
{
    auto sign = [v] { return v > 0.0 ? juce::String ("+") : juce::String(); };
    switch (rule)
    {
        // floor truncates toward minus infinity: 0.456 gives 45 and -0.001 gives -1.
        case ValueText::percent:     return juce::String (std::floor (100.0 * v));
        // 0.125 gives 12.5, which rounds to 12; 0.135 gives 14.
        case ValueText::percentEven: return juce::String (std::nearbyint (100.0 * v));
        // Only positive values get a "+"; negatives carry their own minus, so 2.7 gives +2 st,
        // -2.3 gives -3 st and 0 gets no sign.
        case ValueText::semitones:   return sign() + juce::String (std::floor (v)) + " st";
        // One unit of v stands for 500 cents here: 0.1 gives +50 ct.
        case ValueText::cents:       return sign() + juce::String (std::floor (500.0 * v)) + " ct";
        case ValueText::own:         break;
    }
    return juce::String (v);
}

void applyValueText (juce::Slider& s, ValueText rule)
{
    // For own, clearing the function brings back the slider's default text.
    if (rule == ValueText::own)
        s.textFromValueFunction = nullptr;
    else
        s.textFromValueFunction = [rule] (double v) { return valueText (rule, v); };
    // Refreshes the shown text now instead of waiting for the next value change.
    s.updateText();
}
} // namespace samplerkit
