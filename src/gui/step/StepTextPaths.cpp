/*
 * Turns captions and boxes into juce::Path outlines. fitted looks up the face through VxFonts,
 * sets the point height and lets a GlyphArrangement fit the text into the area within maxLines and
 * the minimum horizontal scale. roundedBox rounds only the chosen corners. An empty area gives an
 * empty path in both.
 */
#include "gui/step/StepTextPaths.h"

#include "gui/laf/VxFonts.h"

namespace StepTextPaths
{
juce::Path fitted (const juce::String& text, const juce::String& face, float pointHeight, juce::Rectangle<float> area,
                   juce::Justification justification, int maxLines, float minHorizontalScale)
{
    juce::Path p;
    if (area.isEmpty())
        return p;
    const auto font = juce::Font (VxFonts::forName (face)).withPointHeight (pointHeight);
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(), justification, maxLines,
                          minHorizontalScale);
    // createPath adds every glyph's outline to p, so the whole fitted caption comes back as one
    // path.
    glyphs.createPath (p);
    return p;
}

juce::Path roundedBox (juce::Rectangle<float> r, float corner, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    juce::Path p;
    if (r.isEmpty())
        return p;
    p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), corner, corner, topLeft, topRight, bottomLeft,
                           bottomRight);
    return p;
}
} // namespace StepTextPaths
