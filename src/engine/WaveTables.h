#pragma once

#include <juce_dsp/juce_dsp.h>
#include <array>

/** The Play FX position-warp curves of the step voices: each maps the normalised time of a
    trigger (0..1) to a normalised read position in its region. One instance per process,
    held through juce::SharedResourcePointer; built once, read-only afterwards. */
class WaveTables
{
public:
    WaveTables();

    static constexpr int numTables = 100;
    static constexpr int numShapes = 40;
    static constexpr int numPoints = 128;

    /** Table `index` (clamped to 0..99) at x (clamped to 0..1), linearly interpolated.
        Audio thread: no allocation. */
    double read (int index, double x) const noexcept
    {
        const auto& t = tables[(size_t) juce::jlimit (0, numTables - 1, index) / 10][(size_t) juce::jlimit (0, numTables - 1, index) % 10];
        return t.processSample (juce::jlimit (0.0, 1.0, x));
    }

    static double normalUp (double x) noexcept { return x; }
    static double Curve1 (double x) noexcept;
    static double Curve2 (double x) noexcept;
    static double SCurve1 (double x) noexcept;
    static double SCurve2 (double x) noexcept;
    static double Tri (double x) noexcept;
    static double Fat (double x, int point) noexcept;
    static double BW (double x) noexcept;
    static double Htri (double x) noexcept;
    /** Cubic Bezier easing with control points (0.1, 1.5) and (0.9, -0.5). */
    static double backAndForth (double x) noexcept;

private:
    std::array<std::array<juce::dsp::LookupTableTransform<double>, 10>, 10> tables;
};
