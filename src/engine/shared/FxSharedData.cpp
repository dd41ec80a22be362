/*
 * Builds the per-type control tables of the effect slots and formats their knob values for
 * display. Each row of typeRows gives, for one effect type, its knobs' captions, defaults, centred
 * flags and text functions, plus the mix default. buttonRows adds button captions and states for
 * the types that have buttons. The constructor copies both into the FxSharedData arrays, indexed
 * by type and control. The Texts functions map a normalised value in 0..1 to the string shown, and
 * all of them floor or truncate rather than round.
 */
#include "engine/shared/FxSharedData.h"

#include "dsp/VxCurves.h"

#include <cmath>
#include <cstdio>

namespace
{
    /** General form with up to six significant digits, no trailing zeros or point. */
    juce::String number (double x)
    {
        char text[32];
        // %g keeps six significant digits and drops trailing zeros: 0.3 prints as 0.3 and
        // 6.0000001 as 6.
        std::snprintf (text, sizeof (text), "%g", x);
        return text;
    }

    juce::String padded (juce::String s, int width)
    {
        // Pads on the right with spaces, so each rate text keeps a width of five before its unit:
        // 0.1 becomes "0.1  Hz".
        while (s.length() < width)
            s << " ";
        return s;
    }

    // Only values above the centre get a sign; exactly 0.5 gets none, and negative numbers carry
    // their own minus.
    juce::String plus (double v)   { return v > 0.5 ? "+" : ""; }

    // This is 0.1 rounded to single precision; number() hides the tail, so -120 tenths print as
    // -12.
    constexpr double floatTenth = 0.10000000149011612;
    constexpr double ln64 = 4.1588830833596715;
    constexpr double ln7500 = 8.922658299524402;
    constexpr double chorusScale = 7.7936507936507935;   // 491 / 63
    constexpr double flangerScale = 3.331103678929766;   // 996 / 299
    constexpr double ringScale = 1.3335111348179758;     // 10000 / 7499
    constexpr double shiftScale = 52.636842105263156;    // 1000.1 / 19
}

using T = FxSharedData::Texts;

juce::String T::plain (double v)            { return juce::String ((int) std::floor (100.0 * v)); }

// 0.75 reads HP 50, 0.25 reads LP 50 and 0 reads LP 100.
juce::String T::tone (double v)
{
    if (v == 0.5)
        return "-";
    if (v > 0.5)
        return "HP " + juce::String ((int) std::floor (200.0 * (v - 0.5)));
    return "LP " + juce::String ((int) std::floor (100.0 - 200.0 * v));
}

// Covers -12 to +12 dB in tenths: 0.75 gives floor (60) tenths, shown as +6 dB.
juce::String T::decibel (double v)          { return plus (v) + number (std::floor (240.0 * v - 120.0) * floatTenth) + " dB"; }
// 1 shows +30% and 0 shows -30%.
juce::String T::offset (double v)           { return plus (v) + juce::String ((int) std::floor (60.0 * v - 30.0)) + "%"; }
juce::String T::bipolarPercent (double v)   { return plus (v) + juce::String ((int) std::floor (200.0 * v - 100.0)) + "%"; }

juce::String T::chorusRate (double v)
{
    // At 0, exp gives 1, so the text is 10 hundredths, shown as "0.1  Hz".
    return padded (number (std::floor ((std::exp (ln64 * v) - 1.0) * chorusScale + 10.0) * 0.01), 5) + "Hz";
}

juce::String T::flangerRate (double v)
{
    // At 0 the text is 5 hundredths, shown as "0.05 Hz".
    return padded (number (std::floor ((std::exp (vx::curves::ln300 * v) - 1.0) * flangerScale + 5.0) * 0.01), 5) + "Hz";
}

juce::String T::morph (double v)
{
    // Below the centre the low-pass share falls as BP rises, so 0.25 gives LP50|BP50; above it,
    // 0.75 gives HP 50|BP 50.
    if (v < 0.5)
    {
        const int d = (int) std::floor (100.0 * (1.0 - 2.0 * v));
        return "LP" + juce::String (d) + "|" + "BP" + juce::String (100 - d);
    }
    const int d = (int) std::floor (200.0 * (v - 0.5));
    return "HP " + juce::String (d) + "|" + "BP " + juce::String (100 - d);
}

juce::String T::vowel (double v)
{
    static const char* const names[] = { "A", "E", "I", "O", "U" };
    // The clamp maps v = 1, which would index 5, onto the last name.
    return names[juce::jlimit (0, 4, (int) (5.0 * v))];
}

juce::String T::voice (double v)
{
    static const char* const names[] = { "Men", "Women", "Children" };
    return names[juce::jlimit (0, 2, (int) (3.0 * v))];
}

