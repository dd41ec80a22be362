#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

namespace vxhost
{

/** A transport the tests and the headless host drive by hand: tempo, position, play state
    and loop, advanced by the harness after every rendered block. */
class ManualPlayHead : public juce::AudioPlayHead
{
public:
    double bpm = 120.0;
    double sampleRate = 48000.0;
    bool playing = false;
    bool looping = false;
    double loopStartPpq = 0.0, loopEndPpq = 0.0;
    int timeSigNumerator = 4, timeSigDenominator = 4;
    int64_t timeInSamples = 0;

    juce::Optional<PositionInfo> getPosition() const override;

    double getPpq() const noexcept { return (double) timeInSamples / sampleRate * bpm / 60.0; }
    void setPpq (double ppq) noexcept { timeInSamples = (int64_t) std::llround (ppq * 60.0 / bpm * sampleRate); }

    /** Moves on by a block, wrapping at the loop end the way a host does. */
    void advance (int numSamples) noexcept;
};

/** Loads the built VST3 bundle through JUCE's own VST3 hosting, the way a DAW does. */
class PluginHost
{
public:
    PluginHost();

    /** Returns nullptr and fills `error` when the bundle can't be scanned or instantiated. */
    std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& bundle, double sampleRate,
                                                     int blockSize, juce::String& error);

    juce::OwnedArray<juce::PluginDescription> scan (const juce::File& bundle);

private:
    juce::AudioPluginFormatManager formats;
};

/** Activates an instance with a stereo output and no input. */
bool prepare (juce::AudioPluginInstance&, double sampleRate, int blockSize);

/** Renders `numSamples` frames in blocks of `blockSize`, advancing the play head after each
    block and pumping the message loop every `pumpEveryMs` of rendered audio (0: never), as a
    real-time host would let the message thread run alongside. */
juce::AudioBuffer<float> render (juce::AudioPluginInstance&, ManualPlayHead&, int numSamples,
                                 int blockSize, int pumpEveryMs = 10);

/** Lets the message thread run timers and async messages for a while. */
void pumpMessages (int milliseconds);

juce::MemoryBlock saveState (juce::AudioPluginInstance&);
void restoreState (juce::AudioPluginInstance&, const juce::MemoryBlock&);

/** JUCE's VST3 hosting wraps the plug-in's own chunk (the component state) in an XML element
    of its own; these take it out and put one in, so tests can see and craft what the plug-in
    itself stores. */
juce::MemoryBlock componentState (const juce::MemoryBlock& hostState);
juce::MemoryBlock hostStateFromComponent (const juce::MemoryBlock& componentState);

bool writeWav (const juce::File&, const juce::AudioBuffer<float>&, double sampleRate);

/** True when every sample is a finite number. */
bool allFinite (const juce::AudioBuffer<float>&);

} // namespace vxhost
