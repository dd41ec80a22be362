#pragma once

#include <juce_graphics/juce_graphics.h>

/** Three corner-bracket frames in the box (0, 0, 100, 100): the focus frame (a filled outline
    of 1-unit lines), the modulation frame and the slider frame (open lines to be stroked). */
class KnobPathHelper
{
public:
    KnobPathHelper();

    juce::Path getFramePath() const { return framePath; }
    juce::Path getModFramePath() const { return modFramePath; }
    juce::Path getSliderFramePath() const { return sliderFramePath; }

    /** Four brackets with vertical legs of `legY` and horizontal legs of `legX`. */
    static juce::Path makeBrackets (float legX, float legY);

private:
    juce::Path framePath, modFramePath, sliderFramePath;
};
