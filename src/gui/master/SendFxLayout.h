#pragma once

#include "gui/master/MasterFxSetup.h"

/** The vertical title that the send effect panels keep at their left. */
namespace SendFxLayout
{
constexpr float titleFactor = 0.16f;

/** Places the title in the half-inset bounds (0.16 of their height wide, at most their width);
    returns the inset bounds right of it. */
inline juce::Rectangle<float> placeTitle (const juce::Component& panel, juce::Component& title)
{
    const auto b = vxfxsetup::halfInset (panel);
    const float t = juce::jmin (titleFactor * b.getHeight(), b.getWidth());
    title.setBounds (vxfxsetup::whole (b.getX(), b.getY(), t, b.getHeight()));
    return { b.getX() + t, b.getY(), b.getWidth() - t, b.getHeight() };
}
} // namespace SendFxLayout
