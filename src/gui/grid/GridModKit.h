#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxButtonSetup.h"
#include "gui/grid/GridStepKit.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** What the modulator panels of a grid track share: where their settings live in the state
    tree, their value texts, the widget set-up they repeat and the layout rounding. */
namespace GridModKit
{
constexpr int numTracks = 16;
constexpr int noteValueCommand = 1000;

using gridkit::trackLetter;
/** "G_" + track letter + "_" + the modulator's section letter + "_". */
juce::String modHead (int track, char section);

/** root / "gridtree" / "gridtrksettingtree" / type, creating nothing. */
using gridkit::trackSettingChild;

// Value texts.
/** 0.01 + 19.99 (300^v - 1) / 299 Hz with two decimals. */
juce::String freeRateText (double v);
/** floor(scale v + shift) printed as a whole number. */
juce::String plainIntText (double v, double scale, double shift = 0.0);

// Widget set-up.
/** A knob with its caption as name, value box below and the modulator panels' colours. */
void setupModKnob (AniSlider& knob, const juce::String& name, juce::LookAndFeel* laf, juce::Component& parent);
void setupTitle (juce::Label& label, const juce::String& text, juce::Colour colour, juce::LookAndFeel* laf, juce::Component& parent);

struct ToggleDesign
{
    const char* text;
    double fontsize, cornerfactor;
    VxButtonFaces faces;
    /** The hover fade's off base when it differs from the off face (0: the off face). */
    juce::uint32 hoverOffBase = 0;
};
void setupToggle (AniButton& b, const ToggleDesign& d, juce::LookAndFeel* laf, juce::Component& parent);

extern const ToggleDesign powerDesign, optionDesign, syncDesign, sahOptionDesign, sahSyncDesign;
/** Faces of the waveform and figure selector buttons. */
VxButtonFaces selectorFaces (float offAmount);
/** The power button's extra properties: the icon and its size. */
void markPowerButton (AniButton& b);

/** Title colours after the power switch. */
inline const juce::Colour titleOnColour { 0xffc0c0c0 }, titleOffColour { 0xff707070 };

// Layout.
/** x, y, width and height each to the nearest integer, halves to the even neighbour. */
juce::Rectangle<int> toPixels (juce::Rectangle<float> r);
/** The local bounds shrunk by half a unit on every side, never below zero size. */
juce::Rectangle<float> innerArea (const juce::Component& c);
/** The dashed vertical divider of a two-unit page: dashes `0.8` wide at x, every other step of
    max(0.04 h, 1) from y down. */
juce::Path dashedDivider (float x, float y, float h);
/** Lays two unit panels out side by side with the divider between them. */
void layoutTwoUnits (juce::Component& owner, juce::Component& left, juce::Component& right, juce::DrawablePath& divider);
} // namespace GridModKit
