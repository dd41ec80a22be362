/*
 * Builds the forty icon paths of the step-effect shapes once, in a 100 x 100 box whose y axis
 * points down, so a value of 1 lands on the top edge. The fixed curves are drawn directly. The
 * sampled shapes go through appendShape, which turns a value function into a polyline over the
 * whole box or over one half of it, at full or half height. The single shapes and the pairs of
 * shapes reuse the same five generators with different placements. getPath hands out the stored
 * paths by index and never rebuilds them.
 */
#include "engine/shared/VxStepWaveData.h"

#include <cmath>
#include <functional>

namespace
{
    constexpr double twoPi = 6.2831855;
    constexpr double fourPi = 12.566371;

    /** Appends points of a shape over a span of the box: the subpath starts at the span's
        bottom-left corner, then the points for k in [first, last] at t = k / 100 (t
        accumulated in single precision for the triangle and the sine). */
    void appendShape (juce::Path& p, juce::Rectangle<float> box, int placement, bool halfHeight,
                      int first, int last, const std::function<double (int, float)>& value)
    {
        // Placement 1 starts at the box's left edge and placement 2 at its middle. Both use half
        // the width, so a pair drawn with 1 and then 2 fills the box side by side.
        const float left = box.getX() + (placement == 2 ? 0.5f * box.getWidth() : 0.0f);
        const float width = placement == 0 ? box.getWidth() : 0.5f * box.getWidth();
        const float scale = halfHeight ? 0.5f : 1.0f;
        auto point = [&] (float t, double v)
        {
            // The value is scaled and flipped. For a 100-high box at half height, v = 1 gives y =
            // 50 and v = 0 gives the bottom edge, y = 100.
            return juce::Point<float> (left + width * t, box.getY() + box.getHeight() * (1.0f - scale * (float) v));
        };

        p.startNewSubPath (left, box.getBottom());
        float t = (float) first * 0.01f;
        for (int k = first; k <= last; ++k)
        {
            p.lineTo (point (t, value (k, t)));
            t += 0.01f;
        }
    }

    // A zero-size rectangle at (50, 0) puts a point on the box's top edge. The path then spans the
    // full height even when its shape reaches only halfway up.
    void addMarker (juce::Path& p)   { p.addRectangle (50.0f, 0.0f, 0.0f, 0.0f); }

    // The two halves meet at 0.5 when t = 0.5. With the factors used below, 4.9245777 × 0.5^3.3
    // and 0.65067095 × 0.5^0.38 both come to about 0.5.
    double curvePower (float t, double exponent, double factor)
    {
        return t <= 0.5f ? factor * std::pow ((double) t, exponent) : 1.0 - factor * std::pow (1.0 - (double) t, exponent);
    }
}

void VxStepWaveData::createTri (juce::Path& p, juce::Rectangle<float> b, int placement, bool half)
{
    // Rises linearly to 1 at t = 0.5 and falls back. At t = 0.25 it gives 0.5, and at t = 0.75 it
    // gives 0.5 again.
    appendShape (p, b, placement, half, 1, 100, [] (int, float t) { return t <= 0.5f ? 2.0 * t : 2.0 - 2.0 * t; });
}

void VxStepWaveData::createSin (juce::Path& p, juce::Rectangle<float> b, int placement, bool half)
{
    appendShape (p, b, placement, half, 1, 100, [] (int, float t) { return std::sin (juce::MathConstants<double>::pi * t); });
}

void VxStepWaveData::createFat (juce::Path& p, juce::Rectangle<float> b, int placement, bool half)
{
    appendShape (p, b, placement, half, 0, 99, [] (int k, float)
    {
        // The endpoints k = 0 and 99 sit on the baseline. Their neighbours, 1 and 98, are drawn at
        // half the powered sine.
        if (k == 0 || k == 99)
            return 0.0;
        const double v = std::pow (std::sin ((double) (0.03141593f * (float) k)), (double) 0.34482756f);
        return (k == 1 || k == 98) ? 0.5 * v : v;
    });
}

void VxStepWaveData::createBw (juce::Path& p, juce::Rectangle<float> b, int placement, bool half)
{
    appendShape (p, b, placement, half, 0, 99, [] (int k, float)
    {
        // Uses k / 100 in double precision rather than the accumulated float t. At t = 0 the value
        // is 0.425 − 0.5 + 0.075 = 0, and at t = 0.5 it is 0.425 + 0.5 + 0.075 = 1.
        const double t = k / 100.0;
        return (double) 0.425f - 0.5 * std::cos (twoPi * t) + (double) 0.075f * std::cos (fourPi * t);
    });
}

void VxStepWaveData::createHtri (juce::Path& p, juce::Rectangle<float> b, int placement, bool half)
{
    appendShape (p, b, placement, half, 0, 99, [] (int k, float)
    {
        // Starts at 0 for k = 0, because the cosine term vanishes there. The exponential factor is
        // largest where |99 − 2k| is 1, that is at k = 49 and 50, and it shrinks toward both ends.
        return 0.5 * (1.0 - std::cos (0.06346651825433926 * k)) * std::exp (-0.025252525252525256 * std::abs (99 - 2 * k));
    });
}

