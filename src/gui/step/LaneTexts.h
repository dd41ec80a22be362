#pragma once

#include <juce_core/juce_core.h>

/** Value texts of the parameter lanes' step bars and knobs and of the quick panel's knobs,
    each from the control's own value. Numbers are in general form (at most six significant
    digits, no trailing zeros); cutting to a grid happens before printing. */
namespace LaneTexts
{
using TextFn = juce::String (*) (double);

juce::String level (double v);          // floor(150 v): the level bars, 100 at unity
juce::String percent (double v);        // floor(100 v)
juce::String percentSign (double v);    // floor(100 v) + "%"
juce::String roll (double v);           // "-" for no roll, else the number of hits 2..8
juce::String signedInt (double v);      // "+5", "0", "-5"
juce::String semitones (double v);      // signed integer + " st"
juce::String cents (double v);          // "+" floor(100 v) " ct"
juce::String panStep (double v);        // "L0", "R50"
juce::String panKnob (double v);        // "C", "R: 50", "L: 50"
juce::String cutoff (double v);         // 20 Hz .. 22 kHz

// Quick panel's track-effect knobs that read differently from the track-effect editor's.
juce::String tiltHiLo (double v);       // "Hi +6\nLo -6"
juce::String lofiHighPassHz (double v); // "173Hz"
juce::String lofiLowPassHz (double v);  // "21000Hz"
} // namespace LaneTexts
