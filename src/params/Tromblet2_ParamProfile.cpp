/*
 * Builds the table of the 95 host parameters from row tables and turns plain parameter values into
 * display text. makeMyParamProfiles walks the leading rows, the generated chainer rows, the
 * generated track rows and the trailing rows in that order, appending to parallel arrays so that a
 * row's position is its host index. Each row also gets a text function that forwards to
 * valueToText with the row's family, and valueToText picks a rule from a table whose entries
 * follow the TextFamily order. The compressor rules read compCurve, which the constructor fills
 * after the rows are built.
 */
#include "params/Tromblet2_ParamProfile.h"
#include "dsp/VxCurves.h"
#include "dsp/VxCompressor.h"
#include "dsp/VxSendFxMapping.h"

#include <array>
#include <cmath>

namespace
{
    using TF = Tromblet2_ParamProfile::TextFamily;

    // One parameter's description. Leading and trailing rows carry full IDs and names, while the
    // chainer and track rows are templates whose id and name are appended to a generated prefix,
    // so one row serves many parameters.
    struct ParamRow
    {
        const char* id;
        const char* name;
        float minVal;
        float maxVal;
        float interval;   // 1 makes the row discrete, 0 continuous
        float defVal;
        TF text;
    };

    // Rows 0 to 55; the names keep their historic spellings, trailing blank included.
    const ParamRow leadingRows[] =
    {
        { "Z_a",   "Slicer Unit",                0.0f, 7.0f,  1.0f, 0.0f,      TF::ordinal },
        { "Z_e",   "Step Master Panel",          0.0f, 3.0f,  1.0f, 0.0f,      TF::ordinal },
        { "Z_d",   "Master Volume",              0.0f, 1.0f,  0.0f, 1.0f,      TF::masterGain },
        { "I_A_a", "Master EQ On/Off",           0.0f, 1.0f,  1.0f, 0.0f,      TF::onOff },
        { "I_A_b", "Master EQ Lo Gain",          0.0f, 1.0f,  0.0f, 0.5f,      TF::eqGain },
        { "I_A_c", "Master EQ Mid Gain",         0.0f, 1.0f,  0.0f, 0.5f,      TF::eqGain },
        { "I_A_d", "Master EQ Hi Gain",          0.0f, 1.0f,  0.0f, 0.5f,      TF::eqGain },
        { "I_A_e", "Master EQ Lo Freq",          0.0f, 1.0f,  0.0f, 0.25f,     TF::eqLowFreq },
        { "I_A_f", "Master EQ Mid Freq",         0.0f, 1.0f,  0.0f, 0.5f,      TF::eqFreq },
        { "I_A_g", "Master EQ Hi Freq",          0.0f, 1.0f,  0.0f, 0.75f,     TF::eqFreq },
        { "I_B_a", "Master Comp On/Off",         0.0f, 1.0f,  1.0f, 0.0f,      TF::onOff },
        { "I_B_b", "Master Comp Thresh",         0.0f, 1.0f,  0.0f, 0.8728f,   TF::threshold },
        { "I_B_c", "Master Comp Ratio",          0.0f, 1.0f,  0.0f, 0.552f,    TF::compRatio },
        { "I_B_d", "Master Comp Atk",            0.0f, 1.0f,  0.0f, 0.15f,     TF::compAttack },
        { "I_B_e", "Master Comp Rel",            0.0f, 1.0f,  0.0f, 0.43f,     TF::compRelease },
        { "I_B_f", "Master Comp Gain",           0.0f, 1.0f,  0.0f, 0.5f,      TF::gainTrim },
        { "I_B_g", "Master Comp Mix",            0.0f, 1.0f,  0.0f, 1.0f,      TF::mixPercent },
        { "I_B_h", "Master Comp Makeup",         0.0f, 1.0f,  1.0f, 0.0f,      TF::onOff },
        { "I_C_a", "Master Clip On/Off",         0.0f, 1.0f,  1.0f, 0.0f,      TF::onOff },
        { "I_C_b", "Master Clip Type",           0.0f, 3.0f,  1.0f, 0.0f,      TF::wholeNumber },
        { "I_C_c", "Master Clip Drive",          0.0f, 1.0f,  0.0f, 0.0f,      TF::hundredScale },
        { "I_C_d", "Master Clip Color",          0.0f, 1.0f,  0.0f, 1.0f,      TF::hundredScale },
        { "I_C_e", "Master Clip Mix",            0.0f, 1.0f,  0.0f, 1.0f,      TF::mixPercent },
        { "F_C_a", "Unused",                     0.0f, 1.0f,  1.0f, 0.0f,      TF::onOff },
        { "F_C_b", "STEP SndDelay Sync",         0.0f, 1.0f,  1.0f, 1.0f,      TF::onOff },
        { "F_C_c", "STEP SndDelay SyncType",     0.0f, 2.0f,  1.0f, 2.0f,      TF::ordinal },
        { "F_C_d", "STEP SndDelay PPong",        0.0f, 1.0f,  1.0f, 0.0f,      TF::onOff },
        { "F_C_e", "STEP SndDelay Reverse",      0.0f, 1.0f,  1.0f, 0.0f,      TF::onOff },
        { "F_C_f", "STEP SndDelay Free Time",    0.0f, 1.0f,  0.0f, 0.5f,      TF::delayTime },
        { "F_C_g", "STEP SndDelay Sync Time",    0.0f, 7.0f,  1.0f, 4.0f,      TF::syncDivision },
        { "F_C_h", "STEP SndDelay Time Offset",  0.0f, 1.0f,  0.0f, 0.5f,      TF::timeOffset },
        { "F_C_i", "STEP SndDelay Feedback",     0.0f, 1.0f,  0.0f, 0.416666f, TF::feedbackScale },
        { "F_C_j", "STEP SndDelay HP",           0.0f, 1.0f,  0.0f, 0.0f,      TF::delayHighPassFreq },
        { "F_C_k", "STEP SndDelay LP",           0.0f, 1.0f,  0.0f, 1.0f,      TF::delayLowPassFreq },
        { "F_C_l", "STEP SndDelay Drive",        0.0f, 1.0f,  0.0f, 0.0f,      TF::hundredScale },
        { "F_C_m", "STEP SndDelay Mod Rate",     0.0f, 1.0f,  0.0f, 0.3f,      TF::delayModRate },
        { "F_C_n", "STEP SndDelay Mod Dep",      0.0f, 1.0f,  0.0f, 0.0f,      TF::percent },
        { "F_C_o", "STEP SndDelay Duck Sens",    0.0f, 1.0f,  0.0f, 0.0f,      TF::hundredScale },
        { "F_C_p", "STEP SndDelay Duck Release", 0.0f, 1.0f,  0.0f, 0.5f,      TF::duckRelease },
        { "F_D_a", "Unused",                     0.0f, 1.0f,  1.0f, 0.0f,      TF::onOff },
        { "F_D_b", "Step SndRvrb PreDelay",      0.0f, 1.0f,  0.0f, 0.0f,      TF::preDelayTime },
        { "F_D_c", "Step SndRvrb Damp",          0.0f, 1.0f,  0.0f, 0.5f,      TF::hundredScale },
        { "F_D_d", "Step SndRvrb Decay",         0.0f, 1.0f,  0.0f, 0.3f,      TF::hundredScale },
        { "F_D_e", "Step SndRvrb HP",            0.0f, 1.0f,  0.0f, 0.0f,      TF::reverbHighPassFreq },
        { "F_D_f", "Step SndRvrb LP",            0.0f, 1.0f,  0.0f, 1.0f,      TF::reverbLowPassFreq },
        { "F_D_g", "Step SndRvrb Mod Rate",      0.0f, 1.0f,  0.0f, 0.3f,      TF::reverbModRate },
        { "F_D_h", "Step SndRvrb Mod Dep",       0.0f, 1.0f,  0.0f, 0.0f,      TF::percent },
        { "F_D_i", "Step SndRvrb Gain",          0.0f, 1.0f,  0.0f, 0.5f,      TF::gainTrim },
        { "F_D_j", "Step SndRvrb Duck Sens",     0.0f, 1.0f,  0.0f, 0.0f,      TF::hundredScale },
        { "F_D_k", "Step SndRvrb Duck Release",  0.0f, 1.0f,  0.0f, 0.5f,      TF::duckRelease },
        { "J_A_a", "StepTrk1 Vol",               0.0f, 1.0f,  0.0f, 0.7f,      TF::trackGain },
        { "W_k",   "Step Pattern Bank",          0.0f, 3.0f,  1.0f, 0.0f,      TF::bank },
        { "W_l",   "Step Bank ",                 0.0f, 7.0f,  1.0f, 0.0f,      TF::bankPattern },
        { "W_p",   "Step Chainer On/Off",        0.0f, 1.0f,  1.0f, 0.0f,      TF::onOff },
        { "W_q",   "Step Chainer Step Inc",      0.0f, 3.0f,  1.0f, 0.0f,      TF::pulseInterval },
        { "W_r",   "Step Chainer Step size",     0.0f, 15.0f, 1.0f, 3.0f,      TF::ordinal },
    };

