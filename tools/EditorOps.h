#pragma once

#include "gui/shell/PluginEditor.h"
#include "plugin/PluginProcessor.h"

#include <functional>

namespace vxeditops
{
/** One thing a producer does in the editor, done in-process on a live processor and editor.
    `args` are the words after the operation's name. Returns false when it could not be done. */
using Operation = std::function<bool (Tromblet2AudioProcessor&, Tromblet2AudioProcessorEditor&,
                                      const juce::StringArray& args)>;

/** Operations register themselves from their own files, one static object each. */
struct Registration
{
    Registration (const char* name, Operation operation);
};

/** Lets timers and posted messages of the editor run for a while. */
void runMessages (int ms);
} // namespace vxeditops
