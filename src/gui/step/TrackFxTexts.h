#pragma once

#include <juce_core/juce_core.h>

/** Value texts of the track-effect knobs, each from a normalised value 0..1. Numbers are in
    general form: at most six significant digits, no trailing zeros. */
namespace TrackFxTexts
{
using TextFn = juce::String (*) (double);

juce::String generalForm (double v);
/** (20^x - 1) / 19 over 0..1 from a 128-point table (the compressor's time curve). */
double timeCurve (double x);

juce::String tiltCenter (double v);
/** Signed: below 0.5 the lows are lifted and the text says minus. */
juce::String tiltAmount (double v);
juce::String tiltQ (double v);

juce::String compThresh (double v);
juce::String compRatio (double v);
juce::String compAttack (double v);
juce::String compRelease (double v);
juce::String compOutGain (double v);
juce::String compMix (double v);

juce::String lofiRate (double v);
juce::String lofiBits (double v);
juce::String lofiQuality (double v);
juce::String lofiMix (double v);
juce::String lofiHighPass (double v);
juce::String lofiLowPass (double v);

juce::String driveAmount (double v);
juce::String driveGain (double v);
juce::String driveMix (double v);
} // namespace TrackFxTexts
