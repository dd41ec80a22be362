/*
 * Draws one cycle of a grid LFO from its owner's control values and moves a dot along it using the
 * phase the engine writes into MasterData. updatePath samples the shared wave table at numPoints
 * positions, applies the options and keeps the plotted heights in curveSamples, which movePhaseDot
 * reuses to place the dot. Three timers share timerCallback: a fast phase poll, a one-second
 * housekeeping check that restarts polling while shown, and a one-shot redraw that merges bursts
 * of edits. The owner and MasterData are held by reference.
 */
#include "gui/grid/LfoWaveDispPanel.h"

#include "gui/grid/ModDispKit.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
constexpr float strokeWidth = 1.5f;
// 1 / 127, so the 128 points run from x = 0 to x ≈ 1.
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
    moddisp::addPaths (*this, { &bgPath, &centerLinePath, &shapePath, &dotPath });
    // Hidden until updatePath finds the bipolar option set.
    centerLinePath.setVisible (false);

    const auto& theme = *colorTheme;
    bgPath.setFill (theme.modDispBgColor);
    centerLinePath.setFill (theme.modDispLineColor);
    shapePath.setFill (theme.modLfoColor);
    dotPath.setFill (theme.modLfoColor.withAlpha (0.5f));

    // The table covers only -1..1; saturate clamps its input to that range.
    satCurve.initialise ([] (float x) { return (float) (std::tanh (1.5 * (double) x) * satGain); }, -1.0f, 1.0f, satPoints);
    // Only housekeeping starts here; phase polling is started through pollWhileShowing.
    startTimer (housekeepingTimer, housekeepingMs);
}

LfoWaveDispPanel::~LfoWaveDispPanel()
{
    for (auto id : { phasePollTimer, housekeepingTimer, redrawTimer })
        stopTimer (id);
}

void LfoWaveDispPanel::resized()
{
    const auto frame = moddisp::frameArea (*this);
    bgPath.setPath (moddisp::backgroundPath (frame));

    area = moddisp::plotArea (frame);

    // With a plot height of 100 the stroke is 6.5 and the dot 13 px; below about 15.4 px it stays
    // 2 px.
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

    centerLinePath.setPath (moddisp::centreLine (area));

    updatePath();
}

void LfoWaveDispPanel::updatePath()
{
    // No width or disabled leaves an empty shape and curveSamples unchanged.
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
    // Offset 0..1 becomes -1..1: 0.5 adds nothing, 1 adds a full unit.
    const float o = (s.offsetValue - 0.5f) * 2.0f;
    // In bipolar mode half of what the level removes is added back, so the curve stays centred:
    // level 0.6 gives b = 0.2.
    const float b = s.isBipolar ? (1.0f - s.levelValue) * 0.5f : 0.0f;

    juce::Path line;
    float x = 0.0f;
    for (int j = 0; j < numPoints; ++j)
    {
        if (j > 0)
            x = juce::jmin (x, 1.0f) + xStep;
        // The phase shift wraps: x 0.8 with phase 0.5 reads the table at 0.3.
        const float p = std::fmod (x + s.phaseValue, 1.0f);
        float y = lfoTable->getValue (wave, p);
        if (s.isPhaseInverted)
            y = 1.0f - y;
        if (s.isExponential)
            y = y * y;
        if (s.isSaturated)
            y = saturate (y);
        // Clamped to 0..1: y 1 with o 0, level 0.6 and b 0.2 gives 0.8.
        const float t = juce::jmax (juce::jmin ((y + o) * s.levelValue + b, 1.0f), 0.0f);
        // Kept so the dot can sit on the curve without sampling the table again.
        curveSamples[(size_t) j] = t;

        const float px = area.getX() + x * area.getWidth(), py = area.getY() + (1.0f - t) * area.getHeight();
        if (j == 0)
            line.startNewSubPath (px, py);
        else
            line.lineTo (px, py);
    }

    juce::Path outline;
    // Stroked into an outline because the drawable path is filled, not stroked.
    juce::PathStrokeType (strokeWidth).createStrokedPath (outline, line, {}, 1.0f);
    shapePath.setPath (outline);
}

void LfoWaveDispPanel::handleDispTimer()
{
    // active records whether phase polling runs; the shape and dot are shown only then.
    active = moddisp::pollWhileShowing (*this, *this, phasePollTimer, phasePollMs);
    shapePath.setVisible (active);
    dotPath.setVisible (active);
    if (active)
        updatePath();
}

void LfoWaveDispPanel::movePhaseDot()
{
    const float f = data.gridSamplers[(size_t) track].lfos[(size_t) unit].displayPhase;
    // A non-finite phase would place the dot nowhere: keep the last one.
    if (! std::isfinite (f) || f == lastPhase)
        return;
    lastPhase = f;

    // A negative phase hides the dot.
    if (f < 0.0f)
    {
        dotPath.setPath ({});
        return;
    }
    // Phase 0.5 picks sample 64; phase 1 gives 128, clamped to 127.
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
            // Restarts phase polling once the panel is showing again, without rebuilding the
            // shape.
            if (moddisp::pollWhileShowing (*this, *this, phasePollTimer, phasePollMs))
            {
                shapePath.setVisible (true);
                dotPath.setVisible (true);
            }
            break;
        case redrawTimer:
            // Stopped first, so each request draws once.
            stopTimer (redrawTimer);
            updatePath();
            break;
        default:
            break;
    }
}
