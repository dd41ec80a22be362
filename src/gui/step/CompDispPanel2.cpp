/*
 * Draws the compressor display as five drawable paths. setThreshAndRatio rebuilds the curve and
 * the dashed guides, and createDispImg rebuilds the dot and the bar. The five timers share one
 * callback: the watch timer starts or stops the meter, meter ticks update the level and reduction
 * and raise redrawPending, and redraw ticks consume that flag. The layout and first-draw timers
 * are one-shots that only raise the flag.
 */
#include "gui/step/CompDispPanel2.h"

#include "gui/step/FxDispKit.h"

#include <juce_dsp/juce_dsp.h>

namespace
{
constexpr juce::uint32 gridColour = 0xff484848, curveColour = 0xffe0e0e0, barColour = 0xffa0a0a0,
                       guideColour = 0xffcccccc, dotColour = 0xffffffff;
constexpr float reductionFloor = 1.0e-5f;
// The natural log of 20, so exp (ln20 * r) is 20 to the power r.
constexpr float ln20 = 2.995732273553991f;
} // namespace

// The unit is clamped to a valid index, so the meter lookup in meterTick stays in range.
CompDispPanel2::CompDispPanel2 (int u, MasterData& d) : unit (juce::jlimit (0, vxmodel::numUnits - 1, u)), data (d)
{
    fxdisp::setFill (gridPath, juce::Colour (gridColour));
    fxdisp::setFill (curvePath, juce::Colour (curveColour));
    fxdisp::setFill (barPath, juce::Colour (barColour));
    fxdisp::setFill (guidePath, juce::Colour (guideColour));
    fxdisp::setFill (dotPath, juce::Colour (dotColour));
    for (auto* p : { &gridPath, &curvePath, &barPath, &guidePath, &dotPath })
        addAndMakeVisible (*p);
    meterBuffer.reserve (256);
    startTimer (firstDrawTimer, 1500);
    startTimer (watchTimer, watchMs);
}

CompDispPanel2::~CompDispPanel2()
{
    // The timer ids run from layoutTimer (0) to watchTimer (4), so this loop stops all five.
    for (int id = layoutTimer; id <= watchTimer; ++id)
        stopTimer (id);
}

float CompDispPanel2::ratioFor (float r)
{
    // Maps 0..1 onto 1..10 along 20^r. For r = 0.5, E is about 4.47 and the ratio about 2.64; the
    // fast exp keeps r = 1 just under 10.
    const float E = juce::dsp::FastMathApproximations::exp (ln20 * r);
    return 1.0f + 9.0f * (E - 1.0f) / 19.0f;
}

void CompDispPanel2::resized()
{
    layout = fxdisp::compLayout (getLocalBounds().toFloat());
    lineWidth = layout.lineWidth;
    gx = layout.graph.getX();
    gy = layout.graph.getY();
    gw = layout.graph.getWidth();
    gh = layout.graph.getHeight();
    // The dot scales with the height here; a grid track's scales with the width.
    dotSize = juce::jmax (0.15f * gh, 0.0f);
    meterX = layout.meter.getX();
    meterW = layout.meter.getWidth();
    // The bar area starts 12% of the graph height below the graph's top and runs down to its
    // bottom.
    barTop = gy + 0.12f * gh;
    barH = juce::jmax (gy + gh - barTop, 0.0f);
    createBgImg();
    // A new layout asks for a redraw 100 ms later through the one-shot layout timer.
    startTimer (layoutTimer, 100);
}

void CompDispPanel2::createBgImg()
{
    gridPath.setPath (fxdisp::compGridPath (layout));
}

void CompDispPanel2::setThreshAndRatio (float t, float r)
{
    threshold = t;
    const auto knee = fxdisp::compKnee (layout, t);
    const float kx = knee.x, ky = knee.y;

    // Guides: dashed, built inline (a wait on a worker would block the message thread anyway).
    juce::Path guides;
    {
        // Each dash and each gap is 5% of the graph height, and never less than one pixel.
        const float a = juce::jmax (0.05f * gh, 1.0f);
        const float dashes[] = { a, a };
        juce::Path lines;
        lines.startNewSubPath (kx, gy);
        lines.lineTo (kx, gy + gh);
        lines.startNewSubPath (gx, ky);
        lines.lineTo (gx + gw, ky);
        juce::PathStrokeType (0.5f).createDashedStroke (guides, lines, dashes, 2);
    }

    // The slope above the knee is 1/ratio, and the jmax keeps it at 1 or below; r = 0.5 gives
    // about 0.379. The dot picks up a new slope only at its next redraw.
    slope = 1.0f / juce::jmax (ratioFor (r), 1.0f);
    curvePath.setPath (fxdisp::compCurvePath (layout, t, slope));
    guidePath.setPath (guides);
}

bool CompDispPanel2::meterTick()
{
    const float previousLevel = level, previousReduction = reduction;
    auto& meter = data.stepModeData.unitCompMeters[(size_t) unit];
    level = fxdisp::followCompLevel (meter, meterBuffer, previousLevel);
    reduction = fxdisp::followCompReduction (meter, previousReduction);

    const bool moved = level != previousLevel || reduction != previousReduction;
    // OR-ed in, so a movement stays flagged until a redraw tick consumes it.
    redrawPending = redrawPending || moved;
    return moved;
}

void CompDispPanel2::watchShowing()
{
    // A true return leaves the meter running; a false return is the hidden case handled below.
    if (fxdisp::runMeterWhileShowing (*this, *this, meterTimer, redrawTimer, meterMs, dotPath))
        return;
    // Hidden: no level and no reduction, so the bar starts empty when it shows again.
    level = 0.0f;
    reduction = 0.0f;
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
            // Both timers are one-shots: they stop themselves and only ask for a redraw.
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
    const auto at = fxdisp::compDotPosition (level, threshold, slope);
    juce::Path dot;
    // A position at or left of x 0 draws no dot. Other positions map from normalised graph units,
    // and the dot is centred on the point.
    if (at.x > 0.0f)
        dot.addEllipse (gx + at.x * gw - dotSize / 2.0f, gy + at.y * gh - dotSize / 2.0f, dotSize, dotSize);
    // Only a path that moved is handed over: each hand-over repaints its area.
    if (dot != dotPath.getPath())
        dotPath.setPath (dot);

    juce::Path bar;
    // The bar hangs down from barTop: a reduction of 0.5 with barH at 80 gives a 40-pixel bar.
    if (reduction > reductionFloor)
        bar.addRectangle (meterX, barTop, meterW, juce::jmax (reduction * barH, 0.0f));
    if (bar != barPath.getPath())
        barPath.setPath (bar);
}

void CompDispPanel2::enablementChanged()
{
    // Asks for a quick redraw. The grid stays visible while the live paths follow the enabled
    // state, and the meter is checked again.
    startTimer (layoutTimer, 10);
    const bool on = isEnabled();
    for (auto* p : { &curvePath, &barPath, &guidePath, &dotPath })
        p->setVisible (on);
    watchShowing();
}
