#include "gui/step/CompDispPanel2.h"

#include <juce_dsp/juce_dsp.h>

namespace
{
constexpr juce::uint32 gridColour = 0xff484848, curveColour = 0xffe0e0e0, barColour = 0xffa0a0a0,
                       guideColour = 0xffcccccc, dotColour = 0xffffffff;
constexpr float levelDecay = 0.85f, levelFloor = 5.0e-5f, fallBlend = 0.1f;
constexpr float reductionFloor = 1.0e-5f, dotFloor = 0.001f;
// Level axis: -60 dB at the left edge of the graph, +6 dB at the right.
constexpr float dbBottom = -60.0f, dbSpan = 66.0f;
constexpr float ln20 = 2.995732273553991f;

void setFill (juce::DrawablePath& d, juce::Colour c)
{
    d.setFill (juce::FillType (c));
    d.setStrokeFill (juce::FillType (juce::Colours::transparentBlack));
    d.setStrokeThickness (0.0f);
}

float finiteOrZero (double v) noexcept
{
    return std::isfinite (v) ? (float) v : 0.0f;
}
} // namespace

CompDispPanel2::CompDispPanel2 (int u, MasterData& d) : unit (juce::jlimit (0, vxmodel::numUnits - 1, u)), data (d)
{
    setFill (gridPath, juce::Colour (gridColour));
    setFill (curvePath, juce::Colour (curveColour));
    setFill (barPath, juce::Colour (barColour));
    setFill (guidePath, juce::Colour (guideColour));
    setFill (dotPath, juce::Colour (dotColour));
    for (auto* p : { &gridPath, &curvePath, &barPath, &guidePath, &dotPath })
    {
        p->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*p);
    }
    meterBuffer.reserve (256);
    startTimer (firstDrawTimer, 1500);
    startTimer (watchTimer, watchMs);
}

CompDispPanel2::~CompDispPanel2()
{
    for (int id = layoutTimer; id <= watchTimer; ++id)
        stopTimer (id);
}

float CompDispPanel2::ratioFor (float r)
{
    const float E = juce::dsp::FastMathApproximations::exp (ln20 * r);
    return 1.0f + 9.0f * (E - 1.0f) / 19.0f;
}

void CompDispPanel2::resized()
{
    const auto b = getLocalBounds().toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    lineWidth = h >= 66.66667f ? juce::jmin (0.015f * h, 4.0f) : 1.0f;
    const float pad = 0.07f * h;
    gx = x + pad;
    gy = y + pad;
    gh = juce::jmax (h - 2.0f * pad, 0.0f);
    const float w1 = juce::jmax (w - 2.0f * pad, 0.0f);
    gw = w1 - juce::jmin (0.1f * w1, w1);
    dotSize = juce::jmax (0.15f * gh, 0.0f);
    const float right = x + w - 1.0f;
    const float l = juce::jmax (right - (gx + gw), 0.0f);
    const float m = juce::jmax (0.25f * l, 2.0f);
    meterX = juce::jmin (gx + gw, right) + m;
    meterW = juce::jmax (l - 2.0f * m, 0.0f);
    barTop = gy + 0.12f * gh;
    barH = juce::jmax (gy + gh - barTop, 0.0f);
    createBgImg();
    startTimer (layoutTimer, 100);
}

void CompDispPanel2::createBgImg()
{
    juce::Path p;
    for (int k = 1; k <= 7; ++k)
    {
        const float vx = gx + (float) k * gw / 8.0f, hy = gy + (float) k * gh / 8.0f;
        p.addLineSegment ({ vx, gy, vx, gy + gh }, 0.5f);
        p.addLineSegment ({ gx, hy, gx + gw, hy }, 0.5f);
    }
    juce::Path frame;
    frame.addRectangle (meterX, gy, meterW, gh);
    juce::Path frameOutline;
    juce::PathStrokeType (0.5f).createStrokedPath (frameOutline, frame);
    p.addPath (frameOutline);
    gridPath.setPath (p);
}

