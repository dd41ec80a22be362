#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** Captions and drag-and-drop identifiers of the fourteen modulation sources (source n,
    1..14, is element n - 1; 0 means none). Process-wide through
    juce::SharedResourcePointer<ModSrcHandler>; immutable after construction. */
class ModSrcHandler
{
public:
    ModSrcHandler();

    static constexpr int numSources = 14;

    /** Caption of source 1..14; empty for 0 or anything out of range. */
    juce::String getCaption (int source) const;
    /** Source 1..14 whose identifier is the description, or 0 when none matches. */
    int getSourceForId (const juce::String& description) const;

    std::array<juce::String, 18> modSrcCaptions;
    juce::StringArray modSrcIds;
};
