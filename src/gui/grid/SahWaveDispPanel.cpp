/*
 * Draws a sample-and-hold unit's output trace from values the engine leaves in MasterData. Each 55
 * ms trace tick reads the unit's record, takes a new held value when the phase marker changes,
 * moves the sweep on by a 128th of the width and appends a point, then wraps to the left edge with
 * a cleared trace. A one-second housekeeping timer and the visibility and enablement callbacks
 * decide whether the trace timer runs, so nothing is polled while the display is hidden or
 * disabled.
 */
#include "gui/grid/SahWaveDispPanel.h"

#include "gui/grid/ModDispKit.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
// Both restart positions lie above wrapPosition, so the tick after either is set wraps at once:
// the sweep returns to 0 and the old trace is cleared.
constexpr float restartPosition = 1.1f, resizePosition = 2.0f, wrapPosition = 0.99f;
constexpr float minMarker = 0.00000001f;
constexpr float thickFraction = 0.06f, thickMax = 2.0f, thickMinHeight = 16.666668f;
} // namespace

// Track and unit are clamped because updatePath uses them as indices into MasterData's arrays.
SahWaveDispPanel::SahWaveDispPanel (juce::Component&, MasterData& d, int t, int u)
    : track (juce::jlimit (0, 15, t)), unit (juce::jlimit (0, 1, u)), data (d)
{
    moddisp::addPaths (*this, { &bgPath, &tracePath, &centerLinePath });
    const auto& theme = *colorTheme;
    bgPath.setFill (theme.modDispBgColor);
    tracePath.setFill (theme.modSahColor);
    centerLinePath.setFill (theme.modDispLineColor);
    centerLinePath.setVisible (false);
    startTimer (housekeepingTimer, housekeepingMs);
}

SahWaveDispPanel::~SahWaveDispPanel()
{
    stopTimer (traceTimer);
    stopTimer (housekeepingTimer);
}

float SahWaveDispPanel::getTraceThickness() const noexcept
{
    // Worked values: a 20 px plot gives 1.2, a 50 px plot gives 3 capped to 2, and at the 16.67 px
    // threshold 0.06 × height is exactly 1, so the width does not jump there.
    return plot.getHeight() >= thickMinHeight ? juce::jmin (thickFraction * plot.getHeight(), thickMax) : 1.0f;
}

void SahWaveDispPanel::resized()
{
    const auto frame = moddisp::frameArea (*this);
    bgPath.setPath (moddisp::backgroundPath (frame));

    plot = moddisp::plotArea (frame);
    centerLinePath.setPath (moddisp::centreLine (plot));

    restartPending = true;
    updatePath();
}

void SahWaveDispPanel::updatePath()
{
    const auto& rec = data.gridSamplers[(size_t) track].sahs[(size_t) unit];
    const bool bipolar = rec.bipolar;
    const float marker = rec.displayPhase, value = rec.displayValue;

    if (bipolar != lastBipolar)
    {
        centerLinePath.setVisible (bipolar);
        lastBipolar = bipolar;
    }
    // A non-finite marker or value from the engine is no new sample.
    if (std::isfinite (marker) && std::isfinite (value) && marker != lastMarker)
    {
        tracing = true;
        curValue = value;
        // The stored marker is kept inside 1e-8..1.
        lastMarker = juce::jlimit (minMarker, 1.0f, marker);
    }
    if (restartPending)
    {
        sweepPos = resizePosition;
        restartPending = false;
    }
    if (! tracing)
        return;

    // From 0 the sweep passes 0.99 on the 127th tick (127/128 ≈ 0.992), so one pass takes about 7
    // s at 55 ms a tick.
    sweepPos += sweepStep;
    // A value of 1 sits at the top of the plot and 0 at the bottom: with a 100 px plot, 0.25 lands
    // 75 px below its top.
    const float y = plot.getY() + (1.0f - curValue) * plot.getHeight();
    if (sweepPos > wrapPosition)
    {
        sweepPos = 0.0f;
        trace.clear();
        trace.startNewSubPath (plot.getX(), y);
    }
    else
    {
        trace.lineTo (plot.getX() + sweepPos * plot.getWidth(), y);
    }

    juce::Path outline;
    // The trace is turned into a filled outline because the display shows it through a
    // DrawablePath fill.
    juce::PathStrokeType (getTraceThickness()).createStrokedPath (outline, trace, {}, 1.0f);
    tracePath.setPath (outline);
}

void SahWaveDispPanel::refreshActivity (bool restartTrace)
{
    active = isShowing() && isEnabled();
    tracePath.setVisible (active);
    if (active)
    {
        if (! isTimerRunning (traceTimer))
        {
            startTimer (traceTimer, traceMs);
            // A restart is requested only when the trace timer was stopped, so the first tick
            // after reactivation starts a fresh sweep.
            if (restartTrace)
                sweepPos = restartPosition;
        }
        if (restartTrace && ! isTimerRunning (housekeepingTimer))
            startTimer (housekeepingTimer, housekeepingMs);
    }
    else if (isTimerRunning (traceTimer))
    {
        stopTimer (traceTimer);
    }
}

void SahWaveDispPanel::handleDispTimer()
{
    refreshActivity (true);
}

void SahWaveDispPanel::timerCallback (int timerID)
{
    if (timerID == traceTimer)
        updatePath();
    else if (timerID == housekeepingTimer)
        refreshActivity (false);
}