void VxStepWaveData::createSinCos (juce::Path& p, juce::Rectangle<float> b, int exponentIndex)
{
    // exponentIndex 0..3 gives powers 2, 4, 8 and 16. At k = 0 the cosine is 1, so the value is
    // sin(π), close to 0.
    const double power = std::pow (2.0, exponentIndex + 1);
    appendShape (p, b, 0, false, 0, 99, [power] (int k, float)
    {
        return std::sin (juce::MathConstants<double>::pi * std::pow (std::cos (k / 100.0), power));
    });
}

VxStepWaveData::VxStepWaveData()
{
    createWavePath();
}

const juce::Path& VxStepWaveData::getPath (int index) const noexcept
{
    // Out-of-range indices are clamped rather than rejected: −1 gives path 0 and 45 gives path 39.
    return wavePaths[(size_t) juce::jlimit (0, numShapes - 1, index)];
}

void VxStepWaveData::createWavePath()
{
    box = { 0.0f, 0.0f, 100.0f, 100.0f };
    wavePaths.clear();
    // Every slot from 0 to 39 is filled below. Indices 0–10 are fixed curves, 11–20 single shapes,
    // 21–35 pairs and 36–39 the powered sine-cosine shapes.
    wavePaths.resize ((size_t) numShapes);
    auto& w = wavePaths;

    auto polyline = [] (juce::Path& p, std::initializer_list<juce::Point<float>> points)
    {
        p.startNewSubPath (0.0f, 100.0f);
        for (auto pt : points)
            p.lineTo (pt);
    };

    // Every polyline starts at the bottom-left corner (0, 100). This one rises straight to the
    // top-right corner.
    polyline (w[0], { { 100, 0 } });
    polyline (w[1], { { 50, 70 }, { 100, 0 } });
    polyline (w[2], { { 50, 90 }, { 100, 0 } });
    polyline (w[3], { { 50, 30 }, { 100, 0 } });
    polyline (w[4], { { 50, 10 }, { 100, 0 } });
    polyline (w[5], { { 35, 35 }, { 65, 65 }, { 100, 0 } });
    // With the control point at the bottom-right, the curve stays low and rises late. Path 7 puts
    // the control point at the top-left, so it rises early.
    w[6].startNewSubPath (0, 100);  w[6].quadraticTo (100, 100, 100, 0);
    w[7].startNewSubPath (0, 100);  w[7].quadraticTo (0, 0, 100, 0);
    appendShape (w[8], box, 0, false, 1, 100, [] (int, float t) { return curvePower (t, 3.3, 4.9245777); });
    appendShape (w[9], box, 0, false, 1, 100, [] (int, float t) { return curvePower (t, 0.38, 0.65067095); });
    // Two quadratic segments joined at the centre (50, 50) form an S-shaped rise.
    w[10].startNewSubPath (0, 100); w[10].quadraticTo (20, 10, 50, 50); w[10].quadraticTo (80, 90, 100, 0);

    using Maker = void (*) (juce::Path&, juce::Rectangle<float>, int, bool);
    // Single shapes over the whole width: half height (with the marker), then full height.
    const Maker singles[] = { &createTri, &createSin, &createFat, &createBw, &createHtri };
    const int singleStart[] = { 11, 13, 15, 17, 19 };
    for (int s = 0; s < 5; ++s)
    {
        // Shape s uses slots 11 + 2s (half height plus marker) and 12 + 2s (full height). For
        // example, the sine uses 13 and 14.
        singles[s] (w[(size_t) singleStart[s]], box, whole, true);
        addMarker (w[(size_t) singleStart[s]]);
        singles[s] (w[(size_t) singleStart[s] + 1], box, whole, false);
    }

    // Pairs in the two halves: both half height (marker), half then full, both full.
    const Maker pairs[] = { &createTri, &createSin, &createFat, &createBw, &createHtri };
    const int pairStart[] = { 21, 24, 27, 30, 33 };
    for (int s = 0; s < 5; ++s)
    {
        // Shape s uses slots 21 + 3s to 23 + 3s, with the two halves drawn into one path each
        // time. For example, the bump uses 30, 31 and 32.
        auto& a = w[(size_t) pairStart[s]];
        pairs[s] (a, box, leftHalf, true);
        pairs[s] (a, box, rightHalf, true);
        addMarker (a);
        pairs[s] (w[(size_t) pairStart[s] + 1], box, leftHalf, true);
        pairs[s] (w[(size_t) pairStart[s] + 1], box, rightHalf, false);
        pairs[s] (w[(size_t) pairStart[s] + 2], box, leftHalf, false);
        pairs[s] (w[(size_t) pairStart[s] + 2], box, rightHalf, false);
    }

    for (int e = 0; e < 4; ++e)
        createSinCos (w[(size_t) 36 + (size_t) e], box, e);
}
