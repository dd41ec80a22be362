/*
 * Draws the grid's static background as two shaded groups of cells with a thin outline, cached as
 * an image, and a separate LED overlay marking each track's current step. drawGridBg and
 * setRectList both take the per-track cell rectangles and shift them into local coordinates. The
 * LED panel's slow visibility timer starts and stops a fast poll, which redraws only when the
 * sequencer flags a new play position.
 */
#include "gui/grid/GridBgPanel.h"

#include "model/MasterData.h"

namespace
{
constexpr float shadeABrighten = 0.05f, shadeBBrighten = 0.09f, outlineWidth = 0.5f;
const juce::Colour outlineColour (0xff060606);
const juce::Colour ledColour = juce::Colour (0xffff5daf).withAlpha (0.15f);
constexpr int stepsPerShade = 4;

juce::Rectangle<float> insetCell (juce::Rectangle<float> c)
{
    // Shrinks a cell by one pixel on each side, clamping width and height at zero.
    return { c.getX() + 1.0f, c.getY() + 1.0f, juce::jmax (c.getWidth() - 2.0f, 0.0f), juce::jmax (c.getHeight() - 2.0f, 0.0f) };
}
} // namespace

GridBgPanel::GridBgPanel()
{
    addAndMakeVisible (bgComposite);
    setOpaque (true);
    // Opaque and buffered, so the cells are repainted only when drawGridBg replaces the paths.
    setBufferedToImage (true);
}

void GridBgPanel::paint (juce::Graphics& g)
{
    g.fillAll (colorTheme->bgColor);
}

void GridBgPanel::drawGridBg (juce::Rectangle<float> area, const std::array<juce::RectangleList<float>, 16>& rows)
{
    auto local = rows;
    for (auto& row : local)
        row.offsetAll (-area.getPosition());

    // Clearing first keeps repeated calls from adding the same children twice.
    bgComposite.removeAllChildren();

    juce::Path pathA, pathB;
    for (const auto& row : local)
        for (int i = 0; i < row.getNumRectangles(); ++i)
            (((i / stepsPerShade) % 2) == 0 ? pathA : pathB).addRoundedRectangle (insetCell (row.getRectangle (i)), 0.0f);

    groupPathA.setPath (pathA);
    groupPathA.setFill (colorTheme->bgColor.brighter (shadeABrighten));
    groupPathB.setPath (pathB);
    groupPathB.setFill (colorTheme->bgColor.brighter (shadeBBrighten));

    juce::Path both (pathA);
    both.addPath (pathB);
    juce::Path outline;
    // One half-pixel stroke over both groups outlines every cell.
    juce::PathStrokeType (outlineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::butt).createStrokedPath (outline, both);
    cellOutlinePath.setPath (outline);
    cellOutlinePath.setFill (outlineColour);

    for (auto* d : { &groupPathA, &groupPathB, &cellOutlinePath })
        bgComposite.addAndMakeVisible (d);
    repaint();
}

//==============================================================================
GridLedPanel::GridLedPanel (MasterData& model) : masterData (model)
{
    addAndMakeVisible (ledPath);
    ledPath.setFill (ledColour);
    // Only the visibility timer starts here; it starts the poll once the panel is showing.
    startTimer (visibilityTimer, visibilityMs);
}

GridLedPanel::~GridLedPanel()
{
    stopTimer (pollTimer);
    stopTimer (visibilityTimer);
}

void GridLedPanel::setRectList (juce::Rectangle<float> area, const std::array<juce::RectangleList<float>, 16>& rows)
{
    ledRectList = rows;
    // Stored shifted into local coordinates, the same way drawGridBg shifts its copy.
    for (auto& row : ledRectList)
        row.offsetAll (-area.getPosition());
}

juce::Path GridLedPanel::buildLedPath (const std::array<int, 16>& steps) const
{
    juce::Path p;
    for (size_t t = 0; t < steps.size(); ++t)
    {
        const int s = steps[t];
        // A negative step marks a track with no LED.
        if (s < 0)
            continue;
        // Steps past 31 are held on the last cell; 40 becomes 31.
        const int cell = juce::jmin (s, 31);
        const auto& row = ledRectList[t];
        // A row with too few cells yields an empty rectangle, which insetCell keeps at zero size.
        const auto c = cell < row.getNumRectangles() ? row.getRectangle (cell) : juce::Rectangle<float>();
        p.addRectangle (insetCell (c));
    }
    return p;
}

void GridLedPanel::timerCallback (int id)
{
    if (id == visibilityTimer)
    {
        if (isShowing())
        {
            if (! isTimerRunning (pollTimer))
                startTimer (pollTimer, pollMs);
        }
        else if (isTimerRunning (pollTimer))
        {
            stopTimer (pollTimer);
            // Clears the LEDs on hiding so a stale position is not shown when the panel returns.
            ledPath.setPath (juce::Path());
        }
        return;
    }

    // Polls only once row 0 holds all 32 cells; the other rows are not checked.
    if (id != pollTimer || ledRectList[0].getNumRectangles() != 32)
        return;
    auto& seq = masterData.gridSeqData;
    // The flag goes down before the steps are read, so a change made meanwhile is seen next time.
    if (! seq.playPositionChanged.exchange (false))
        return;
    std::array<int, 16> steps {};
    // Each track's position is read on its own, relaxed, so the sixteen values may come from
    // different moments.
    for (size_t t = 0; t < steps.size(); ++t)
        steps[t] = seq.trackPosition[t].load (std::memory_order_relaxed);
    ledPath.setPath (buildLedPath (steps));
}
