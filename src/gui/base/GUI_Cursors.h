#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** Mouse cursors built for the display they are shown on; the slicer uses the magnifier. */
struct GUI_Cursors
{
    static constexpr int numCursors = 6, magnifier = 5;
    /** The magnifier for a display of scale `s`, rebuilt only when the scale changes. */
    juce::MouseCursor getMagnifier (float s);

    std::array<juce::MouseCursor, numCursors> cursors;
    std::array<float, numCursors> scales {};
};
