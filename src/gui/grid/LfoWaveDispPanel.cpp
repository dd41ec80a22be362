#include "gui/grid/LfoWaveDispPanel.h"

#include "model/MasterData.h"

#include <cmath>

namespace
{
constexpr float cornerSize = 4.0f, strokeWidth = 1.5f;
constexpr float xStep = 0.007874f;
// tanh(1.5 x) scaled so that x = 1 stays 1.
constexpr double satGain = 1.104791392982512;
constexpr size_t satPoints = 128;
// Below this drawing height the dot keeps its smallest size.
constexpr float dotFraction = 0.065f, dotMaxStroke = 20.0f;
} // namespace

LfoWaveDispPanel::LfoWaveDispPanel (LfoDrawStateSource& o, MasterData& d, int t, int u)
    : track (juce::jlimit (0, 15, t)), unit (juce::jlimit (0, 1, u)), data (d), owner (o)
{
    for (auto* p : { &bgPath, &centerLinePath, &shapePath, &dotPath })
    {
        addAndMakeVisible (*p);
        p->setInterceptsMouseClicks (false, false);
    }
    centerLinePath.setVisible (false);
    bgPath.toBack();

    const auto& theme = *colorTheme;
    bgPath.setFill (theme.modDispBgColor);
    centerLinePath.setFill (theme.modDispLineColor);
    shapePath.setFill (theme.modLfoColor);
    dotPath.setFill (theme.modLfoColor.withAlpha (0.5f));

    satCurve.initialise ([] (float x) { return (float) (std::tanh (1.5 * (double) x) * satGain); }, -1.0f, 1.0f, satPoints);
    startTimer (housekeepingTimer, housekeepingMs);
}

LfoWaveDispPanel::~LfoWaveDispPanel()
{
    for (auto id : { phasePollTimer, housekeepingTimer, redrawTimer })
        stopTimer (id);
}

void LfoWaveDispPanel::resized()
{
    const float W = juce::jmax ((float) getWidth() - 1.0f, 0.0f), H = juce::jmax ((float) getHeight() - 1.0f, 0.0f);
    juce::Path bg;
    bg.addRoundedRectangle (0.5f, 0.5f, W, H, cornerSize);
    bgPath.setPath (bg);

    const float mv = juce::jmax (0.12f * H, 1.0f), mh = juce::jmax (0.02f * W, 1.0f);
    area = { 0.5f + mh, 0.5f + mv, juce::jmax (W - 2.0f * mh, 0.0f), juce::jmax (H - 2.0f * mv, 0.0f) };

    if (area.getHeight() >= 1.0f / dotFraction)
    {
        dotStroke = juce::jmin (dotFraction * area.getHeight(), dotMaxStroke);
        dotW = dotH = 2.0f * dotStroke;
    }
    else
    {
        dotStroke = 1.0f;
        dotW = dotH = 2.0f;
    }

    juce::Path centre;
    centre.addRectangle (area.getX(), area.getY() + 0.5f * area.getHeight() - 0.25f, area.getWidth(), 0.5f);
    centerLinePath.setPath (centre);

    updatePath();
}

void LfoWaveDispPanel::updatePath()
{
    if (area.getWidth() <= 0.0f || ! isEnabled())
    {
        shapePath.setPath ({});
        return;
    }

    const auto s = owner.getPramStatesForDrawPath();
    if (! shapePath.isVisible())
        shapePath.setVisible (true);
    centerLinePath.setVisible (s.isBipolar);

    // A damaged state may hold any index: draw the nearest of the eight curves.
    const int wave = juce::jlimit (0, vxWavetableHandler::numShapes - 1, s.waveformIndex);
    const float o = (s.offsetValue - 0.5f) * 2.0f;
    const float b = s.isBipolar ? (1.0f - s.levelValue) * 0.5f : 0.0f;

    juce::Path line;
    float x = 0.0f;
    for (int j = 0; j < numPoints; ++j)
    {
        if (j > 0)
            x = juce::jmin (x, 1.0f) + xStep;
        const float p = std::fmod (x + s.phaseValue, 1.0f);
        float y = lfoTable->getValue (wave, p);
        if (s.isPhaseInverted)
            y = 1.0f - y;
        if (s.isExponential)
            y = y * y;
        if (s.isSaturated)
            y = saturate (y);
        const float t = juce::jmax (juce::jmin ((y + o) * s.levelValue + b, 1.0f), 0.0f);
        curveSamples[(size_t) j] = t;

        const float px = area.getX() + x * area.getWidth(), py = area.getY() + (1.0f - t) * area.getHeight();
        if (j == 0)
            line.startNewSubPath (px, py);
        else
            line.lineTo (px, py);
    }

    juce::Path outline;
    juce::PathStrokeType (strokeWidth).createStrokedPath (outline, line, {}, 1.0f);
    shapePath.setPath (outline);
}

void LfoWaveDispPanel::handleDispTimer()
{
    active = isShowing() && isEnabled();
    shapePath.setVisible (active);
    dotPath.setVisible (active);
    if (active)
    {
        if (! isTimerRunning (phasePollTimer))
            startTimer (phasePollTimer, phasePollMs);
        updatePath();
    }
    else if (isTimerRunning (phasePollTimer))
    {
        stopTimer (phasePollTimer);
    }
}

void LfoWaveDispPanel::movePhaseDot()
{
    const float f = data.gridSamplers[(size_t) track].lfos[(size_t) unit].displayPhase;
    // A non-finite phase would place the dot nowhere: keep the last one.
    if (! std::isfinite (f) || f == lastPhase)
        return;
    lastPhase = f;

    if (f < 0.0f)
    {
        dotPath.setPath ({});
        return;
    }
    const int i = juce::jlimit (0, numPoints - 1, (int) ((float) numPoints * f));
    juce::Path dot;
    dot.addEllipse (area.getX() + f * area.getWidth() - 0.5f * dotW,
                    area.getY() + (1.0f - curveSamples[(size_t) i]) * area.getHeight() - 0.5f * dotH, dotW, dotH);
    dotPath.setPath (dot);
}

void LfoWaveDispPanel::timerCallback (int timerID)
{
    switch (timerID)
    {
        case phasePollTimer:
            movePhaseDot();
            break;
        case housekeepingTimer:
            if (isShowing() && isEnabled())
            {
                if (! shapePath.isVisible())
                    shapePath.setVisible (true);
                if (! dotPath.isVisible())
                    dotPath.setVisible (true);
                if (! isTimerRunning (phasePollTimer))
                    startTimer (phasePollTimer, phasePollMs);
            }
            else if (isTimerRunning (phasePollTimer))
            {
                stopTimer (phasePollTimer);
            }
            break;
        case redrawTimer:
            stopTimer (redrawTimer);
            updatePath();
            break;
        default:
            break;
    }
}
