#pragma once

#include "engine/GridMode_SamplerEngine.h"
#include "engine/GridSeq_Engine.h"
#include "engine/MidiNoteHandler.h"
#include "engine/shared/SendFX_Delay.h"
#include "engine/shared/SendFX_Reverb.h"
#include <juce_dsp/juce_dsp.h>

/** The grid-mode engine: per block the grid sequencer's triggers become MIDI through its note
    handler, the grid sampler renders them, and the grid send delay and reverb returns are
    added. It also keeps each grid track's sample assignment in line with the state tree.
    The main engine prepares and resets it but does not run it in this edition.
    processBlock: audio thread, allocation-free after prepare. */
class GridMode_Engine : public juce::dsp::ProcessorBase
{
public:
    GridMode_Engine (MasterData&, juce::dsp::AudioBlock<float>& dryBlock);

    void prepare (const juce::dsp::ProcessSpec&) override;
    /** Resets the sequencer and the note handler; voices and send tails keep sounding. */
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}

    /** Audio thread: one block of grid mode added into `output`; its events go to `midi`. */
    void processBlock (juce::AudioBuffer<float>& output, juce::MidiBuffer& midi);

    /** Message thread: the slot block of one slot. */
    void setSrcBlk (juce::dsp::AudioBlock<float>& blk, int slot) { sampler.setSrcBlk (blk, slot); }
    /** Message thread: re-apply one track's assignment from the state tree. */
    void updateTrkSample (int track);
    void updateAllTrkSamples();
    /** Message thread: re-applies the track the data model flagged (gridAssignTrk). It
        copies a slice, so the block function leaves it to the message thread. */
    void checkTrkSampleAssignUpdate();

    void setValueTreeToCashedVt (juce::ValueTree tree);
    void setSendBlock (juce::dsp::AudioBlock<float> blk) { sendBlk = blk; }

    /** A track's slot and region as the state tree gives them, clamped to what the slots
        hold: slot 0..7, ends 0..1 in order. False when the tree names no region. */
    static bool readTrkSample (const juce::ValueTree& trackTree, int track, int& slot, float& start, float& end);

    /** Triggers a block can carry: one per track. */
    static constexpr size_t maxTriggersPerBlock = 2 * vxmodel::numGridTracks;

    GridMode_SamplerEngine sampler;
    NoteHandler noteHandler;
    GridSeq_Engine gridSeq;

private:
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    SendFX_Delay sendDelay;
    SendFX_Reverb sendReverb;
    std::vector<NoteInfo> trigList;
    MasterData& md;
    juce::ValueTree cachedTree;
    juce::CachedValue<float> cachedVt;
    juce::dsp::AudioBlock<float> sendBlk;
};
