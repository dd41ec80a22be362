#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The fourteen modulation sources as the editor names them: entry i belongs to source i + 1
    (source 0 is "none"). One instance per process, shared through a SharedResourcePointer. */
class ModSrcHandler
{
public:
    static constexpr int numSources = 14;

    ModSrcHandler();

    /** Short captions shown in a modulation slot; entries 14 to 17 are empty. */
    std::array<juce::String, 18> captions;
    /** Drag descriptions of the modulator badges, "ts1" to "env2". */
    juce::StringArray identifiers;

    /** 0-based position of a badge identifier, or -1 when it is none of the fourteen. */
    int indexOf (const juce::String& identifier) const { return identifiers.indexOf (identifier); }
};
