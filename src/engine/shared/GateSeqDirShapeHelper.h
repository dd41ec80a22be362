#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Orders and icons of a sixteen-step sequence laid out as a 4 x 4 grid (steps 0..15 row by
    row from the top left): four spiral visiting orders and the icons of ten direction modes.
    Immutable after construction; shared through a juce::SharedResourcePointer. */
class GateSeqDirShapeHelper
{
public:
    GateSeqDirShapeHelper();

    /** The step visited at a position (0..15) of a spiral (0..3); an index out of range is
        taken as the nearest end (audio thread: no exception may leave it). */
    int processSpiralDir (int position, int spiral) const noexcept;

    /** Appends the icon of direction mode 0..9 to the path; other modes leave it unchanged. */
    void createShapePath (juce::Path& path, int mode, juce::Rectangle<float> box) const;

    static constexpr int numModes = 10;
    static constexpr int numSpirals = 4;
    static constexpr int numSteps = 16;

    using Order = std::array<int, numSteps>;
    static constexpr std::array<Order, numSpirals> spiralTable {{
        {{ 0, 1, 2, 3, 7, 11, 15, 14, 13, 12, 8, 4, 5, 6, 10, 9 }},   // clockwise from top left
        {{ 3, 2, 1, 0, 4, 8, 12, 13, 14, 15, 11, 7, 6, 5, 9, 10 }},   // counter-clockwise from top right
        {{ 0, 4, 8, 12, 13, 14, 15, 11, 7, 3, 2, 1, 5, 9, 10, 6 }},   // counter-clockwise, down the left column
        {{ 3, 7, 11, 15, 14, 13, 12, 8, 4, 0, 1, 2, 6, 10, 9, 5 }},   // clockwise, down the right column
    }};

private:
    std::array<Order, numSpirals> spiralOrders;
};