// 0 gives 1 Bit, and 1 gives floor (16.5) = 16 Bit.
juce::String T::bits (double v)             { return juce::String ((int) std::floor (15.5 * v + 1.0)) + " Bit"; }

juce::String T::sampleRate (double v)
{
    const double f = std::exp (6.089067550926716 * v + 4.605170185988092);
    // Below 1000 the rate is shown in Hz truncated to tenths; from 1000 up it is shown in kHz
    // truncated to hundredths.
    if (f < 1000.0)
        return number (std::trunc (10.0 * f) * 0.1) + " Hz";
    return number (std::trunc (0.1 * f) * 0.01) + " kHz";
}

juce::String T::ringFrequency (double v)
{
    const double a = std::exp (ln7500 * v);
    // a spans 1 to 7500 and c is rescaled to 1 to 10001, so v = 1 shows 10 kHz (floor of 1000.1
    // hundredths). The unit switch tests a, not c.
    const double c = 1.0 + (a - 1.0) * ringScale;
    if (a < 750.1501)
        return number (std::floor (10.0 * c) * 0.1) + " Hz";
    return number (std::floor (0.1 * c) * 0.01) + " kHz";
}

juce::String T::shiftFrequency (double v)
{
    if (v == 0.5)
        return "0 Hz";
    const juce::String sign = v > 0.5 ? "+" : "-";
    // The magnitude grows from the centre in either direction; small shifts show two decimals,
    // larger ones one decimal, and the largest switch to kHz.
    const double e = vx::curves::padeExp (std::abs (2.0 * v - 1.0) * vx::curves::ln20);
    const double c = 1.0 + (e - 1.0) * shiftScale;
    if (e < 2.880811918808119)
        return sign + number (std::floor (100.0 * c) * 0.01) + "Hz";
    if (e < 19.97910208979102)
        return sign + number (std::floor (10.0 * c) * 0.1) + "Hz";
    return sign + number (std::floor (0.1 * c) * 0.01) + "kHz";
}

juce::String T::shiftFine (double v)
{
    if (v == 0.5)
        return "0 Hz";
    // At 1, floor (50.15) gives 50, so the text is +50 Hz.
    return juce::String (v > 0.5 ? "+" : "-") + juce::String ((int) std::floor (50.15 * std::abs (2.0 * v - 1.0))) + " Hz";
}

juce::String T::speed (double v)
{
    // The centre is special-cased as x1.0; elsewhere %g drops zeros, so 1 gives x4 and 0 gives
    // x0.25.
    if (v == 0.5)
        return "x1.0";
    if (v > 0.5)
        return "x" + number (std::floor (600.0 * (v - 0.5) + 100.0) * 0.01);
    return "x" + number (std::floor (150.0 * v + 25.0) * 0.01);
}

namespace
{

    // One knob of a type: its caption, its default, the formatter its value text uses, and whether
    // it is centred.
    struct KnobCell
    {
        const char* caption;
        float initial;                       // negative: disabled
        juce::String (*text) (double);
        bool centred;
    };

    struct TypeRow
    {
        KnobCell knobs[FxSharedData::numControls];
        float mix;                           // negative: no mix control
    };

    constexpr float off = -1.0f;
    constexpr float none = -1.0f;
    // Placeholder for unused knob positions; its negative default marks it disabled.
    const KnobCell disabled { "--", off, &T::plain, false };

