/*
 * Implements the drag constrainer for slice-lane overlays and the overlay's drawing. checkBounds
 * clamps the proposed rectangle into area, then picks a row and a cell from rows and moves the
 * rectangle to that cell's corner, keeping its size. updatePath rebuilds the fill and a 1-unit
 * stroked outline on every resize.
 */
#include "gui/step/StepOverlayComp.h"

void StepConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&, const juce::Rectangle<int>&, bool,
                                   bool, bool, bool)
{
    // A rectangle with no width or height is left as it was.
    if (bounds.getWidth() < 1 || bounds.getHeight() < 1)
        return;

    auto x = bounds.getX(), y = bounds.getY();
    // When the rectangle is wider than area, the left edge wins, because the right-edge check is
    // only reached when x is not left of area.
    if (x < area.getX())
        x = area.getX();
    else if (x > area.getRight() - bounds.getWidth())
        x = area.getRight() - bounds.getWidth();
    if (y < area.getY())
        y = area.getY();
    else if (y > area.getBottom() - bounds.getHeight())
        y = area.getBottom() - bounds.getHeight();

    const juce::Array<juce::Rectangle<int>>* chosen = nullptr;
    for (size_t r = 0; r < rows.size() && chosen == nullptr; ++r)
    {
        const auto& row = rows[r];
        if (row.isEmpty())
        {
            // An empty row ends the search with the clamped but unsnapped position when the top is
            // above 1 or this is the last row; otherwise the row is skipped.
            if (y < 1 || r == rows.size() - 1)
                return;
            continue;
        }
        // A row is chosen when the top lies at or above its first cell's vertical middle: a first
        // cell at y 10, height 20 is chosen for any top up to 20.
        if (y <= row.getReference (0).getY() + row.getReference (0).getHeight() / 2)
            chosen = &row;
    }
    if (chosen == nullptr)
        return;
    for (const auto& cell : *chosen)
        if (x <= cell.getX() + cell.getWidth() / 2)
        {
            bounds.setPosition (cell.getX(), cell.getY());
            return;
        }
}

StepOverlayComp::StepOverlayComp()
{
    for (auto* d : { &fill, &outline })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (d);
    }
    fill.setFill (juce::Colour (fillColour));
    outline.setFill (juce::Colour (outlineColour));
}

void StepOverlayComp::updatePath()
{
    const auto b = getLocalBounds().toFloat();
    juce::Path p;
    // Inset by 1 unit on each side with corner radius 2; width and height never go below zero.
    p.addRoundedRectangle (b.getX() + 1.0f, b.getY() + 1.0f, juce::jmax (0.0f, b.getWidth() - 2.0f),
                           juce::jmax (0.0f, b.getHeight() - 2.0f), 2.0f);
    fill.setPath (p);
    juce::Path stroke;
    // The outline is the 1-unit stroke of the same rounded path, drawn as a filled shape.
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroke, p);
    outline.setPath (stroke);
}