    // Rows 56 to 87: per chainer step k, "W_s" + (k + 10) and "W_t" + (k + 10).
    constexpr int numChainSteps = 16;
    // Step k = 0 gives the ID W_s10 and the name Step Chainer Step1 Ptrn, and k = 15 gives W_s25
    // and Step16. IDs count from 10 while names count from 1.
    constexpr int chainStepIdOffset = 10;
    // The names start with a blank because they are appended directly to the step name, as in Step
    // Chainer Step1 Ptrn.
    const ParamRow chainPatternRow = { "W_s", " Ptrn",   0.0f, 32.0f, 1.0f, 0.0f, TF::chainPattern };
    const ParamRow chainRepeatRow  = { "W_t", " Repeat", 0.0f, 7.0f,  1.0f, 0.0f, TF::repeatCount };
    const char* const chainNamePrefix = "Step Chainer Step";

    // Rows 88 to 90: unit A's track switches, "B_C_" + unit + "Q" + attribute.
    const char* const trackUnitCode = "A_";
    const char* const trackGroupCode = "Q";
    const char* const trackNumber = "1";
    // The assembled IDs are B_C_A_Q_f, B_C_A_Q_a and B_C_A_Q_b, named Track1 Mono, Track1 Mute and
    // Track1 Solo. The order of these rows, not their letters, sets host indices 88 to 90.
    const ParamRow trackRows[] =
    {
        { "_f", " Mono", 0.0f, 1.0f, 1.0f, 1.0f, TF::onOff },
        { "_a", " Mute", 0.0f, 1.0f, 1.0f, 0.0f, TF::onOff },
        { "_b", " Solo", 0.0f, 1.0f, 1.0f, 0.0f, TF::onOff },
    };

