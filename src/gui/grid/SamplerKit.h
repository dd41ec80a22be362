#pragma once

#include "gui/base/AniWidgets.h"
#include "gui/base/VxModulatableKnob.h"
#include "gui/grid/GridStepKit.h"
#include "gui/grid/GridStepLanes.h"
#include "gui/laf/VxComponentProps.h"
#include "model/MasterData.h"

#include <functional>

/** What the sampler pages of a grid track share: the track's letter and trees, the step-lane
    switches of the current pattern, the styling of captions and knobs and the value texts. */
namespace samplerkit
{
constexpr int numTracks = 16;

/** A track index outside 0..15 would name a letter past "P" and a record past the model's
    sixteen: it is taken to the nearest track instead. */
using gridkit::clampTrack;
using gridkit::trackLetter;

/** "A_" + letter + "_" + suffix: a sampler value's name head. */
inline juce::String head (int track, const char* suffix) { return "A_" + trackLetter (track) + "_" + suffix; }

/** root / "gridtree" / "gridtrksettingtree" / child + (track + 1), or an invalid tree. */
juce::ValueTree trackChild (const juce::ValueTree& root, const juce::String& childPrefix, int track);
inline juce::ValueTree paramTree (const juce::ValueTree& root, int track) { return trackChild (root, "prmtree", track); }
inline juce::ValueTree trackTree (const juce::ValueTree& root, int track) { return trackChild (root, "trktree", track); }

/** Whether the track's step lane `lane` (gridlanes::LaneIds) is switched on in the current grid
    pattern, as the data model holds it. */
bool stepLaneOn (const MasterData& data, int track, int lane);

/** The nearest whole pixels of a rectangle, each of x, y, width and height on its own, halves
    to even. */
juce::Rectangle<int> toPixels (juce::Rectangle<float> r);
inline void place (juce::Component& c, float x, float y, float w, float h) { c.setBounds (toPixels ({ x, y, w, h })); }

/** A caption label of the sampler pages. */
void setupCaption (juce::Label& label, const juce::String& text, juce::LookAndFeel& laf, juce::Component& parent);

/** A modulatable knob in the pages' value-box style, two slots below the box. */
void setupKnob (VxModulatableKnob& knob, const juce::String& name, const Tromblet2_ColorTheme& theme, juce::Component& parent);

/** The selector look of the sampler pages (theme's selector colours, hover 0.2 on, 0.09 off). */
void setupSelectorColours (AniButton& b, const Tromblet2_ColorTheme& theme);

/** Value-to-text rules of the sampler knobs. */
enum class ValueText
{
    own,           // the knob's own text
    percent,       // floor (100 v)
    percentEven,   // nearest integer to 100 v, halves to even
    semitones,     // sign + floor (v) + " st"
    cents          // sign + floor (500 v) + " ct"
};

juce::String valueText (ValueText rule, double v);
void applyValueText (juce::Slider& s, ValueText rule);
} // namespace samplerkit
