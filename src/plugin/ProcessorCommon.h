#pragma once

// What the processor's own source files share; nothing outside src/plugin includes it.
#include <juce_core/juce_core.h>

namespace vxprocessor
{
// Interpolating reads look one frame past a slot's end: keep silent frames there.
constexpr int slotGuardFrames = 2;

// Commands to the editor.
constexpr int cmdReloadSlicePoints = 1001, cmdGridPasteDone = 2000, cmdStepPatternChanged = 3000, cmdAttachPanels = 4000,
              cmdNudgeDone = 5000, cmdEditorReady = 6000;

inline juce::File fileFromStatePath (const juce::String& path)
{
    // Read as stored: "#", ":", ";", ",", "@" and the like are ordinary in file names here.
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
} // namespace vxprocessor
