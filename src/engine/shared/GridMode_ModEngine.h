#pragma once

#include "engine/shared/EnvEngine.h"
#include "engine/shared/LfoEngine.h"
#include "engine/shared/SahEngine.h"
#include "engine/shared/TdLfoEngine.h"

/** Modulation bank of one grid voice: its track's eight modulators fill channels 1..10 of the
    voice's eleven-channel modulation block (channel 0 is the voice's own). Audio thread;
    nothing allocates after prepare. */
class GridMode_ModEngine
{
public:
    GridMode_ModEngine (int track, MasterData& data);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void startNote (float velocity);
    void stopNote();
    /** Fills channels 1..10 for n samples; n is limited to the block's length. With a read
        index in range only that sample (and the last) is certain to be filled: the others may
        hold intermediate values. */
    void processBlock (int numSamples, int readIndex = -1);

    bool isNoteHeld() const noexcept    { return noteHeld; }
    int getTrack() const noexcept       { return track; }

    static constexpr int numChannels = 11;

    juce::dsp::ProcessSpec spec { 44100.0, 512, 1 };
    int track = 0;
    bool noteHeld = false;
    VxLfoEngine lfo1, lfo2;
    TdLfoEngine twoDLfo1, twoDLfo2;
    SahEngine sah1, sah2;
    EnvEngine env1, env2;
    /** The voice points this at its buffer after preparing. */
    juce::dsp::AudioBlock<float> modBlock;

private:
    MasterData& data;
};
