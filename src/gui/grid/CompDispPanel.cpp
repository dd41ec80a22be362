/*
 * Draws a grid track's compressor display from five filled drawable paths: a static grid, the
 * curve with dashed threshold guides, a dot for the live level and a gain-reduction bar. resized
 * caches the layout's graph and meter rectangles and rebuilds the grid, while setThreshAndRatio
 * rebuilds the curve and guides. Several timers share one callback. The meter timer polls the
 * track's compressor meter and sets redrawPending when level or reduction moved, and the redraw
 * timer turns that flag into one createDispImg call. The watch timer calls watchShowing again, and
 * the layout and first-draw timers are one-shots that only request a redraw.
 */
#include "gui/grid/CompDispPanel.h"

#include "gui/grid/SamplerFxHosts.h"
#include "gui/step/CompDispPanel2.h"
#include "gui/step/FxDispKit.h"

namespace
{
constexpr juce::uint32 gridColour = 0xff404040, curveColour = 0xffe0e0e0, barColour = 0xffa0a0a0,
                       guideColour = 0xffcccccc, dotColour = 0xffffffff;
constexpr float reductionFloor = 1.0e-5f;
} // namespace

// The track index is clamped before use, since meterTick indexes data.gridSamplers with it
// directly.
CompDispPanel::CompDispPanel (MasterData& d, int t) : track (SamplerFxIds::clampTrack (t)), data (d)
{
    meterValues.reserve (256);
    fxdisp::setFill (gridPath, juce::Colour (gridColour));
    fxdisp::setFill (curvePath, juce::Colour (curveColour));
    fxdisp::setFill (barPath, juce::Colour (barColour));
    fxdisp::setFill (guidePath, juce::Colour (guideColour));
    fxdisp::setFill (dotPath, juce::Colour (dotColour));
    for (auto* p : { &gridPath, &curvePath, &barPath, &guidePath, &dotPath })
        addAndMakeVisible (*p);
    // The first-draw one-shot forces a redraw after 1500 ms even if the meter never reports a
    // change; the watch timer repeats every 1000 ms.
    startTimer (meterTimer, startMeterMs);
    startTimer (redrawTimer, startMeterMs);
    startTimer (firstDrawTimer, firstDrawMs);
    startTimer (watchTimer, watchMs);
    watchShowing();
}

CompDispPanel::~CompDispPanel()
{
    // Stops all five timers by walking ids from layoutTimer to watchTimer, which relies on the
    // enum values 0 to 4 being contiguous; a new timer id must stay inside that range.
    for (int id = layoutTimer; id <= watchTimer; ++id)
        stopTimer (id);
}

void CompDispPanel::resized()
{
    layout = fxdisp::compLayout (getLocalBounds().toFloat());
    lineWidth = layout.lineWidth;
    cl = layout.graph.getX();
    ct = layout.graph.getY();
    cw = layout.graph.getWidth();
    ch = layout.graph.getHeight();
    // The dot scales with the width here; a step unit's scales with the height.
    dotW = dotH = 0.1f * layout.inner.getWidth();
    meterX = layout.meter.getX();
    meterY = layout.meter.getY();
    meterW = layout.meter.getWidth();
    meterH = layout.meter.getHeight();
    barX = meterX;
    // The bar's top is measured from the graph top ct, not meterY, and the bar spans 88% of the
    // meter height: with ct=10 and meterH=100, barY=22 and barFullH=88.
    barY = ct + 0.12f * meterH;
    barW = meterW;
    barFullH = 0.88f * meterH;
    createBgImg();
    // A 100 ms one-shot that requests a redraw, so the dot and bar are rebuilt for the new
    // geometry even if the meter values stay the same.
    startTimer (layoutTimer, 100);
}

void CompDispPanel::createBgImg()
{
    gridPath.setPath (fxdisp::compGridPath (layout));
}

void CompDispPanel::setThreshAndRatio (float t, float r)
{
    threshold = t;
    const auto knee = fxdisp::compKnee (layout, t);
    const float kx = knee.x, ky = knee.y;

    // Guides are built here, on the message thread: a worker with a blocking wait gains nothing.
    juce::Path guides;
    {
        // Dash and gap length is 5% of the graph height but at least 1 px: ch=200 gives 10 px
        // dashes with 10 px gaps.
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

    // The slope is 1/ratio with the ratio clamped to at least 1, so the slope stays in (0,1] and
    // never divides by zero or goes negative: a mapped ratio of 4 gives 0.25.
    slope = 1.0f / juce::jmax (CompDispPanel2::ratioFor (r), 1.0f);
    curvePath.setPath (fxdisp::compCurvePath (layout, t, slope));
    guidePath.setPath (guides);
}

bool CompDispPanel::meterTick()
{
    auto& meter = data.gridSamplers[(size_t) track].fx.compMeter;
    const float level = fxdisp::followCompLevel (meter, meterValues, shownLevel);
    const float reduction = fxdisp::followCompReduction (meter, shownReduction);
    // Exact comparison: when nothing moved, no redraw is requested, so an idle meter costs no path
    // rebuilds.
    if (level == shownLevel && reduction == shownReduction)
        return false;
    redrawPending = true;
    shownLevel = level;
    shownReduction = reduction;
    return true;
}

void CompDispPanel::watchShowing()
{
    if (fxdisp::runMeterWhileShowing (*this, *this, meterTimer, redrawTimer, meterMs, dotPath))
        return;
    // Hidden: no level and no reduction, so the bar starts empty when it shows again.
    shownLevel = 0.0f;
    shownReduction = 0.0f;
}

void CompDispPanel::createDispImg()
{
    // A disabled panel keeps its old paths; enablementChanged hides those layers instead.
    if (! isEnabled())
        return;
    const auto at = fxdisp::compDotPosition (shownLevel, threshold, slope);
    juce::Path dot;
    // at is a fraction of the graph, and x at or below 0 draws no dot; with cl=10, cw=200 and
    // at.x=0.5 the dot is centred at x=110.
    if (at.x > 0.0f)
        dot.addEllipse (cl + at.x * cw - dotW / 2.0f, ct + at.y * ch - dotH / 2.0f, dotW, dotH);
    // Paths are replaced only when they differ, so unchanged redraw ticks make no setPath calls.
    if (dot != dotPath.getPath())
        dotPath.setPath (dot);

    juce::Path bar;
    // Reduction at or below 1e-5 leaves the bar empty; otherwise its height is reduction times
    // barFullH, so 0.25 with barFullH=88 gives 22 px drawn down from barY.
    if (shownReduction > reductionFloor)
        bar.addRectangle (barX, barY, barW, juce::jmax (shownReduction * barFullH, 0.0f));
    if (bar != barPath.getPath())
        barPath.setPath (bar);
}

void CompDispPanel::enablementChanged()
{
    // A 10 ms one-shot requests a redraw soon after the change; the grid stays visible either way,
    // while the other four layers follow the enabled state.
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
            // Both are one-shots: they stop themselves and only flag a redraw for the redraw timer
            // to carry out.
            stopTimer (timerID);
            redrawPending = true;
            break;
        case meterTimer:
            meterTick();
            break;
        case redrawTimer:
            // Rebuilds at most once per redraw tick, however many meter ticks or one-shots set the
            // flag in the meantime.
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
