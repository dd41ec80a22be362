#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The eleven per-step lanes of a grid track: their captions, value keys, ranges, defaults
    and value texts. Step s of a lane is stored as head + track letter + "_" + (10 + s). */
namespace gridlanes
{
enum class ValueText
{
    velocity,      // floor (127 v)
    percent,       // floor (100 v)
    roll,          // "-" at 0, else the repeat count v + 1
    signedWhole,   // "+" above 0, then floor (v)
    signedPercent  // "+" above 0, then floor (100 v)
};

struct Lane
{
    const char* buttonText;
    const char* tabName;
    const char* head;
    double minValue, maxValue, interval;
    float defaultValue;
    ValueText text;
};

enum LaneIds { velocity = 0, chance, reverse, roll, tune, pan, cutoff, startPos, trigDelay, sendDelay, sendReverb };

inline constexpr std::array<Lane, 11> lanes { {
    { "Velocity", "Velocity", "Y_M_", 0.0, 1.0, 0.0, 0.79f, ValueText::velocity },
    { "Chance", "Chance", "Y_N_", 0.0, 1.0, 0.0, 1.0f, ValueText::percent },
    { "Reverse", "Reverse", "Y_O_", 0.0, 1.0, 0.0, 1.0f, ValueText::percent },
    { "Roll", "Roll", "Y_P_", 0.0, 7.0, 1.0, 0.0f, ValueText::roll },
    { "Tune", "Tune", "Y_Q_", -24.0, 24.0, 1.0, 0.0f, ValueText::signedWhole },
    { "Pan", "Pan", "Y_R_", -1.0, 1.0, 0.0, 0.0f, ValueText::signedPercent },
    { "Cutoff", "Cutoff", "Y_S_", 0.0, 1.0, 0.0, 1.0f, ValueText::percent },
    { "Start Pos", "Start Pos", "Y_T_", 0.0, 1.0, 0.0, 0.0f, ValueText::percent },
    { "Trig Delay", "Delay", "Y_U_", 0.0, 1.0, 0.0, 0.0f, ValueText::percent },
    { "Send Delay", "SendDelay", "Y_V_", 0.0, 1.0, 0.0, 0.0f, ValueText::percent },
    { "Send Reverb", "SendReverb", "Y_W_", 0.0, 1.0, 0.0, 0.0f, ValueText::percent },
} };

/** The per-step extras of the Reverse and Roll lanes, and the lane power switches. */
inline constexpr const char* reverseHead = "Y_Y_";
inline constexpr const char* rollShapeHead = "Y_X_";
inline constexpr const char* powerHead = "Y_Z_";
/** The chosen lane of the step editor, in the pattern subtree. */
inline constexpr const char* laneChoiceKey = "z_z_z";

juce::String valueText (ValueText rule, double v);

/** head + letter + "_" + (10 + index): the key of a step (or of a lane's power switch). */
juce::String stepKey (const char* head, int track, int index);
} // namespace gridlanes
