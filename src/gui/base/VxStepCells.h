#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

/** What the two sixteen-step rows share: their numbering, their cell layout and the one-step
    rotation of their active steps. */
namespace VxStepCells
{
constexpr int numSteps = 16;
/** Cells stand at this pitch from the row's left edge whatever its width: 16 x 58 = 928. */
constexpr int pitch = 58;
/** Step j is stored under head + (10 + j): two digits for every step. */
constexpr int firstStepNumber = 10;

/** Flag k set: step k + 1 is connected to the step before it and shares its cell. */
using ConnectState = std::array<bool, numSteps - 1>;

juce::String propertyName (const juce::String& head, int step);

inline bool isShown (const ConnectState& connect, int step) { return step == 0 || ! connect[(size_t) step - 1]; }

struct Cell
{
    int step;
    /** The merged cell's rectangle; empty when the row has no height. */
    juce::Rectangle<int> area;
};

/** The cells of the shown steps, in step order: step 0 and every step not connected to the
    one before, each as wide as itself and the connected steps that follow it. */
std::vector<Cell> layout (const ConnectState& connect, int height);

/** A cell's widget covers its rectangle less a one-unit gap on the left. */
inline juce::Rectangle<int> widgetArea (juce::Rectangle<int> area)
{
    return area.isEmpty() ? juce::Rectangle<int> (1, 0, 0, 0)
                          : juce::Rectangle<int> (area.getX() + 1, area.getY(), juce::jmax (area.getWidth() - 1, 0), area.getHeight());
}

/** Moves the playing-step highlight from the cell of stepPos to the cell of step (-1: none). */
template <class Cells>
void movePlayHighlight (Cells& cells, int& stepPos, int step)
{
    if (stepPos >= 0 && stepPos < (int) cells.size())
        cells[(size_t) stepPos].setTrigState (false);
    stepPos = step;
    if (step >= 0 && step < (int) cells.size())
        cells[(size_t) step].setTrigState (true);
}

/** Rotates by one place: direction 0 towards the start (each takes the next one's value),
    any other direction towards the end. */
template <class T>
void rotateOne (std::vector<T>& values, int direction)
{
    if (values.size() < 2)
        return;
    if (direction == 0)
        std::rotate (values.begin(), values.begin() + 1, values.end());
    else
        std::rotate (values.rbegin(), values.rbegin() + 1, values.rend());
}
} // namespace VxStepCells
