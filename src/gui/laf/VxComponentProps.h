#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The component-property contract: panels and widgets attach named values to a component and
    look-and-feels read them at every paint, with a default for a missing name. Readers go
    through the value's text form, so a bool reads as 0 or 1 and text that is no number as 0. */
namespace VxProps
{
// Drawing.
inline const juce::Identifier fontsize { "fontsize" }, fontface { "fontface" }, textpos { "textpos" },
    cornerfactor { "cornerfactor" }, corner { "corner" }, curvefactor { "curvefactor" },
    arrowsize { "arrowsize" }, outlinecolor { "outlinecolor" }, svgname { "svgname" }, scale { "scale" },
    svg { "svg" }, svgflag { "svgflag" }, svgoncolor { "svgoncolor" }, wave { "wave" }, fade { "fade" },
    bgc { "bgc" }, mouseover { "mouseover" }, mousedown { "mousedown" }, indicator { "indicator" },
    modsrc { "modsrc" }, polindex { "polindex" }, center { "center" }, biflag { "biflag" },
    bitype { "bitype" }, barflag { "barflag" }, mod1 { "Mod1" }, mod2 { "Mod2" };

// Behaviour.
inline const juce::Identifier index { "index" }, slu { "slu" }, slp1 { "slp1" }, slp2 { "slp2" },
    trkname { "trkname" };

/** "mod1trkcolor", "polindex2" and the like: the per-slot names of a modulatable knob. */
inline juce::Identifier modTrackColour (int slot) { return "mod" + juce::String (slot) + "trkcolor"; }
inline juce::Identifier modPolarity (int slot) { return "polindex" + juce::String (slot); }

inline float getFloat (const juce::Component& c, const juce::Identifier& name, float fallback)
{
    const auto* v = c.getProperties().getVarPointer (name);
    return v != nullptr ? v->toString().getFloatValue() : fallback;
}

inline int getInt (const juce::Component& c, const juce::Identifier& name, int fallback)
{
    const auto* v = c.getProperties().getVarPointer (name);
    return v != nullptr ? v->toString().getIntValue() : fallback;
}

inline juce::String getText (const juce::Component& c, const juce::Identifier& name, const juce::String& fallback)
{
    const auto* v = c.getProperties().getVarPointer (name);
    return v != nullptr ? v->toString() : fallback;
}

/** Colours travel as Colour::toString text; every character that is no hex digit is skipped,
    so "0xff616263" reads as 0xff616263. */
inline juce::Colour parseColour (const juce::String& text)
{
    return juce::Colour ((juce::uint32) text.getHexValue32());
}

inline juce::Colour getColour (const juce::Component& c, const juce::Identifier& name, const juce::String& fallback)
{
    return parseColour (getText (c, name, fallback));
}

inline void setColour (juce::Component& c, const juce::Identifier& name, juce::Colour colour)
{
    c.getProperties().set (name, colour.toString());
}
} // namespace VxProps
