#pragma once

#include "gui/laf/VxComponentProps.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Drawing conventions shared by every widget look-and-feel: the box, the on state,
    the component-property readers, faces squared at connected edges and icon fitting.
    Message thread only, like all painting. */
namespace vxlaf
{
// The drawing rectangle of most widgets: local bounds less half a pixel on every side.
juce::Rectangle<float> box (const juce::Component& c);
juce::Rectangle<float> reducedBy (juce::Rectangle<float> r, float d);
juce::Rectangle<int> reducedBy (juce::Rectangle<int> r, int d);

// The hover level written by the animated widgets.
inline float hoverLevel (const juce::Component& c) { return VxProps::getFloat (c, VxProps::fade, 0.0f); }

// Toggled, or failing that pressed.
inline bool isOn (const juce::Button& b) { return b.getToggleState() || b.isDown(); }

inline juce::Colour col (const juce::Component& c, int id) { return c.findColour (id, false); }

// The face colour of a lit or unlit button, each brightened by its amount when highlighted.
juce::Colour faceColour (const juce::Component& b, bool lit, bool highlighted, float onLift, float offLift);
// Four open corner brackets, one row of (x1, y1, x2, y2, x3, y3) per corner, in a design box.
juce::Path brackets (const float (&corners)[4][6]);

// Rounded rectangle whose corners are square where the button joins a neighbour.
juce::Path squaredFace (juce::Rectangle<float> r, float corner, int connectedFlags);
// Rounded rectangle with an explicit choice of rounded corners.
juce::Path roundedFace (juce::Rectangle<float> r, float corner, bool tl, bool tr, bool bl, bool br);

// Fitted copy of p; empty when r has no area.
juce::Path fitted (juce::Path p, juce::Rectangle<float> r);
// Uniform scale about a pivot.
void scaleAbout (juce::Path& p, float s, juce::Point<float> pivot);
// Mirror left to right (x becomes -x); fitting afterwards places it again.
void mirrorX (juce::Path& p);

// Fills a rounded rectangle as a path.
void fillRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour c);
// Turns a path into the outline of its stroke and fills that.
void fillStroke (juce::Graphics& g, const juce::Path& p, float width, juce::Colour c,
                 juce::PathStrokeType::JointStyle j = juce::PathStrokeType::mitered,
                 juce::PathStrokeType::EndCapStyle e = juce::PathStrokeType::butt);

// One line of bold "Medium" text fitted into a whole-pixel box, squeezed down to 0.3.
void drawFittedBold (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> r, float heightFactor);
// Whole-pixel box less a truncated fraction of its height on every side.
juce::Rectangle<int> insetByHeight (juce::Rectangle<int> r, float fraction);
// Selector buttons: the text, or with "svg" 1 the sync, ping-pong or reverse icon named by it.
void drawSelectorContent (juce::Graphics& g, juce::Button& b);
} // namespace vxlaf