void CompDispPanel2::setThreshAndRatio (float t, float r)
{
    threshold = t;
    const float kx = gx + t * gw - lineWidth / 2.0f, ky = gy + gh * (1.0f - t);

    // Guides: dashed, built inline (a wait on a worker would block the message thread anyway).
    juce::Path guides;
    {
        const float a = juce::jmax (0.05f * gh, 1.0f);
        const float dashes[] = { a, a };
        juce::Path lines;
        lines.startNewSubPath (kx, gy);
        lines.lineTo (kx, gy + gh);
        lines.startNewSubPath (gx, ky);
        lines.lineTo (gx + gw, ky);
        juce::PathStrokeType (0.5f).createDashedStroke (guides, lines, dashes, 2);
    }

    slope = 1.0f / juce::jmax (ratioFor (r), 1.0f);
    juce::Path curve;
    curve.addLineSegment ({ gx, gy + gh, kx, ky }, lineWidth);
    curve.addLineSegment ({ kx, ky, gx + gw - lineWidth / 2.0f, gy + gh * juce::jmax ((1.0f - t) * (1.0f - slope), 0.0f) },
                          lineWidth);
    curvePath.setPath (curve);
    guidePath.setPath (guides);
}

bool CompDispPanel2::meterTick()
{
    const float previousLevel = level, previousReduction = reduction;
    auto& meter = data.stepModeData.unitCompMeters[(size_t) unit];
    meter.takeLevels (meterBuffer);

    if (meterBuffer.empty())
        level = levelDecay * previousLevel;
    else
    {
        float M = 0.0f;
        for (auto v : meterBuffer)
            M = juce::jmax (M, finiteOrZero (v));
        level = previousLevel > M ? fallBlend * M + (1.0f - fallBlend) * previousLevel : M;
    }
    if (level < levelFloor)
        level = 0.0f;

    const float g = finiteOrZero (meter.gainReduction.load (std::memory_order_relaxed));
    reduction = (g + previousReduction) / 2.0f;

    const bool moved = level != previousLevel || reduction != previousReduction;
    redrawPending = redrawPending || moved;
    return moved;
}

void CompDispPanel2::watchShowing()
{
    if (isShowing() && isEnabled())
    {
        if (! isTimerRunning (meterTimer))
            startTimer (meterTimer, meterMs);
        if (! isTimerRunning (redrawTimer))
            startTimer (redrawTimer, meterMs);
        dotPath.setVisible (true);
    }
    else
    {
        stopTimer (meterTimer);
        stopTimer (redrawTimer);
        dotPath.setVisible (false);
        // Hidden: no level and no reduction, so the bar starts empty when it shows again.
        level = 0.0f;
        reduction = 0.0f;
    }
}

void CompDispPanel2::timerCallback (int timerID)
{
    switch (timerID)
    {
        case meterTimer:
            meterTick();
            break;
        case redrawTimer:
            if (redrawPending)
            {
                redrawPending = false;
                createDispImg();
            }
            break;
        case layoutTimer:
        case firstDrawTimer:
            stopTimer (timerID);
            redrawPending = true;
            break;
        case watchTimer:
            watchShowing();
            break;
        default:
            break;
    }
}

void CompDispPanel2::createDispImg()
{
    if (! isEnabled())
        return;
    const float d = juce::jmax (level, dotFloor);
    const float a = (juce::jmax (juce::Decibels::gainToDecibels (d, -1000.0f), -100.0f) - dbBottom) / dbSpan;
    const float c = a > threshold ? (threshold - a) * slope + (1.0f - threshold) : 1.0f - a;
    juce::Path dot;
    if (a > 0.0f)
        dot.addEllipse (gx + a * gw - dotSize / 2.0f, gy + c * gh - dotSize / 2.0f, dotSize, dotSize);
    // Only a path that moved is handed over: each hand-over repaints its area.
    if (dot != dotPath.getPath())
        dotPath.setPath (dot);

    juce::Path bar;
    if (reduction > reductionFloor)
        bar.addRectangle (meterX, barTop, meterW, juce::jmax (reduction * barH, 0.0f));
    if (bar != barPath.getPath())
        barPath.setPath (bar);
}

void CompDispPanel2::enablementChanged()
{
    startTimer (layoutTimer, 10);
    const bool on = isEnabled();
    for (auto* p : { &curvePath, &barPath, &guidePath, &dotPath })
        p->setVisible (on);
    watchShowing();
}
