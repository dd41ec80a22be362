#include "gui/grid/CompDispPanel.h"

#include "gui/grid/SamplerFxHosts.h"
#include "gui/step/CompDispPanel2.h"

namespace
{
constexpr juce::uint32 gridColour = 0xff404040, curveColour = 0xffe0e0e0, barColour = 0xffa0a0a0,
                       guideColour = 0xffcccccc, dotColour = 0xffffffff;
constexpr float levelDecay = 0.85f, fallBlend = 0.1f, levelFloor = 5.0e-5f;
constexpr float reductionFloor = 1.0e-5f, dotFloor = 0.001f;
// Level axis: -60 dB at the left edge of the curve area, +6 dB at the right.
constexpr float dbBottom = -60.0f, dbSpan = 66.0f;

void setFill (juce::DrawablePath& d, juce::Colour c)
{
    d.setFill (juce::FillType (c));
    d.setStrokeFill (juce::FillType (juce::Colours::transparentBlack));
    d.setStrokeThickness (0.0f);
    d.setInterceptsMouseClicks (false, false);
}

float finiteOrZero (double v) noexcept
{
    return std::isfinite (v) ? (float) v : 0.0f;
}
} // namespace

CompDispPanel::CompDispPanel (MasterData& d, int t) : track (SamplerFxIds::validTrack (t)), data (d)
{
    meterValues.reserve (256);
    setFill (gridPath, juce::Colour (gridColour));
    setFill (curvePath, juce::Colour (curveColour));
    setFill (barPath, juce::Colour (barColour));
    setFill (guidePath, juce::Colour (guideColour));
    setFill (dotPath, juce::Colour (dotColour));
    for (auto* p : { &gridPath, &curvePath, &barPath, &guidePath, &dotPath })
        addAndMakeVisible (*p);
    startTimer (meterTimer, startMeterMs);
    startTimer (redrawTimer, startMeterMs);
    startTimer (firstDrawTimer, firstDrawMs);
    startTimer (watchTimer, watchMs);
    watchShowing();
}

CompDispPanel::~CompDispPanel()
{
    for (int id = layoutTimer; id <= watchTimer; ++id)
        stopTimer (id);
}

void CompDispPanel::resized()
{
    const auto b = getLocalBounds().toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    lineWidth = h < 66.66667f ? 1.0f : juce::jmin (0.015f * h, 4.0f);
    const float e = 0.07f * h;
    const float iw = juce::jmax (w - 2.0f * e, 0.0f), ih = juce::jmax (h - 2.0f * e, 0.0f);
    dotW = dotH = 0.1f * iw;
    cl = x + e;
    ct = y + e;
    cw = iw - 0.1f * iw;
    ch = ih;
    const float xr = x + w - 1.0f;
    const float r = juce::jmax (xr - (cl + cw), 0.0f);
    const float g = juce::jmax (0.25f * r, 2.0f);
    meterX = juce::jmin (cl + cw, xr) + g;
    meterW = juce::jmax (r - 2.0f * g, 0.0f);
    meterY = ct;
    meterH = ih;
    barX = meterX;
    barY = ct + 0.12f * ih;
    barW = meterW;
    barFullH = 0.88f * ih;
    createBgImg();
    startTimer (layoutTimer, 100);
}

void CompDispPanel::createBgImg()
{
    juce::Path p;
    for (int k = 1; k <= 7; ++k)
    {
        const float vx = cl + (float) k * cw / 8.0f, hy = ct + (float) k * ch / 8.0f;
        p.addLineSegment ({ vx, ct, vx, ct + ch }, 0.5f);
        p.addLineSegment ({ cl, hy, cl + cw, hy }, 0.5f);
    }
    juce::Path frame, frameOutline;
    frame.addRectangle (meterX, meterY, meterW, meterH);
    juce::PathStrokeType (0.5f).createStrokedPath (frameOutline, frame);
    p.addPath (frameOutline);
    gridPath.setPath (p);
}