    // Rows 91 to 94.
    const ParamRow trailingRows[] =
    {
        { "B_Z_a", "Master Clock Power",   0.0f,  1.0f, 1.0f, 1.0f, TF::onOff },
        { "B_Z_c", "Master Clock Speed",   0.0f,  6.0f, 1.0f, 4.0f, TF::clockSpeed },
        { "B_Z_d", "Master Clock Type",    0.0f,  2.0f, 1.0f, 0.0f, TF::clockType },
        { "B_Z_f", "Master Clock Shuffle", -1.0f, 1.0f, 0.0f, 0.0f, TF::percent },
    };

    //==============================================================================
    const char* const syncDivisionTexts[] = { "1/128", "1/64", "1/32", "1/16", "1/8", "1/4", "1/2", "1/1" };
    // Clock speeds run the other way from the sync divisions: index 0 is the longest. The defaults
    // show this, since clock speed 4 reads 1/16 while sync time 4 reads 1/8.
    const char* const clockSpeedTexts[]   = { "1/1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64" };
    const char* const clockTypeTexts[]    = { "Normal", "Triplet", "Dotted" };

    // The cast truncates, so 2.9 picks index 2. N comes from the array itself, so adding a text to
    // a list widens the clamp with it.
    template <size_t N>
    juce::String choiceText (const char* const (&texts)[N], float v)
    {
        // Clamped before the cast, so out-of-range or huge values stay defined.
        const auto clamped = juce::jlimit (0.0f, (float) (N - 1), v);
        return texts[(size_t) (int) clamped];
    }

    // Only a plus sign is added, because negative numbers already carry their minus. The test is
    // on the plain value, so for eqGain the midpoint 0.5, which reads 0.0 dB, gets no sign.
    juce::String signPrefix (float v) { return v > 0.5f ? "+" : ""; }

