#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vxhost
{

/** A one-bar drum loop made from scratch (kick, snare, hats), so no downloaded audio is needed.
    Sixteen sixteenth notes at `bpm`; deterministic. */
juce::AudioBuffer<float> makeDrumLoop (double sampleRate, double bpm);

/** Builds a state chunk from the plug-in's own `defaultChunk`: `sample` in slot 1 with sixteen
    equal slices, step s of unit A playing slice s. Returns an empty block if the chunk isn't
    the plug-in's XML state. */
juce::MemoryBlock makeDemoState (const juce::MemoryBlock& defaultChunk, const juce::File& sample);

} // namespace vxhost