void CompDispPanel::setThreshAndRatio (float t, float r)
{
    threshold = t;
    const float kx = cl + t * cw - lineWidth / 2.0f, ky = ct + (1.0f - t) * ch;

    // Guides are built here, on the message thread: a worker with a blocking wait gains nothing.
    juce::Path guides;
    {
        const float a = juce::jmax (0.05f * ch, 1.0f);
        const float dashes[] = { a, a };
        juce::Path vertical, horizontal, dashed;
        vertical.startNewSubPath (kx, ct);
        vertical.lineTo (kx, ct + ch);
        horizontal.startNewSubPath (cl, ky);
        horizontal.lineTo (cl + cw, ky);
        juce::PathStrokeType (0.5f).createDashedStroke (dashed, vertical, dashes, 2);
        guides.addPath (dashed);
        dashed.clear();
        juce::PathStrokeType (0.5f).createDashedStroke (dashed, horizontal, dashes, 2);
        guides.addPath (dashed);
    }

    slope = 1.0f / juce::jmax (CompDispPanel2::ratioFor (r), 1.0f);
    juce::Path curve;
    curve.addLineSegment ({ cl, ct + ch, kx, ky }, lineWidth);
    curve.addLineSegment ({ kx, ky, cl + cw - lineWidth / 2.0f, ct + juce::jmax ((1.0f - t) * (1.0f - slope), 0.0f) * ch }, lineWidth);
    curvePath.setPath (curve);
    guidePath.setPath (guides);
}

bool CompDispPanel::meterTick()
{
    auto& meter = data.gridSamplers[(size_t) track].fx.compMeter;
    meter.takeLevels (meterValues);

    float level;
    if (meterValues.empty())
        level = shownLevel * levelDecay;
    else
    {
        float M = 0.0f;
        for (auto v : meterValues)
            M = juce::jmax (M, finiteOrZero (v));
        level = shownLevel > M ? fallBlend * M + (1.0f - fallBlend) * shownLevel : M;
    }
    if (level < levelFloor)
        level = 0.0f;

    const float reduction = (finiteOrZero (meter.gainReduction.load (std::memory_order_relaxed)) + shownReduction) / 2.0f;
    if (level == shownLevel && reduction == shownReduction)
        return false;
    redrawPending = true;
    shownLevel = level;
    shownReduction = reduction;
    return true;
}

void CompDispPanel::watchShowing()
{
    if (isShowing() && isEnabled())
    {
        if (! isTimerRunning (meterTimer))
            startTimer (meterTimer, meterMs);
        if (! isTimerRunning (redrawTimer))
            startTimer (redrawTimer, meterMs);
        dotPath.setVisible (true);
        return;
    }
    stopTimer (meterTimer);
    stopTimer (redrawTimer);
    dotPath.setVisible (false);
    // Hidden: no level and no reduction, so the bar starts empty when it shows again.
    shownLevel = 0.0f;
    shownReduction = 0.0f;
}

void CompDispPanel::createDispImg()
{
    if (! isEnabled())
        return;
    const float L = juce::jmax (shownLevel, dotFloor);
    const float u = (20.0f * std::log10 (L) - dbBottom) / dbSpan;
    const float v = u <= threshold ? 1.0f - u : (threshold - u) * slope + (1.0f - threshold);
    juce::Path dot;
    if (u > 0.0f)
        dot.addEllipse (cl + u * cw - dotW / 2.0f, ct + v * ch - dotH / 2.0f, dotW, dotH);
    if (dot != dotPath.getPath())
        dotPath.setPath (dot);

    juce::Path bar;
    if (shownReduction > reductionFloor)
        bar.addRectangle (barX, barY, barW, juce::jmax (shownReduction * barFullH, 0.0f));
    if (bar != barPath.getPath())
        barPath.setPath (bar);
}

void CompDispPanel::enablementChanged()
{
    startTimer (layoutTimer, 10);
    const bool on = isEnabled();
    for (auto* p : { &guidePath, &dotPath, &barPath, &curvePath })
        p->setVisible (on);
    watchShowing();
}

void CompDispPanel::timerCallback (int timerID)
{
    switch (timerID)
    {
        case layoutTimer:
        case firstDrawTimer:
            stopTimer (timerID);
            redrawPending = true;
            break;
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
        case watchTimer:
            watchShowing();
            break;
        default:
            break;
    }
}