    constexpr double eqFreqLog0 = 2.996232148595642;          // ln 20.01
    constexpr double eqFreqLogSpan = 6.9072579039373618;      // ln (20000.05 / 20.01)
    constexpr double compAttackTenthsBelow = 0.19815852682145715;  // attack below 100 ms
    constexpr float duckSecondsFrom = 0.662139356f;           // curve value of a 1 s release

    juce::String eqFrequencyText (float v, bool withKiloHertz)
    {
        // This is an exponential sweep: v = 0 gives about 20 Hz, v = 1 about 20 kHz, and v = 0.5
        // their geometric mean of about 632 Hz.
        const double f = std::exp (eqFreqLog0 + eqFreqLogSpan * (double) v);

        // Digits are truncated, not rounded, so 57.689 Hz shows as 57.68 Hz.
        if (f < 100.0)
            return juce::String (std::trunc (100.0 * f) * 0.01) + " Hz";

        // eqLowFreq passes false, so the low band stays in Hz even above 1 kHz, with one decimal.
        if (f < 1000.0 || ! withKiloHertz)
            return juce::String (std::trunc (10.0 * f) * 0.1) + " Hz";

        // 2345.6 Hz gives trunc (234.56) = 234, times 0.01, which shows 2.34 kHz.
        return juce::String (std::trunc (0.1 * f) * 0.01) + " kHz";
    }

    // The texts below show what the send buses and the compressor do with a value: they
    // call the same mapping functions the processing calls.

    juce::String frequencyText (float hz)
    {
        const auto tenths = std::round (10.0 * (double) hz) * 0.1;
        // The switch tests the rounded tenths, so 999.96 Hz rounds to 1000.0 and takes the kHz
        // branch, showing 1 kHz rather than 1000 Hz.
        if (tenths < 1000.0)
            return juce::String (tenths) + " Hz";
        // 1234 Hz gives round (123.4) = 123, times 0.01, which shows 1.23 kHz.
        return juce::String (std::round (0.1 * (double) hz) * 0.01) + " kHz";
    }

    // Below 1 Hz three decimals, above two; short numbers padded to five characters.
    juce::String rateText (double hz)
    {
        const auto shown = hz < 1.0 ? std::round (1000.0 * hz) * 0.001 : std::round (100.0 * hz) * 0.01;
        auto text = juce::String (shown);
        // 0.25 Hz becomes the four-character text 0.25, gets one blank, and ends as "0.25 Hz". A
        // three-character 0.5 gets two blanks.
        while (text.length() < 5)
            text << ' ';
        return text + "Hz";
    }

    // Tenths below 100 ms, whole milliseconds above.
    juce::String millisecondsText (double ms)
    {
        // The cut sits where rounding to whole milliseconds reaches 100. So 99.94 shows 99.9 ms
        // and 99.95 shows 100 ms. A cut at 100 would let 99.96 print as 100.0 ms.
        const auto shown = ms < 99.95 ? std::round (10.0 * ms) * 0.1 : std::round (ms);
        return juce::String (shown) + " ms";
    }

    juce::String freeTimeText (float v)
    {
        // Mapped times below minDelaySeconds are raised to it, so the text never shows less than
        // that minimum.
        const auto seconds = juce::jmax (VxSendFxMapping::delayFreeTimeSeconds ((double) v),
                                         (double) VxSendFxMapping::minDelaySeconds);
        return millisecondsText (1000.0 * seconds);
    }

    juce::String preDelayText (float v)
    {
        // The plain value goes through reverbSetting before the pre-delay mapping. The seconds are
        // then turned into milliseconds for the shared millisecondsText rounding.
        const auto seconds = VxSendFxMapping::preDelaySeconds (VxSendFxMapping::reverbSetting (v));
        return millisecondsText (1000.0 * (double) seconds);
    }

    // The right channel's time relative to the left's.
    juce::String timeOffsetText (float v)
    {
        // A factor of 1.25 shows +25.0%, 0.9 shows -10.0% with the minus coming from the number,
        // and 1 shows 0.0%.
        const auto factor = VxSendFxMapping::delayRightFactor (v);
        return juce::String (factor > 1.0f ? "+" : "") + juce::String (100.0 * ((double) factor - 1.0), 1) + "%";
    }

