/*
 * Formats the step-effect knob values whose text depends on the unit's toggles. ruleFor looks up a
 * knob's Rule in a table of types 1..17. text limits the value to 0..1 and turns it into a note
 * name, milliseconds, hertz, decibels or a plain number by that rule, with shared falling through
 * to floor(100 v). Note and rate names come from entry, which indexes the lists by a
 * single-precision product of the value.
 */
#include "gui/step/FxUnitTexts.h"

#include "dsp/VxCurves.h"

#include <cmath>
#include <cstdio>

namespace FxUnitTexts
{
// From shortest to longest; with scale 19.5, v = 0.5 gives index 9, "1/8T", and v = 1 gives 19,
// "1/1".
const std::array<const char*, numTimeTexts> syncTimeTexts {
    "1/64T", "1/64", "1/64D", "1/32T", "1/32", "1/32D", "1/16T", "1/16", "1/16D", "1/8T",
    "1/8",   "1/8D", "1/4T",  "1/4",   "1/4D", "1/2T",  "1/2",  "1/2D", "1/1T",  "1/1"
};

// From slowest to fastest; with scale 25.5, v = 1 gives index 25, "1/64T".
const std::array<const char*, numRateTexts> syncRateTexts {
    "4/1",  "4/1T", "2/1D", "2/1",   "2/1T", "1/1D",  "1/1",   "1/1T",  "1/2D",
    "1/2",  "1/2T", "1/4D", "1/4",   "1/4T", "1/8D",  "1/8",   "1/8T",  "1/16D",
    "1/16", "1/16T", "1/32D", "1/32", "1/32T", "1/64D", "1/64", "1/64T"
};

namespace
{
constexpr int firstType = 1, lastType = 17;

// Knob rules per effect type 1..17 that differ from the shared texts.
const Rule ruleTable[lastType][4] = {
    /*  1 Bypass */     { Rule::shared, Rule::shared, Rule::shared, Rule::shared },
    /*  2 Delay */      { Rule::delayTime, Rule::shared, Rule::shared, Rule::shared },
    /*  3 Chorus */     { Rule::shared, Rule::shared, Rule::shared, Rule::shared },
    /*  4 Flanger */    { Rule::shared, Rule::shared, Rule::shared, Rule::shared },
    /*  5 Comb */       { Rule::combDelay, Rule::combDelay, Rule::shared, Rule::combTone },
    /*  6 Tre/Pan */    { Rule::tremoloRate, Rule::shared, Rule::shared, Rule::shared },
    /*  7 SVF */        { Rule::cutoff, Rule::shared, Rule::shared, Rule::shared },
    /*  8 Formant */    { Rule::shared, Rule::shared, Rule::shared, Rule::formantGain },
    /*  9 Lofi */       { Rule::shared, Rule::shared, Rule::modeNumber, Rule::shared },
    /* 10 Fold Dist */  { Rule::shared, Rule::shared, Rule::shared, Rule::shared },
    /* 11 Pulse Mod */  { Rule::shared, Rule::shared, Rule::shared, Rule::wholeDecibels },
    /* 12 Ring Mod */   { Rule::shared, Rule::ringFine, Rule::wholeDecibels, Rule::shared },
    /* 13 Freq Shift */ { Rule::shared, Rule::shared, Rule::shared, Rule::shared },
    /* 14 Reverb */     { Rule::shared, Rule::shared, Rule::shared, Rule::shared },
    /* 15 tape stop */  { Rule::tapeStopTime, Rule::shared, Rule::shared, Rule::shared },
    /* 16 reverse */    { Rule::duration, Rule::shared, Rule::shared, Rule::shared },
    /* 17 repeat */     { Rule::duration, Rule::shared, Rule::shared, Rule::shared },
};

// Comb delay ranges in seconds: short, and long while the knob's toggle is on.
constexpr double combLo = 0.001, combShortHi = 0.03504, combLongHi = 0.30032;

constexpr double delayMsScale = 52.6578947368421;      // 1..1000 ms over 20^v
constexpr double tapeStopMsScale = 210.5;              // 5..4000 ms
constexpr double durationMsScale = 52.44736842105263;  // 5..1000 ms
constexpr double tremoloScale = 10.48421052631579;
constexpr double tremoloLn = 4.564348191467836;
constexpr double cutoffLnSpan = 7.0006140321003025, cutoffLnLow = 2.998229153752578;

/** General form with up to six significant digits, no trailing zeros. */
juce::String number (double x)
{
    char buffer[32];
    std::snprintf (buffer, sizeof (buffer), "%g", x);
    return buffer;
}

// Pads to at least five characters, e.g. "0.05" becomes "0.05 " before "Hz" is added.
juce::String padded (juce::String s)
{
    while (s.length() < 5)
        s << " ";
    return s;
}

// Only values above 0.5 get "+": the signed rules map 0.5 to 0, and values below it come out
// negative and carry their own minus.
juce::String sign (double v) { return v > 0.5 ? "+" : ""; }

/** 20^v through the fast exponential the engines use. */
double fexp (double v) { return vx::curves::padeExp (vx::curves::ln20 * v); }

template <size_t N>
const char* entry (const std::array<const char*, N>& texts, float scale, double v)
{
    // The index product is taken in single precision, as the engines round it.
    return texts[(size_t) juce::jlimit (0, (int) N - 1, (int) (scale * (float) v))];
}

// Floor, so negatives round down: -4.8 gives "-5".
juce::String whole (double x) { return juce::String ((int) std::floor (x)); }
} // namespace

double limited (double v) noexcept
{
    // Infinities clamp to the nearest end.
    return std::isnan (v) ? 0.0 : juce::jlimit (0.0, 1.0, v);
}

Rule ruleFor (int type, int knob) noexcept
{
    // Any type outside 1..17 or knob outside 0..3 uses the shared texts, so the table is never
    // read out of range.
    if (type < firstType || type > lastType || knob < 0 || knob > 3)
        return Rule::shared;
    return ruleTable[type - firstType][knob];
}

juce::String text (Rule rule, double value, bool toggleOn)
{
    const double v = limited (value);
    switch (rule)
    {
        case Rule::delayTime:
            return toggleOn ? juce::String (entry (syncTimeTexts, 19.5f, v))
                            : whole (1.0 + delayMsScale * (fexp (v) - 1.0)) + " ms";
        case Rule::combDelay:
        {
            const double hi = toggleOn ? combLongHi : combShortHi;
            // Seconds run from combLo at v = 0 to about hi at v = 1 along (20^v - 1) / 19, then
            // become milliseconds cut down to 0.01 ms.
            return number (std::floor (100000.0 * (combLo + (hi - combLo) * (fexp (v) - 1.0) / 19.0)) * 0.01) + " ms";
        }
        case Rule::combTone:
            // E.g. v = 0.75 gives "+50", and v = 0.25 gives "-50".
            return sign (v) + whole (200.0 * v - 100.0);
        case Rule::tremoloRate:
            return toggleOn ? juce::String (entry (syncRateTexts, 25.5f, v))
                            : padded (number (std::floor (5.0 + tremoloScale * (std::exp (tremoloLn * v) - 1.0)) * 0.01)) + "Hz";
        case Rule::cutoff:
        {
            const double f = std::exp (cutoffLnSpan * v + cutoffLnLow);
            // E.g. v = 0 gives f of about 20.05, cut to 20.0 and shown as "20 Hz"; from 1000 Hz
            // on, kHz is shown with two decimals.
            if (f < 1000.0)
                return number (std::floor (10.0 * f) * 0.1) + " Hz";
            return number (std::floor (f * 0.1) * 0.01) + " kHz";
        }
        case Rule::formantGain:
            // E.g. v = 0.26 gives -4.8, floored to "-5dB".
            return sign (v) + whole (20.0 * v - 10.0) + "dB";
        case Rule::modeNumber:
            // v = 0 gives 1, 0.5 gives 2 and 1 gives 3; the factor 2.9 keeps the product below 3.
            return juce::String ((int) (2.9 * v) + 1);
        case Rule::wholeDecibels:
            return sign (v) + whole (24.0 * v - 12.0) + "dB";
        case Rule::ringFine:
            return sign (v) + whole (200.0 * v - 100.0) + "Hz";
        case Rule::tapeStopTime:
            return toggleOn ? juce::String (entry (syncTimeTexts, 19.5f, v))
                            : whole (5.0 + tapeStopMsScale * (fexp (v) - 1.0)) + " ms";
        case Rule::duration:
            return toggleOn ? juce::String (entry (syncTimeTexts, 19.5f, v))
                            : whole (5.0 + durationMsScale * (fexp (v) - 1.0)) + " ms";
        case Rule::shared:
            break;
    }
    // Shared and unmatched rules show floor(100 v), 0..100.
    return whole (100.0 * v);
}
} // namespace FxUnitTexts
