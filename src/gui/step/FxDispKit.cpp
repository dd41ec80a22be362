/*
 * Shared geometry and per-tick meter smoothing for the compressor, lo-fi and tilt EQ displays, all
 * as free functions with no state of their own. For the compressor, compLayout splits the bounds
 * once, and the grid, knee and curve helpers draw from that layout, while compDotPosition places
 * the level dot in graph fractions on the same axes. A panel calls runMeterWhileShowing to gate
 * its timers, then feeds each tick's result back into followCompLevel and followCompReduction as
 * `previous`.
 */
#include "gui/step/FxDispKit.h"

#include <cmath>

namespace
{
// dotFloor bounds the level before the logarithm so the dot's dB value stays finite.
constexpr float levelDecay = 0.85f, fallBlend = 0.1f, levelFloor = 5.0e-5f, dotFloor = 0.001f;
// Level axis: -60 dB at the left edge of the graph, +6 dB at the right.
constexpr float dbBottom = -60.0f, dbSpan = 66.0f;

// Tilt EQ grid columns, in 256ths of the width (fine) and fractions of it (main).
constexpr float fineColumns[] = { 18.013f,   26.565f,   33.553f,   39.461f,   44.5789f, 49.093f,   79.696f,   95.2356f,
                                  106.2613f, 114.8134f, 121.801f,  127.7089f, 132.8266f, 137.3407f, 167.944f, 183.4837f,
                                  194.5094f, 203.0615f, 210.0491f, 215.957f,  221.0747f, 225.5888f };
constexpr float mainColumns[] = { 0.2075537f, 0.5522684f, 0.8969809f };

float finiteOrZero (double v) noexcept
{
    return std::isfinite (v) ? (float) v : 0.0f;
}
} // namespace

