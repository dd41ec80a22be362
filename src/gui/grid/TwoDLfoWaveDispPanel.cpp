/*
 * Shows one 2D LFO's figure and its moving output dot, reading the MasterData record for one track
 * and unit and drawing through four drawable paths. resized computes a centred square and the dot
 * size, then rebuilds the background, crosshair and figure. updatePath strokes the figure from the
 * record's figure, shape and size; updateCirclePath places the dot from the record's display x and
 * y. A fast dot timer is started or stopped through moddisp::pollWhileShowing. A one-second
 * housekeeping timer re-checks that poll, and a one-shot redraw timer rebuilds the figure after
 * parameter changes.
 */
#include "gui/grid/TwoDLfoWaveDispPanel.h"

#include "gui/grid/ModDispKit.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
// dotMinHeight is where dotFraction·H reaches 1 and lineMinSide is where lineFraction·side reaches
// 1. This lets the small-panel fallbacks (a 2-unit dot, a 1-unit line) join the formulas without a
// jump.
constexpr float dotFraction = 0.06f, dotMax = 20.0f, dotMinHeight = 16.666668f;
constexpr float lineFraction = 0.018f, lineMax = 2.0f, lineMinSide = 55.555557f;
} // namespace

TwoDLfoWaveDispPanel::TwoDLfoWaveDispPanel (juce::Component&, MasterData& d, int t, int u)
    : track (juce::jlimit (0, 15, t)), unit (juce::jlimit (0, 1, u)), data (d)
{
    moddisp::addPaths (*this, { &bgPath, &crossPath, &figurePath, &dotPath });
    const auto& theme = *colorTheme;
    bgPath.setFill (theme.modDispBgColor);
    crossPath.setFill (theme.modDispLineColor);
    figurePath.setFill (theme.modTwoDLfoColor);
    dotPath.setFill (theme.modTwoDLfoColor.withAlpha (0.5f));
    // Only the housekeeping timer starts here; the dot timer is left to pollWhileShowing.
    startTimer (housekeepingTimer, housekeepingMs);
}

TwoDLfoWaveDispPanel::~TwoDLfoWaveDispPanel()
{
    for (auto id : { dotTimer, housekeepingTimer, redrawTimer })
        stopTimer (id);
}

void TwoDLfoWaveDispPanel::resized()
{
    const auto frame = moddisp::frameArea (*this);
    bgPath.setPath (moddisp::backgroundPath (frame));

    const float W = frame.getWidth(), H = frame.getHeight();
    side = H;
    // The square's side equals the frame height, and the square is centred across the width. For
    // example, W = 200 and H = 100 give a square from x 50.5 to 150.5.
    sx = 0.5f + 0.5f * W - 0.5f * H;
    sy = 0.5f;
    // For example, H = 100 gives a diameter of 12, H = 400 hits the cap at 40, and H = 10 falls
    // back to 2.
    dotSize = H >= dotMinHeight ? 2.0f * juce::jmin (dotFraction * H, dotMax) : 2.0f;

    juce::Path cross;
    // The crosshair is two bars, 0.5 wide, crossing at the centre of the square.
    cross.addRectangle (sx, sy + 0.5f * side - 0.25f, side, 0.5f);
    cross.addRectangle (sx + 0.5f * side - 0.25f, sy, 0.5f, side);
    crossPath.setPath (cross);

    updatePath();
}

void TwoDLfoWaveDispPanel::updatePath()
{
    if (! isEnabled())
    {
        figurePath.setPath ({});
        return;
    }
    const auto& rec = data.gridSamplers[(size_t) track].lfos2d[(size_t) unit];
    // A damaged state may store any figure number: draw the nearest figure there is.
    const int figure = juce::jlimit (0, TwodLfoShapeHelper::numFigures - 1, (int) rec.figure);

    juce::Path figureLine;
    shapeHelper->createShapePath (figureLine, figure, getSquare(), 0.0f, rec.shape, rec.size);
    // For example, a side of 100 gives min(1.8, 2) = 1.8, and any side under about 55.6 gives 1.
    lineThickness = side >= lineMinSide ? juce::jmin (lineFraction * side, lineMax) : 1.0f;
    juce::Path outline;
    juce::PathStrokeType (lineThickness).createStrokedPath (outline, figureLine, {}, 1.0f);
    figurePath.setPath (outline);
}

void TwoDLfoWaveDispPanel::updateCirclePath()
{
    if (! isEnabled())
    {
        dotPath.setPath ({});
        return;
    }
    const auto& rec = data.gridSamplers[(size_t) track].lfos2d[(size_t) unit];
    // Display x and y of -1..1 span the square, with y = 1 at the top. For example, side 100 and x
    // = y = 0 put the dot at sx + 50, sy + 50.
    const float x = rec.displayX, y = rec.displayY;
    // A non-finite output would place the dot nowhere: keep the last one.
    if (! std::isfinite (x) || ! std::isfinite (y))
        return;
    const juce::Point<float> centre { sx + 0.5f * side * (1.0f + x), sy + side * (1.0f - 0.5f * (1.0f + y)) };
    // An unmoved dot is not rebuilt unless its path is empty, for example after being disabled
    // cleared it.
    if (centre == lastDot && ! dotPath.getPath().isEmpty())
        return;
    lastDot = centre;
    juce::Path dot;
    dot.addEllipse (centre.x - 0.5f * dotSize, centre.y - 0.5f * dotSize, dotSize, dotSize);
    dotPath.setPath (dot);
}

void TwoDLfoWaveDispPanel::handleDispTimer()
{
    // The figure and dot are shown or hidden by the poll result, and the figure is rebuilt only
    // when the panel is active.
    const bool active = moddisp::pollWhileShowing (*this, *this, dotTimer, dotMs);
    figurePath.setVisible (active);
    dotPath.setVisible (active);
    if (active)
        updatePath();
}

void TwoDLfoWaveDispPanel::timerCallback (int timerID)
{
    switch (timerID)
    {
        case dotTimer:
            updateCirclePath();
            break;
        case housekeepingTimer:
            // Housekeeping only shows the paths when the poll succeeds; it never hides them or
            // rebuilds the figure.
            if (moddisp::pollWhileShowing (*this, *this, dotTimer, dotMs))
            {
                figurePath.setVisible (true);
                dotPath.setVisible (true);
            }
            break;
        case redrawTimer:
            // Stopping first makes each requestRedraw produce a single rebuild.
            stopTimer (redrawTimer);
            updatePath();
            break;
        default:
            break;
    }
}
