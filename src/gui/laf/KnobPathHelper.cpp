/*
 * Builds three corner-bracket frames once, in a box of 100 units. Each bracket is an open two-line
 * subpath at one corner. The focus frame, with legs of 10, is stroked at width 1 into a fillable
 * outline. The modulation frame (legs 20) and slider frame (legs 15) stay as unstroked lines.
 */
#include "gui/laf/KnobPathHelper.h"

namespace
{
constexpr float box = 100.0f;
constexpr float focusLeg = 10.0f, modLeg = 20.0f, sliderLeg = 15.0f;
} // namespace

juce::Path KnobPathHelper::makeBrackets (float legX, float legY)
{
    juce::Path p;
    // Each bracket starts a new subpath, so the four corners are never joined to one another.
    const auto bracket = [&p] (juce::Point<float> a, juce::Point<float> corner, juce::Point<float> b)
    {
        p.startNewSubPath (a);
        p.lineTo (corner);
        p.lineTo (b);
    };
    bracket ({ 0, legY }, { 0, 0 }, { legX, 0 });
    bracket ({ 0, box - legY }, { 0, box }, { legX, box });
    bracket ({ box, legY }, { box, 0 }, { box - legX, 0 });
    bracket ({ box, box - legY }, { box, box }, { box - legX, box });
    return p;
}

KnobPathHelper::KnobPathHelper()
    : modFramePath (makeBrackets (modLeg, modLeg)), sliderFramePath (makeBrackets (sliderLeg, sliderLeg))
{
    juce::PathStrokeType (1.0f).createStrokedPath (framePath, makeBrackets (focusLeg, focusLeg), {}, 1.0f);
}
