#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

/** Helpers shared by the grid's modulator displays (LFO, 2D LFO, sample and hold): the same
    rounded background, plot margins and show-while-visible polling. */
namespace moddisp
{
/** Adds the display's paths in this order, passing clicks through; the first (the background)
    goes behind all. */
void addPaths (juce::Component& panel, std::initializer_list<juce::DrawablePath*> paths);

/** The display's frame, inset half a pixel, and its rounded background. */
juce::Rectangle<float> frameArea (const juce::Component& panel);
juce::Path backgroundPath (juce::Rectangle<float> frame);
/** The frame less its margins (12 % top and bottom, 2 % at the sides, at least a pixel each). */
juce::Rectangle<float> plotArea (juce::Rectangle<float> frame);
/** A half-pixel line across the middle of the plot. */
juce::Path centreLine (juce::Rectangle<float> plot);

/** Runs `pollTimer` while the panel is showing and enabled, stops it otherwise; true while it runs. */
bool pollWhileShowing (juce::Component& panel, juce::MultiTimer& timers, int pollTimer, int pollMs);
} // namespace moddisp
