#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <functional>
#include <vector>

/** The property set of one step pattern (unit A): every name, its typed default and the order
    in which switching, clearing and copying visit them. Four of the unit's settings live as host
    parameters while their pattern is current and as plain properties in stored copies. */
namespace StepPatternSet
{
struct Property
{
    juce::Identifier name;
    juce::var defaultValue;  // typed: int, double or text
    int paramIndex = -1;     // host parameter that holds the live value, or -1
};

constexpr int numProperties = 396;
constexpr int numPatterns = 32;

/** The 396 properties in visiting order. */
const std::vector<Property>& properties();

/** The stored copy's type name of pattern n: "ptrn" + n. */
juce::Identifier copyType (int pattern);

/** Host parameter access of the processor: plain values in the parameters' own units. */
struct ParamAccess
{
    std::function<float (int)> get;
    std::function<void (int, float)> set;  // with host notification
};

/** Saves the live pattern into `copy` (host-parameter settings from the parameters). */
void saveLive (const juce::ValueTree& live, juce::ValueTree& copy, const ParamAccess&);

/** Loads `copy` into the live pattern (host-parameter settings onto the parameters).
    `effectOrderLoaded` runs right after the effect-order text has been set. */
void loadIntoLive (const juce::ValueTree& copy, juce::ValueTree& live, const ParamAccess&,
                   const std::function<void (const juce::String&)>& effectOrderLoaded);

/** Writes every default into the live pattern (host-parameter settings onto the parameters). */
void writeDefaults (juce::ValueTree& live, const ParamAccess&);

/** Copies pattern `src` onto `dst`; either tree may be the live one, as the flags say. */
void copyPattern (const juce::ValueTree& src, bool srcIsLive, juce::ValueTree& dst, bool dstIsLive, const ParamAccess&);

/** Rotates the per-step properties of `unit` (0..4) in the live tree by one step:
    direction 0 left, 1 right, anything else leaves them in place. */
void nudgeSteps (juce::ValueTree& live, int unit, int direction);
} // namespace StepPatternSet
