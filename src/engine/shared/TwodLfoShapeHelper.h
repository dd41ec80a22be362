#pragma once

#include <juce_dsp/juce_dsp.h>
#include <juce_graphics/juce_graphics.h>

/** The six closed figures of the 2D LFO (0 Lissajous, 1 Astroid, 2 Hypocycloid, 3 Limacon,
    4 Circle, 5 Epicycloid): as X/Y signals from a phase ramp and a shape control, and as a
    display path. Stateless; the signal paths allocate nothing. */
class TwodLfoShapeHelper
{
public:
    static constexpr int numFigures = 6;

    /** Control scale of a figure (0 for an index outside 0..5). */
    static float controlScale (int figure) noexcept;
    /** One point of a figure at phase p with control c. */
    static void figurePoint (int figure, float p, float c, float& x, float& y) noexcept;

    /** Fills every channel with the figure's control scale times the ramped shape. */
    void processCtrlBlk (juce::dsp::AudioBlock<float>& block, juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& shape, int figure) const noexcept;
    /** On entry y holds the control and phase the ramp (phase may alias x); on return x and y
        hold the figure. Figures outside 0..5 leave both unchanged. */
    void processShapeSig (int figure, float* x, float* y, const float* phase, int n) const noexcept;
    /** The same for the samples at two indices only, each with the group of four it falls in,
        computed exactly as the full pass computes them; other samples are left as they were. */
    void processShapeSigAt (int figure, float* x, float* y, const float* phase, int n, int first, int second) const noexcept;
    /** Appends the figure's 101 points, scaled by size, to the path inside the area. */
    void createShapePath (juce::Path& path, int figure, juce::Rectangle<float> area, float unused, float shape, float size) const;

private:
    static bool hasSteadyControl (const float* y, int grouped) noexcept;
    static void shapeRange (int figure, float* x, float* y, const float* phase, int n, bool steadyControl, float control, int from, int to) noexcept;
};
