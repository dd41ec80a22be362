/*
 * Turns the values of lane and quick-panel controls into display text. Each function scales or
 * maps its value, cuts it to a grid with floor or trunc, and prints it through
 * TrackFxTexts::generalForm with a unit or side. The two lo-fi filter texts share filterHz, which
 * keeps one decimal below 100 Hz and whole hertz above.
 */
#include "gui/step/LaneTexts.h"

#include "gui/step/TrackFxTexts.h"

#include <cmath>

namespace LaneTexts
{
namespace
{
using TrackFxTexts::generalForm;

// Cutoff: 20.05 Hz at 0 .. about 22 kHz at 1.
constexpr double cutoffSlope = 7.0006140321003025, cutoffOffset = 2.998229153752578;
// Lo-fi filters: high-pass 20.1 .. 1500 Hz, low-pass 100.1 .. 21001 Hz.
constexpr double highPassSlope = 4.312567236469814, highPassOffset = 3.0007198150650303;
constexpr double lowPassSlope = 5.346155648298253, lowPassOffset = 4.6061696863211745;

juce::String filterHz (double f)
{
    // Below 100 Hz one decimal, stepped in single precision as the knob always was.
    const double shown = f < 100.0 ? std::trunc (10.0 * f) * (double) 0.1f : std::trunc (f);
    return generalForm (shown) + "Hz";
}
} // namespace

juce::String level (double v) { return generalForm (std::floor (150.0 * v)); }
juce::String percent (double v) { return generalForm (std::floor (100.0 * v)); }
juce::String percentSign (double v) { return percent (v) + "%"; }

juce::String roll (double v)
{
    // Exactly 0 means no roll; otherwise trunc plus one, e.g. 1.0 gives "2".
    return v == 0.0 ? juce::String ("-") : generalForm (std::trunc (v) + 1.0);
}

juce::String signedInt (double v) { return (v > 0.0 ? "+" : "") + generalForm (std::floor (v)); }
juce::String semitones (double v) { return signedInt (v) + " st"; }
juce::String cents (double v) { return (v > 0.0 ? "+" : "") + generalForm (std::floor (100.0 * v)) + " ct"; }
// Zero counts as left, giving "L0".
juce::String panStep (double v) { return (v > 0.0 ? "R" : "L") + generalForm (std::abs (v)); }

juce::String panKnob (double v)
{
    // Only exactly 0.5 is centre; 0.75 gives "R: 50", and 0.501 gives "R: 0".
    if (v == 0.5)
        return "C";
    return (v > 0.5 ? "R: " : "L: ") + generalForm (std::trunc (std::abs (200.0 * v - 100.0)));
}

juce::String cutoff (double v)
{
    const double f = std::exp (cutoffSlope * v + cutoffOffset);
    if (f < 1000.0)
        return generalForm (std::trunc (10.0 * f) * 0.1) + " Hz";
    return generalForm (std::trunc (0.1 * f) * 0.01) + " kHz";
}

juce::String tiltHiLo (double v)
{
    if (v == 0.5)
        return "0 dB";
    if (v > 0.5)
    {
        // E.g. v = 0.75 gives floor(60) * 0.1 = 6, shown as "Hi +6" over "Lo -6".
        const auto d = generalForm (std::floor (240.0 * v - 120.0) * 0.1);
        return "Hi +" + d + "\nLo -" + d;
    }
    const auto d = generalForm (std::floor (120.0 - 240.0 * v) * 0.1);
    return "Hi -" + d + "\nLo +" + d;
}

// E.g. v = 0 gives about 20.1 Hz, below 100 so one decimal is kept: "20.1Hz".
juce::String lofiHighPassHz (double v) { return filterHz (std::exp (highPassSlope * v + highPassOffset)); }
juce::String lofiLowPassHz (double v) { return filterHz (std::exp (lowPassSlope * v + lowPassOffset)); }
} // namespace LaneTexts
