#pragma once

#include "gui/laf/VxIcons.h"

/** The widget look-and-feels take their symbols from the shared icon set through here. */
namespace vxlaf
{
using Ic = VxIcons::Icon;

// A copy of the icon's path, loaded once per process, in the icon's own units.
juce::Path icon (Ic id);

// One row of a keyword-to-icon table.
struct IconKey
{
    const char* text;
    Ic icon;
};

// The first row whose text equals s exactly, or nullptr.
template <size_t N>
const IconKey* findIcon (const IconKey (&table)[N], const juce::String& s)
{
    for (auto& row : table)
        if (s == row.text)
            return &row;
    return nullptr;
}
} // namespace vxlaf
