#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <functional>

/** The eight unipolar wave shapes of the modulator displays as formulas of the phase 0..1. */
class vxWavetableHandler
{
public:
    static constexpr int numShapes = 8;

    /** Shape index clamped to 0..7: bell, triangle, ramp up, S-curve, zig-zag, square,
        3-step, 4-step. */
    std::function<float (float)> getWavetableFunc (int shape) const;
    static float evaluate (int shape, float x) noexcept;
};

/** The eight shapes sampled into 128-point tables over one cycle. Process-wide through
    juce::SharedResourcePointer<LfoSharedTable>; immutable after construction. */
class LfoSharedTable
{
public:
    LfoSharedTable();

    /** Shape index clamped to 0..7, phase clamped to [0, 1]. */
    float getValue (int shape, float phase) const noexcept;

    juce::SharedResourcePointer<vxWavetableHandler> handler;
    std::array<juce::dsp::LookupTableTransform<float>, vxWavetableHandler::numShapes> lfoShapes;
};
