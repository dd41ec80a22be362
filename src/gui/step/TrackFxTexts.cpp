/*
 * Formats normalised knob values as display text for the tilt EQ, compressor, lo-fi and drive
 * sections. Each function maps v in 0..1 to a physical value with a fixed formula, cuts it to a
 * resolution that depends on its size, and prints it through generalForm or as a whole percentage.
 * The compressor's ratio, attack and release values pass through the shared timeCurve table first.
 */
#include "gui/step/TrackFxTexts.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <cstdio>

namespace TrackFxTexts
{
namespace
{
constexpr double ln20 = 2.995732273553991;

// Centre: 30.05 Hz .. 12000 Hz; lo-fi rate: 100 Hz .. 44.1 kHz.
constexpr double centreSlope = 5.989807601087531, centreOffset = 3.4028626609812167;
constexpr double rateSlope = 6.089067550926716, rateOffset = 4.605170185988092;

// Attack 1 .. 500 ms, release 10 .. 1200 ms; the curve values where a text gains a digit.
constexpr double attackBase = 1.0, attackSpan = 499.6, attackFineBelow = 0.19815852682145715;
constexpr double releaseBase = 10.0, releaseSpan = 1191.5, releaseFineBelow = 0.07553503986571548,
                 releaseTenthsBelow = 0.8308854385228703;

juce::String percentRounded (double v) { return juce::String ((int) std::nearbyint (v * 100.0)); }
} // namespace

juce::String generalForm (double v)
{
    char buffer[32];
    std::snprintf (buffer, sizeof (buffer), "%g", v);
    return buffer;
}

double timeCurve (double x)
{
    // The table is built on the first call and shared after that; inputs are clamped because the
    // table covers only 0..1.
    static const juce::dsp::LookupTableTransform<double> table (
        [] (double t) { return (juce::dsp::FastMathApproximations::exp (t * ln20) - 1.0) / 19.0; }, 0.0, 1.0, 128);
    return table.processSample (juce::jlimit (0.0, 1.0, x));
}

juce::String tiltCenter (double v)
{
    const double a = std::exp (centreSlope * v + centreOffset);
    // v 0.5 gives about 600.5 Hz; values below 100 Hz keep two decimals and values above keep one,
    // both truncated.
    const double cut = a < 100.0 ? std::trunc (a * 100.0) / 100.0 : std::trunc (a * 10.0) / 10.0;
    return generalForm (cut) + " Hz";
}

juce::String tiltAmount (double v)
{
    if (v == 0.5)
        return "0 dB";
    // v 0.75 gives 6 dB and v 0.25 gives -6 dB; for v 0.499 the magnitude floors to 0, and the
    // check below keeps that from reading -0 dB.
    const double magnitude = v > 0.5 ? std::floor (240.0 * v - 120.0) * 0.1 : std::floor (120.0 - 240.0 * v) * 0.1;
    // Both ends used to read "12 dB"; the sign tells a lift of the lows from a lift of the highs.
    const bool negative = v < 0.5 && magnitude > 0.0;
    return (negative ? "-" : "") + generalForm (magnitude) + " dB";
}

juce::String tiltQ (double v)
{
    return generalForm (std::floor ((0.52 * v + 0.38) * 100.0) * 0.01);
}

juce::String compThresh (double v)
{
    return generalForm (std::floor (6600.0 * std::pow (v, 0.7) - 6000.0) * 0.01) + " dB";
}

juce::String compRatio (double v)
{
    return juce::String (1.0 + 9.01 * timeCurve (v), 2) + "  :  1";
}

juce::String compAttack (double v)
{
    const double g = timeCurve (v), t = attackBase + attackSpan * g;
    // The threshold falls where t reaches 100 ms: below it the text keeps two decimals, and from
    // there on it keeps one.
    return generalForm (g < attackFineBelow ? std::floor (100.0 * t) * 0.01 : std::floor (10.0 * t) * 0.1) + " ms";
}

juce::String compRelease (double v)
{
    const double g = timeCurve (v), t = releaseBase + releaseSpan * g;
    // The text keeps two decimals below 100 ms, one below 1000 ms, and whole milliseconds above
    // that.
    const double shown = g < releaseFineBelow ? std::floor (100.0 * t) * 0.01
                       : g < releaseTenthsBelow ? std::floor (10.0 * t) * 0.1
                                                : std::floor (t);
    return generalForm (shown) + " ms";
}

juce::String compOutGain (double v)
{
    return generalForm (std::floor (2400.0 * v - 1200.0) * 0.01) + " dB";
}

juce::String compMix (double v)
{
    return percentRounded (v) + " %";
}

juce::String lofiRate (double v)
{
    const double a = std::exp (rateSlope * v + rateOffset);
    // v 1 gives 44100 Hz, printed as 4410 times 0.01 = 44.1 kHz.
    if (a >= 1000.0)
        return generalForm (std::floor (a / 10.0) * 0.01) + " kHz";
    return generalForm (a < 100.0 ? std::floor (100.0 * a) * 0.01 : std::floor (10.0 * a) * 0.1) + " Hz";
}

juce::String lofiBits (double v) { return generalForm (std::floor (15.5 * v + 1.0)) + " Bit"; }
juce::String lofiQuality (double v) { return percentRounded (v); }
juce::String lofiMix (double v) { return percentRounded (v); }
juce::String lofiHighPass (double v) { return "HP  " + percentRounded (v); }
juce::String lofiLowPass (double v) { return "LP  " + percentRounded (v); }

juce::String driveAmount (double v) { return percentRounded (v); }

juce::String driveGain (double v)
{
    // Only positive gains get a plus sign; negative ones carry the minus from generalForm, and v
    // 0.5 reads 0 dB.
    return (v > 0.5 ? "+" : "") + generalForm (std::floor (240.0 * v - 120.0) * 0.1) + " dB";
}

// This truncates where the other percentages round, so 0.996 reads 99 rather than 100.
juce::String driveMix (double v) { return juce::String ((int) std::trunc (v * 100.0)); }
} // namespace TrackFxTexts
