#pragma once

// Stand-ins for the grid voice's modulation bank and ring modulator, with the interfaces the
// voice drives. They give what the real blocks give with every modulator off and the ring
// modulator bypassed; the real blocks replace this file when they land.

#include <juce_dsp/juce_dsp.h>

class MasterData;

/** Modulation bank of one grid voice: fills channels 1..10 of `modBlock` once per render
    call. This stand-in writes zeros (every modulator off). */
class GridMode_ModEngine
{
public:
    GridMode_ModEngine (int trackIndex, MasterData&) : track (trackIndex) {}

    void prepare (const juce::dsp::ProcessSpec& s) { spec = s; reset(); }
    void reset() {}
    void startNote (float) { noteHeld = true; }
    void stopNote() { noteHeld = false; }
    void processBlock (int n)
    {
        if (modBlock.getNumChannels() < 11)
            return;
        const auto count = (size_t) juce::jlimit (0, (int) modBlock.getNumSamples(), n);
        modBlock.getSubsetChannelBlock (1, 10).getSubBlock (0, count).clear();
    }

    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    const int track;
    bool noteHeld = false;
    juce::dsp::AudioBlock<float> modBlock;
};

/** Per-voice ring modulator (ring modulation, overdrive, dry/wet). This stand-in passes the
    signal through unchanged. */
class VxRingMod : public juce::dsp::ProcessorBase
{
public:
    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}
    void updateParams (float, float, float, float) {}
    void setDryBlock (const juce::dsp::AudioBlock<float>&) {}
};
