#pragma once

#include "dsp/CompMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Drawing and meter helpers shared by the effect displays of step units and grid tracks. Where
    the two families differ in a number that shows (colours, dot sizes, wave quantising), the
    difference stays in the panel; only what is the same to the last bit lives here. */
namespace fxdisp
{
/** A filled path with no stroke that lets clicks through to its panel. */
void setFill (juce::DrawablePath& d, juce::Colour c);

/** Where a compressor display draws: the padded inner area, the curve graph at its left (nine
    tenths of its width) and the meter column right of the graph. */
struct CompLayout
{
    float lineWidth = 1.0f;
    juce::Rectangle<float> inner, graph, meter;
};
CompLayout compLayout (juce::Rectangle<float> bounds);

/** The 8 x 8 grid over the graph and the meter column's outline. */
juce::Path compGridPath (const CompLayout& layout);
/** The knee of the static curve at threshold t (0..1). */
juce::Point<float> compKnee (const CompLayout& layout, float threshold);
/** The static curve: 1:1 up to the knee, then `slope` to the right edge. */
juce::Path compCurvePath (const CompLayout& layout, float threshold, float slope);
/** Where the level dot sits on the curve, in graph fractions; x <= 0 means below the graph. */
juce::Point<float> compDotPosition (float level, float threshold, float slope);

/** Runs the meter and redraw timers, and shows the dot, while `panel` is showing and enabled;
    otherwise stops them and hides the dot. True while the meter runs. */
bool runMeterWhileShowing (juce::Component& panel, juce::MultiTimer& timers, int meterTimer, int redrawTimer, int meterMs,
                           juce::DrawablePath& dot);
/** One meter tick of the level: drains `meter` into `buffer`, then jumps up to a new peak, falls
    slowly toward a lower one and decays when nothing came; a level this low reads as silence. */
float followCompLevel (CompMeter& meter, std::vector<float>& buffer, float previous);
/** One meter tick of the reduction: halfway from the shown value to the meter's. */
float followCompReduction (const CompMeter& meter, float previous);

/** The lo-fi display's grid: 19 columns and 12 rows. */
juce::Path lofiGridPath (juce::Rectangle<float> bounds);
/** The lo-fi wave's stroke width for a display height. */
float lofiLineWidth (float height);
/** The lo-fi wave's drawing area: the display less a one-pixel rim. */
juce::Rectangle<float> lofiWaveArea (juce::Rectangle<float> bounds);

/** The tilt EQ display's grid: fine rows and columns, and the main columns with the 0 dB line. */
void tiltEqGridPaths (juce::Rectangle<float> bounds, juce::Path& fine, juce::Path& main);
} // namespace fxdisp
