/*
 * Defines the eight unipolar modulator shapes as formulas of a phase from 0 to 1. LfoSharedTable
 * samples each shape once into a 128-point table, and getValue reads from those tables.
 */
#include "engine/shared/LfoSharedTable.h"

#include <cmath>

namespace
{
    constexpr float sCurveScale = 3.482202f;   // 0.5 / 0.5^2.8: continuous at 0.5
    // The zig-zag pieces meet: at 0.35 both sides give 0.65, and at 0.65 both give 0.35 (1.85714 ×
    // 0.65 − 0.85714). The shape reaches 1 at x = 1.
    constexpr float zigSlope = 1.85714f;
    constexpr float zigOffset = 0.85714f;
    constexpr float third = 0.333333f;
    constexpr float twoThirds = 0.666666f;
}

float vxWavetableHandler::evaluate (int shape, float x) noexcept
{
    switch (juce::jlimit (0, numShapes - 1, shape))
    {
        case 0:
        {
            // Gives 0 at x = 0 and 1 at x = 0.5 (0.46 + 0.5 + 0.04). The clamp keeps rounding from
            // leaving 0..1.
            const float v = 0.46f - 0.5f * std::cos (6.2831855f * x) + 0.04f * std::cos (12.566371f * x);
            return v < 0.0f ? 0.0f : juce::jmin (v, 1.0f);
        }
        case 1:  return x <= 0.5f ? 2.0f * x : 2.0f - 2.0f * x;
        case 2:  return x;
        case 3:  return x < 0.5f ? sCurveScale * std::pow (x, 2.8f) : 1.0f - sCurveScale * std::pow (1.0f - x, 2.8f);
        case 4:  return x < 0.35f ? zigSlope * x : (x < 0.65f ? 1.0f - x : zigSlope * x - zigOffset);
        case 5:  return x <= 0.5f ? 0.0f : 1.0f;
        // Step shapes: three levels 0, 0.5 and 1, or four levels 0, 1/3, 2/3 and 1, by thirds and
        // quarters of the cycle.
        case 6:  return x <= third ? 0.0f : (x <= twoThirds ? 0.5f : 1.0f);
        default: return x <= 0.25f ? 0.0f : (x <= 0.5f ? third : (x <= 0.75f ? twoThirds : 1.0f));
    }
}

std::function<float (float)> vxWavetableHandler::getWavetableFunc (int shape) const
{
    // The shape is captured by value, and evaluate clamps it.
    return [shape] (float x) { return evaluate (shape, x); };
}

LfoSharedTable::LfoSharedTable()
{
    for (int k = 0; k < vxWavetableHandler::numShapes; ++k)
        lfoShapes[(size_t) k].initialise (handler->getWavetableFunc (k), 0.0f, 1.0f, 128);
}

float LfoSharedTable::getValue (int shape, float phase) const noexcept
{
    // processSample clamps the phase to the table range 0..1.
    return lfoShapes[(size_t) juce::jlimit (0, vxWavetableHandler::numShapes - 1, shape)].processSample (phase);
}