namespace fxdisp
{
void setFill (juce::DrawablePath& d, juce::Colour c)
{
    d.setFill (juce::FillType (c));
    d.setStrokeFill (juce::FillType (juce::Colours::transparentBlack));
    d.setStrokeThickness (0.0f);
    d.setInterceptsMouseClicks (false, false);
}

CompLayout compLayout (juce::Rectangle<float> b)
{
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    CompLayout l;
    l.lineWidth = h < 66.66667f ? 1.0f : juce::jmin (0.015f * h, 4.0f);
    const float e = 0.07f * h;
    const float iw = juce::jmax (w - 2.0f * e, 0.0f), ih = juce::jmax (h - 2.0f * e, 0.0f);
    l.inner = { x + e, y + e, iw, ih };
    l.graph = { x + e, y + e, iw - 0.1f * iw, ih };
    const float graphRight = l.graph.getX() + l.graph.getWidth();
    const float xr = x + w - 1.0f;
    const float r = juce::jmax (xr - graphRight, 0.0f);
    const float g = juce::jmax (0.25f * r, 2.0f);
    l.meter = { juce::jmin (graphRight, xr) + g, l.graph.getY(), juce::jmax (r - 2.0f * g, 0.0f), ih };
    return l;
}

juce::Path compGridPath (const CompLayout& l)
{
    const float cl = l.graph.getX(), ct = l.graph.getY(), cw = l.graph.getWidth(), ch = l.graph.getHeight();
    juce::Path p;
    for (int k = 1; k <= 7; ++k)
    {
        const float vx = cl + (float) k * cw / 8.0f, hy = ct + (float) k * ch / 8.0f;
        p.addLineSegment ({ vx, ct, vx, ct + ch }, 0.5f);
        p.addLineSegment ({ cl, hy, cl + cw, hy }, 0.5f);
    }
    juce::Path frame, frameOutline;
    frame.addRectangle (l.meter);
    // The meter frame is added as its stroked outline, so filling the path draws a 0.5 px frame
    // rather than a solid block.
    juce::PathStrokeType (0.5f).createStrokedPath (frameOutline, frame);
    p.addPath (frameOutline);
    return p;
}

juce::Point<float> compKnee (const CompLayout& l, float t)
{
    // t = 0 gives the bottom-left corner and t = 1 the top-right; x is pulled back half a line
    // width.
    return { l.graph.getX() + t * l.graph.getWidth() - l.lineWidth / 2.0f, l.graph.getY() + (1.0f - t) * l.graph.getHeight() };
}

juce::Path compCurvePath (const CompLayout& l, float t, float slope)
{
    const float cl = l.graph.getX(), ct = l.graph.getY(), cw = l.graph.getWidth(), ch = l.graph.getHeight();
    const auto knee = compKnee (l, t);
    juce::Path curve;
    curve.addLineSegment ({ cl, ct + ch, knee.x, knee.y }, l.lineWidth);
    // The second leg ends (1 - t)(1 - slope) of the height below the top: t 0.5 and slope 0.5 give
    // 0.25; jmax holds slopes above 1 at the top edge.
    curve.addLineSegment ({ knee.x, knee.y, cl + cw - l.lineWidth / 2.0f, ct + juce::jmax ((1.0f - t) * (1.0f - slope), 0.0f) * ch },
                          l.lineWidth);
    return curve;
}

juce::Point<float> compDotPosition (float level, float threshold, float slope)
{
    // Level 1 is 0 dB, so u = 60 / 66 ≈ 0.909; at or below 0.001, u = 0. With threshold 0.5 and
    // slope 0.5 that u gives v ≈ -0.409 * 0.5 + 0.5 ≈ 0.295; at u = 1, v meets the curve's right
    // end.
    const float u = (20.0f * std::log10 (juce::jmax (level, dotFloor)) - dbBottom) / dbSpan;
    const float v = u <= threshold ? 1.0f - u : (threshold - u) * slope + (1.0f - threshold);
    return { u, v };
}

bool runMeterWhileShowing (juce::Component& panel, juce::MultiTimer& timers, int meterTimer, int redrawTimer, int meterMs,
                           juce::DrawablePath& dot)
{
    const bool on = panel.isShowing() && panel.isEnabled();
    if (on)
    {
        // Only stopped timers are started, since starting a running one restarts its countdown and
        // repeated calls would keep delaying the tick.
        for (int id : { meterTimer, redrawTimer })
            if (! timers.isTimerRunning (id))
                timers.startTimer (id, meterMs);
    }
    else
    {
        timers.stopTimer (meterTimer);
        timers.stopTimer (redrawTimer);
    }
    dot.setVisible (on);
    return on;
}

float followCompLevel (CompMeter& meter, std::vector<float>& buffer, float previous)
{
    meter.takeLevels (buffer);
    float level;
    if (buffer.empty())
        level = previous * levelDecay;
    else
    {
        float M = 0.0f;
        for (auto v : buffer)
            M = juce::jmax (M, finiteOrZero (v));
        // A peak at or above the shown level is taken at once; a lower one pulls only a tenth of
        // the way: previous 0.5 and peak 0.2 give 0.47.
        level = previous > M ? fallBlend * M + (1.0f - fallBlend) * previous : M;
    }
    return level < levelFloor ? 0.0f : level;
}

float followCompReduction (const CompMeter& meter, float previous)
{
    // Each tick halves the gap: shown 2 and meter 4 give 3, then 3.5.
    return (finiteOrZero (meter.gainReduction.load (std::memory_order_relaxed)) + previous) / 2.0f;
}

juce::Path lofiGridPath (juce::Rectangle<float> b)
{
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    juce::Path p;
    for (int k = 1; k <= 19; ++k)
        p.addLineSegment ({ x + 0.05f * (float) k * w, y, x + 0.05f * (float) k * w, y + h }, 0.5f);
    for (int k = 1; k <= 12; ++k)
        p.addLineSegment ({ x, y + 0.077f * (float) k * h, x + w, y + 0.077f * (float) k * h }, 0.5f);
    return p;
}

float lofiLineWidth (float h)
{
    // Both branches give 1 at 50 px, so the width grows smoothly and stops at 4 from 200 px.
    return h >= 50.0f ? juce::jmin (0.02f * h, 4.0f) : 1.0f;
}

juce::Rectangle<float> lofiWaveArea (juce::Rectangle<float> b)
{
    return { b.getX() + 1.0f, b.getY() + 1.0f, juce::jmax (b.getWidth() - 2.0f, 0.0f), juce::jmax (b.getHeight() - 2.0f, 0.0f) };
}

void tiltEqGridPaths (juce::Rectangle<float> b, juce::Path& fine, juce::Path& main)
{
    const float x0 = b.getX() + 1.0f, y0 = b.getY() + 1.0f;
    const float W = juce::jmax (b.getWidth() - 2.0f, 0.0f), H = juce::jmax (b.getHeight() - 2.0f, 0.0f);
    // Both paths are cleared first, so a call on each resize replaces the grid instead of stacking
    // it.
    fine.clear();
    // No fine row at half height: the 0 dB line is a main line.
    for (int k : { 1, 2, 3, 5, 6, 7 })
        fine.addLineSegment ({ x0, (float) k * H / 8.0f, x0 + W, (float) k * H / 8.0f }, 0.4f);
    // Fine columns are in 256ths of W; main columns are plain fractions of W.
    for (float p : fineColumns)
        fine.addLineSegment ({ W * p / 256.0f, y0, W * p / 256.0f, y0 + H }, 0.3f);

    main.clear();
    for (float f : mainColumns)
        main.addLineSegment ({ f * W, y0, f * W, y0 + H }, 0.6f);
    main.addLineSegment ({ x0, y0 + 0.5f * H, x0 + W, y0 + 0.5f * H }, 0.8f);
}
} // namespace fxdisp
