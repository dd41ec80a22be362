/*
 * Names step properties and turns a row's connect flags into merged cells at a fixed pitch.
 */
#include "gui/base/VxStepCells.h"

namespace VxStepCells
{
juce::String propertyName (const juce::String& head, int step)
{
    return head + juce::String (firstStepNumber + step);
}

std::vector<Cell> layout (const ConnectState& connect, int height)
{
    std::vector<Cell> cells;
    for (int j = 0; j < numSteps; ++j)
    {
        if (! isShown (connect, j))
            continue;
        int n = 1;
        // With connect[0] true and connect[1] false, step 0 spans two steps (116 wide) and step 1
        // is hidden.
        while (j + n < numSteps && connect[(size_t) (j + n - 1)])
            ++n;
        const juce::Rectangle<int> area (pitch * j, 0, pitch * n, height);
        cells.push_back ({ j, area.isEmpty() ? juce::Rectangle<int>() : area });
    }
    return cells;
}
} // namespace VxStepCells
