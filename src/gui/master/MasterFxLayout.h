#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The title strip that master effect sections (compressor, EQ) keep at their left. */
namespace MasterFxLayout
{
constexpr int areaInset = 2, titleStrip = 24, powerInset = 4, powerSize = 16, powerStripMax = 24, gap = 6;

/** Places the vertical title and its power switch at the left of `bounds`; returns the area
    right of them, a gap away. */
inline juce::Rectangle<int> placeTitleStrip (juce::Rectangle<int> bounds, juce::Component& title, juce::Component& power)
{
    auto a = bounds.reduced (areaInset);
    const int H = a.getHeight();
    const auto strip = a.removeFromLeft (titleStrip);
    title.setBounds (strip);
    power.setBounds (strip.getX() + powerInset, strip.getY() + powerInset, powerSize,
                     juce::jmax (0, juce::jmin (powerStripMax, H) - 2 * powerInset));
    a.removeFromLeft (gap);
    return a;
}
} // namespace MasterFxLayout