    // Rows are in type order, and entry k of a row is control k.
    const TypeRow typeRows[FxSharedData::numTypes] = {
        /*  0 Bypass */ { { disabled, disabled, disabled, disabled }, none },
        /*  1 Delay */ { { { "Time", 0.6f, &T::plain, false }, { "Offset", 0.5f, &T::offset, true },
                           { "FDBK", 0.3f, &T::plain, false }, { "Tone", 0.5f, &T::tone, true } }, 0.3f },
        /*  2 Chorus */ { { { "Rate", 0.3f, &T::chorusRate, false }, { "Depth", 0.4f, &T::plain, false },
                            { "Stereo", 0.5f, &T::plain, false }, { "Tone", 0.5f, &T::tone, true } }, 1.0f },
        /*  3 Flanger */ { { { "Rate", 0.3f, &T::flangerRate, false }, { "Depth", 0.8f, &T::plain, false },
                             { "Stereo", 0.0f, &T::plain, false }, { "FDBK", 0.5f, &T::plain, false } }, 1.0f },
        /*  4 Comb */ { { { "Delay1", 0.3f, &T::plain, false }, { "Delay2", 0.3f, &T::plain, false },
                          { "FDBK", 0.5f, &T::plain, false }, { "Tone", 0.5f, &T::tone, true } }, 0.5f },
        /*  5 Tre/Pan */ { { { "Rate", 0.5f, &T::plain, false }, { "Depath", 1.0f, &T::plain, false },
                             { "Stereo", 0.0f, &T::plain, false }, { "Gain", 0.5f, &T::decibel, true } }, none },
        /*  6 SVF */ { { { "CF", 1.0f, &T::plain, false }, { "Reso", 0.0f, &T::plain, false },
                         { "Morph", 0.0f, &T::morph, false }, { "Drive", 0.0f, &T::plain, false } }, none },
        /*  7 Formant */ { { { "Vowel", 0.0f, &T::vowel, false }, { "Char", 0.0f, &T::voice, false },
                             { "Smooth", 0.5f, &T::plain, false }, { "Gain", 0.5f, &T::plain, true } }, 1.0f },
        /*  8 Lofi */ { { { "Bit", 1.0f, &T::bits, false }, { "SR", 1.0f, &T::sampleRate, false },
                          { "Mode", 0.0f, &T::plain, false }, { "Tone", 0.5f, &T::tone, true } }, 1.0f },
        /*  9 Fold Dist */ { { { "Drive", 0.0f, &T::plain, false }, { "Gain", 0.5f, &T::decibel, true },
                               disabled, { "Tone", 0.5f, &T::tone, true } }, 1.0f },
        /* 10 Pulse Mod */ { { { "PW", 0.5f, &T::plain, false }, { "Train", 0.5f, &T::plain, false },
                               { "Amp", 0.8f, &T::plain, false }, { "Gain", 0.5f, &T::decibel, true } }, 1.0f },
        /* 11 Ring Mod */ { { { "Freq", 0.5f, &T::ringFrequency, false }, { "Fine", 0.5f, &T::bipolarPercent, true },
                              { "Gain", 0.5f, &T::plain, true }, disabled }, 1.0f },
        /* 12 Freq Shift */ { { { "Freq", 0.5f, &T::shiftFrequency, true }, { "Fine", 0.5f, &T::shiftFine, true },
                                { "LR Offset", 0.5f, &T::bipolarPercent, true }, disabled }, 1.0f },
        /* 13 Reverb */ { { { "Pre", 0.0f, &T::plain, false }, { "Decay", 0.5f, &T::plain, false },
                            { "Dump", 0.5f, &T::plain, false }, { "Gain", 0.5f, &T::decibel, true } }, 0.3f },
        /* 14 tape stop */ { { { "Time", 0.5f, &T::plain, false }, disabled, disabled, disabled }, none },
        /* 15 reverse */ { { { "Duration", 0.5f, &T::plain, false }, { "Play Spd", 0.0f, &T::speed, false },
                             { "Vol", 0.5f, &T::plain, false }, { "Tone", 0.5f, &T::tone, true } }, 1.0f },
        /* 16 repeat */ { { { "Duration", 0.5f, &T::plain, false }, { "Play Spd", 0.0f, &T::speed, false },
                            { "Vol", 0.5f, &T::plain, false }, { "Tone", 0.5f, &T::tone, true } }, 1.0f },
    };

    struct ButtonRow { int row; const char* captions[FxSharedData::numControls]; int states[FxSharedData::numControls]; };

    // Only the listed types get buttons. State -1 marks a position without a button; other values
    // are the button's starting state.
    const ButtonRow buttonRows[] = {
        { 1,  { "Sync", "PPong", nullptr, nullptr }, { 1, 0, -1, -1 } },
        { 4,  { "Long", "Long", "XFB", nullptr },     { 0, 0, 0, -1 } },
        { 5,  { "Sync", nullptr, nullptr, nullptr },  { 1, -1, -1, -1 } },
        { 14, { "Sync", nullptr, nullptr, nullptr },  { 0, -1, -1, -1 } },
        { 15, { "Sync", nullptr, nullptr, nullptr },  { 0, -1, -1, -1 } },
        { 16, { "Sync", nullptr, nullptr, nullptr },  { 0, -1, -1, -1 } },
    };
}

FxSharedData::FxSharedData()
{
    // Every type first gets no buttons (-1) and the caption "--", so rows absent from buttonRows
    // keep those values.
    for (int r = 0; r < numTypes; ++r)
    {
        mixDefaults[r] = typeRows[r].mix;
        for (int k = 0; k < numControls; ++k)
        {
            const auto& cell = typeRows[r].knobs[k];
            buttonStates[r][k] = -1;
            buttonCaptions[r][k] = "--";
            knobCaptions[r][k] = cell.caption;
            knobDefaults[r][k] = cell.initial;
            knobCentred[r][k] = cell.centred ? 1 : 0;
            valueToText[r][k] = cell.text;
        }
    }

    for (const auto& b : buttonRows)
        for (int k = 0; k < numControls; ++k)
        {
            buttonStates[b.row][k] = b.states[k];
            // A null caption keeps "--" while its state is still copied: the Comb row sets three
            // button states, and its fourth stays -1.
            if (b.captions[k] != nullptr)
                buttonCaptions[b.row][k] = b.captions[k];
        }
}
