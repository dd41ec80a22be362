#pragma once

#include "HostHarness.h"

namespace vxhost
{

/** Writes the generated drum loop to `loopFile` and restores into `plugin` the demo state that
    plays it (see makeDemoState). False when the file can't be written or the state built. */
bool restoreDemo (juce::AudioPluginInstance& plugin, const juce::File& loopFile, double sampleRate, double bpm);

/** What a host does after opening a project: it keeps calling the plug-in, transport stopped,
    for `settleMs` (restores finish on timers meanwhile), then plays `bars` from the start. */
juce::AudioBuffer<float> settleAndPlay (juce::AudioPluginInstance& plugin, ManualPlayHead& playHead, double bars,
                                        int blockSize, int settleMs);

} // namespace vxhost