    using TextFunction = juce::String (*) (const Tromblet2_ParamProfile&, float);

    // One rule per family, indexed by TextFamily.
    const std::array<TextFunction, (size_t) TF::numFamilies> textFunctions =
    {{
        // onOff
        [] (const Tromblet2_ParamProfile&, float v) -> juce::String { return v > 0.5f ? "ON" : "Off"; },
        // ordinal
        [] (const Tromblet2_ParamProfile&, float v) { return juce::String ((int) v + 1); },
        // wholeNumber
        [] (const Tromblet2_ParamProfile&, float v) { return juce::String (std::floor ((double) v)); },
        // hundredScale
        [] (const Tromblet2_ParamProfile&, float v) { return juce::String (std::floor (100.0f * v)); },
        // percent
        [] (const Tromblet2_ParamProfile&, float v) { return juce::String (std::floor (100.0f * v)) + "%"; },
        // mixPercent: halves go to the even neighbour
        [] (const Tromblet2_ParamProfile&, float v) { return juce::String ((int) std::nearbyint (100.0 * v)) + " %"; },
        // feedbackScale
        [] (const Tromblet2_ParamProfile&, float v) { return juce::String (std::floor (120.0f * v)); },
        // gainTrim
        [] (const Tromblet2_ParamProfile&, float v) { return juce::String (std::floor (2400.0 * v - 1200.0) * 0.01) + " dB"; },
        // eqGain
        [] (const Tromblet2_ParamProfile&, float v) { return signPrefix (v) + juce::String (24.0 * v - 12.0, 1) + " dB"; },
        // timeOffset
        [] (const Tromblet2_ParamProfile&, float v) { return timeOffsetText (v); },
        // threshold
        [] (const Tromblet2_ParamProfile&, float v)
        {
            // v = 0 gives -60 dB and v = 1 gives +6 dB, in hundredths. The 0.7 power gives the low
            // end more of the range: v = 0.1 already reads -46.84 dB.
            return juce::String (std::floor (std::pow ((double) v, 0.7) * 6600.0 - 6000.0) * 0.01) + " dB";
        },
        // syncDivision
        [] (const Tromblet2_ParamProfile&, float v) { return choiceText (syncDivisionTexts, v); },
        // clockSpeed
        [] (const Tromblet2_ParamProfile&, float v) { return choiceText (clockSpeedTexts, v); },
        // clockType
        [] (const Tromblet2_ParamProfile&, float v) { return choiceText (clockTypeTexts, v); },
        // bank
        [] (const Tromblet2_ParamProfile&, float v) { return "Bank" + juce::String ((int) v + 1); },
        // bankPattern
        [] (const Tromblet2_ParamProfile&, float v) { return "Step Pattern " + juce::String ((int) v + 1); },
        // pulseInterval
        [] (const Tromblet2_ParamProfile&, float v)
        {
            // v = 0 gives 16 pulses and v = 3 gives 128, doubling per step.
            return "Every " + juce::String ((int) std::pow (2.0f, v + 4.0f)) + " pulses";
        },
        // chainPattern: value n names the n-th pattern, 0 none
        [] (const Tromblet2_ParamProfile&, float v) -> juce::String
        {
            // Unlike ordinal there is no +1 here, because 0 is reserved for no pattern: 5 shows
            // Pattern 5.
            return v == 0.0f ? juce::String ("----") : "Pattern " + juce::String ((int) v);
        },
        // repeatCount
        [] (const Tromblet2_ParamProfile&, float v) { return "x " + juce::String ((int) v + 1); },
        // masterGain
        [] (const Tromblet2_ParamProfile&, float v) -> juce::String
        {
            // Only an exact 0 takes this branch. Any positive gain below -100 dB is floored by
            // gainToDecibels and shows -100.00 dB, and 0.5 shows -6.02 dB.
            if (v == 0.0f)
                return "-inf dB";
            return juce::String (juce::Decibels::gainToDecibels (v, -100.0f), 2) + " dB";
        },
        // trackGain: 0.7 is unity, 1 doubles the gain
        [] (const Tromblet2_ParamProfile&, float v) -> juce::String
        {
            if (v == 0.0f)
                return "-inf dB";
            // The two linear pieces meet near 0.7, where 1.429 * 0.7 = 1.0003 and the upper piece
            // starts at 1. So v = 0.35 gives 0.500 and -6.0 dB, and v = 1 gives 2.0 and 6.0 dB.
            const float g = v <= 0.7f ? 1.429f * v : 1.0f + (v - 0.7f) * 3.3333333f;
            return juce::String (juce::Decibels::gainToDecibels (g, -100.0f), 1) + " dB";
        },
        // eqFreq
        [] (const Tromblet2_ParamProfile&, float v) { return eqFrequencyText (v, true); },
        // eqLowFreq
        [] (const Tromblet2_ParamProfile&, float v) { return eqFrequencyText (v, false); },
        // delayHighPassFreq
        [] (const Tromblet2_ParamProfile&, float v) { return frequencyText (VxSendFxMapping::delayHighPassHz (v)); },
        // reverbHighPassFreq
        [] (const Tromblet2_ParamProfile&, float v) { return frequencyText (VxSendFxMapping::reverbHighPassHz (v)); },
        // delayLowPassFreq (the top at rates of 40.8 kHz and more)
        [] (const Tromblet2_ParamProfile&, float v) { return frequencyText (VxSendFxMapping::delayLowPassHz (v)); },
        // reverbLowPassFreq
        [] (const Tromblet2_ParamProfile&, float v) { return frequencyText (VxSendFxMapping::reverbLowPassHz (v)); },
        // delayModRate
        [] (const Tromblet2_ParamProfile&, float v) { return rateText (VxSendFxMapping::delayModRateHz ((double) v)); },
        // reverbModRate
        [] (const Tromblet2_ParamProfile&, float v) { return rateText (VxSendFxMapping::reverbModRateHz ((double) v)); },
        // compRatio
        [] (const Tromblet2_ParamProfile& p, float v)
        {
            // processSample keeps the input within the table's 0 to 1 range. The ratio runs from 1
            // : 1 at c = 0 to 1 + 9.01 * 0.99896, shown as 10.00 : 1, at the top.
            const double c = p.compCurve.processSample ((double) v);
            return juce::String (1.0 + 9.01 * c, 2) + "  :  1";
        },
        // compAttack
        [] (const Tromblet2_ParamProfile& p, float v)
        {
            const double c = p.compCurve.processSample ((double) v);
            const double t = 1.0 + 499.6 * c;
            // The attack runs from 1 ms at c = 0. Both precisions truncate with floor rather than
            // round.
            const double shown = c < compAttackTenthsBelow ? std::floor (100.0 * t) * 0.01
                                                           : std::floor (10.0 * t) * 0.1;
            return juce::String (shown) + " ms";
        },
        // compRelease: the compressor's own mapping of the curve value
        [] (const Tromblet2_ParamProfile& p, float v)
        {
            const double c = p.compCurve.processSample ((double) v);
            const double t = (double) VxCompressor::releaseMs ((float) c);
            // There are three precisions by size, all truncated: 45.678 shows 45.67, 456.78 shows
            // 456.7 and 1456.7 shows 1456.
            const double shown = t < 100.0 ? std::floor (100.0 * t) * 0.01
                               : t < 1000.0 ? std::floor (10.0 * t) * 0.1
                                            : std::floor (t);
            return juce::String (shown) + " ms";
        },
        // delayTime
        [] (const Tromblet2_ParamProfile&, float v) { return freeTimeText (v); },
        // preDelayTime
        [] (const Tromblet2_ParamProfile&, float v) { return preDelayText (v); },
        // duckRelease: the unit switch is taken on the curve value, not on the time
        [] (const Tromblet2_ParamProfile&, float v)
        {
            const auto c = (float) vx::curves::normalisedPower ((double) v, vx::curves::ln124, vx::curves::oneOver123);
            // In seconds, t runs from 0.0201 at c = 0 to 1.5 at c = 1.
            const float t = 1.4799f * c + 0.0201f;
            if (c < duckSecondsFrom)
                return juce::String (std::floor (10000.0f * t) * 0.1f) + "ms";
            return juce::String (std::floor (100.0f * t) * 0.01f) + "s";
        },
    }};
}

