#pragma once

#include <juce_graphics/juce_graphics.h>

/** Captions that the step panels draw as glyph outlines in drawable paths: built when the
    layout changes, never while painting. */
namespace StepTextPaths
{
/** The text in an embedded face at a point height, fitted into the area. */
juce::Path fitted (const juce::String& text, const juce::String& face, float pointHeight, juce::Rectangle<float> area,
                   juce::Justification justification, int maxLines, float minHorizontalScale);

/** A rectangle with corner size `corner` on the corners that are set. */
juce::Path roundedBox (juce::Rectangle<float> r, float corner, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);
} // namespace StepTextPaths
