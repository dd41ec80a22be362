#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The value texts of the step-effect knobs that depend on the unit's own toggles, and which
    knob of which effect type shows them. Every function takes a knob value; a value outside
    0..1 (or not finite) is read as the nearest end, so no caption table is read out of range. */
namespace FxUnitTexts
{
enum class Rule
{
    shared,        // the text function of the shared per-type table
    delayTime,     // synced note or 1..1000 ms (toggle 1)
    combDelay,     // short or long comb range in ms (the knob's own toggle)
    combTone,      // signed -100..+100
    tremoloRate,   // synced rate or about 0.05..10 Hz (toggle 1)
    cutoff,        // 20 Hz..22 kHz
    formantGain,   // signed dB in whole steps, -10..+10
    modeNumber,    // 1..3
    wholeDecibels, // signed dB, -12..+12
    ringFine,      // signed -100..+100 Hz
    tapeStopTime,  // synced note or 5..4000 ms (toggle 1)
    duration       // synced note or 5..1000 ms (toggle 1)
};

static constexpr int numTimeTexts = 20, numRateTexts = 26;
extern const std::array<const char*, numTimeTexts> syncTimeTexts;
extern const std::array<const char*, numRateTexts> syncRateTexts;

/** Rule of knob (0..3) for an effect type (1..17); types outside that range use the shared texts. */
Rule ruleFor (int type, int knob) noexcept;

/** The text of a unit rule; `toggleOn` is the toggle the rule reads (see Rule). */
juce::String text (Rule rule, double v, bool toggleOn);

/** v limited to 0..1; not-a-number reads as 0. */
double limited (double v) noexcept;
} // namespace FxUnitTexts
