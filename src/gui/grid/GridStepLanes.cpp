/*
 * Turns lane values into their shown text and builds the per-step property keys.
 */
#include "gui/grid/GridStepLanes.h"

#include "gui/grid/GridStepKit.h"

#include <cmath>

namespace gridlanes
{
juce::String valueText (ValueText rule, double v)
{
    // This floors rather than truncates: pan -0.505 shows "-51", and velocity 0.79 shows "100".
    auto whole = [] (double x) { return juce::String ((int) std::floor (x)); };
    switch (rule)
    {
        case ValueText::velocity:      return whole (127.0 * v);
        case ValueText::percent:       return whole (100.0 * v);
        case ValueText::roll:          return v == 0.0 ? juce::String ("-") : juce::String ((int) (v + 1.0));
        case ValueText::signedWhole:   return (v > 0.0 ? "+" : "") + whole (v);
        case ValueText::signedPercent: return (v > 0.0 ? "+" : "") + whole (100.0 * v);
    }
    return {};
}

juce::String stepKey (const char* head, int track, int index)
{
    // For example, "Y_N_" with track 1 and index 5 gives "Y_N_B_15".
    return juce::String (head) + gridkit::trackLetter (track) + "_" + juce::String (gridkit::firstStepKey + index);
}
} // namespace gridlanes
