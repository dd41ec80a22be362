/*
 * Pins dragged bounds to the row of limit and keeps their left edge within limit's horizontal
 * span.
 */
#include "gui/base/MyConstrainer.h"

void MyConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&, const juce::Rectangle<int>&, bool,
                                 bool, bool, bool)
{
    // Empty bounds stay unchanged.
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;
    bounds.setY (limit.getY());
    bounds.setX (juce::jmax (limit.getX(), juce::jmin (bounds.getX(), limit.getRight())));
}
