#pragma once

#include "engine/GridMode_SamplerEngine.h"
#include "engine/MidiNoteHandler.h"
#include <juce_dsp/juce_dsp.h>

/** The grid-mode engine. In this edition it is built, prepared and reset, and keeps each grid
    track's sample assignment in line with the state tree; its block function is not run. */
class GridMode_Engine : public juce::dsp::ProcessorBase
{
public:
    GridMode_Engine (MasterData&, juce::dsp::AudioBlock<float>& dryBlock);

    void prepare (const juce::dsp::ProcessSpec&) override;
    void reset() override;
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}

    /** Message thread: the slot block of one slot. */
    void setSrcBlk (juce::dsp::AudioBlock<float>& blk, int slot) { sampler.setSrcBlk (blk, slot); }
    /** Message thread: re-apply one track's assignment from the state tree. */
    void updateTrkSample (int track);
    void updateAllTrkSamples();
    void checkTrkSampleAssignUpdate();

    void setValueTreeToCashedVt (juce::ValueTree tree);
    void setSendBlock (juce::dsp::AudioBlock<float> blk) { sendBlk = blk; }

    GridMode_SamplerEngine sampler;
    NoteHandler noteHandler;

private:
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    MasterData& md;
    juce::ValueTree cachedTree;
    juce::CachedValue<float> cachedVt;
    juce::dsp::AudioBlock<float> sendBlk;
};