//==============================================================================
Tromblet2_ParamProfile::Tromblet2_ParamProfile()
{
    // The row text functions capture only this table and the family, and read compCurve when
    // called. So building the rows before the curve works as long as no text is requested in
    // between.
    makeMyParamProfiles();
    // The 20^x curve is sampled at 128 points over 0 to 1. The three compressor texts interpolate
    // in this table rather than calling the curve.
    compCurve.initialise ([] (double x) { return vx::curves::pow20Curve (x); }, 0.0, 1.0, (size_t) compCurvePoints);
}

void Tromblet2_ParamProfile::makeMyParamProfiles()
{
    // Every array is emptied first, so a second call rebuilds the table instead of appending
    // another 95 rows.
    paramIDs.clearQuick();
    paramNames.clearQuick();
    paramSuffixes.clearQuick();
    valRanges.clear();
    defVals.clear();
    textFamilies.clear();
    nonAutomatableIndices.clearQuick();
    discreteIndices.clearQuick();
    // This is sized up front because addRow writes text functions by index. More rows than
    // numParams would index past its end, which the count check at the end guards in debug builds.
    valueToTextFuncs.assign ((size_t) numParams, ValueToTextFunction());

    auto addRow = [this] (const juce::String& id, const juce::String& name, const ParamRow& row)
    {
        // The new row's index is the number of rows so far, which keeps all the parallel arrays in
        // step.
        const int index = paramIDs.size();
        paramIDs.add (id);
        paramNames.add (name);
        // Every suffix is empty, so the host labels built from them are empty as well.
        paramSuffixes.add ({});
        valRanges.emplace_back (row.minVal, row.maxVal, row.interval);
        defVals.push_back (row.defVal);
        textFamilies.push_back (row.text);

        const auto family = row.text;
        // The family is copied into the closure. The int argument, a maximum text length, is
        // ignored.
        valueToTextFuncs[(size_t) index] = [this, family] (float v, int) { return valueToText (family, v); };

        // Only rows written with interval exactly 1 are discrete; interval 0 rows stay continuous.
        // This function adds nothing to nonAutomatableIndices.
        if (row.interval == 1.0f)
            discreteIndices.add (index);
    };

    for (const auto& row : leadingRows)
        addRow (row.id, row.name, row);

    // Two separate loops put all 16 pattern rows at 56 to 71 before all repeat rows at 72 to 87.
    // Merging them would interleave the rows and change host indices.
    for (int k = 0; k < numChainSteps; ++k)
    {
        // juce::String of an int gives the digits 10 to 25.
        const juce::String stepCode (k + chainStepIdOffset);
        const juce::String stepName = chainNamePrefix + juce::String (k + 1);
        addRow (chainPatternRow.id + stepCode, stepName + chainPatternRow.name, chainPatternRow);
    }

    for (int k = 0; k < numChainSteps; ++k)
    {
        const juce::String stepCode (k + chainStepIdOffset);
        const juce::String stepName = chainNamePrefix + juce::String (k + 1);
        addRow (chainRepeatRow.id + stepCode, stepName + chainRepeatRow.name, chainRepeatRow);
    }

    for (const auto& row : trackRows)
        addRow (juce::String ("B_C_") + trackUnitCode + trackGroupCode + row.id,
                juce::String ("Track") + trackNumber + row.name, row);

    for (const auto& row : trailingRows)
        addRow (row.id, row.name, row);

    // The expected count is 56 leading + 16 pattern + 16 repeat + 3 track + 4 trailing = 95.
    jassert (paramIDs.size() == numParams);
}

// This is a linear scan that returns the first equal ID.
int Tromblet2_ParamProfile::getParamIndexFromString (const juce::String& paramID) const
{
    for (int i = 0; i < paramIDs.size(); ++i)
        if (paramIDs[i] == paramID)
            return i;

    return -1;
}

juce::String Tromblet2_ParamProfile::valueToText (TextFamily family, float value) const
{
    const auto index = (size_t) family;
    // A family at or beyond the table size, such as numFamilies, yields an empty string instead of
    // reading past the array.
    if (index >= textFunctions.size())
        return {};

    // The family's position is the lookup key, so the rules in textFunctions must stay in exactly
    // the TextFamily order and be as many as numFamilies.
    return textFunctions[index] (*this, value);
}
