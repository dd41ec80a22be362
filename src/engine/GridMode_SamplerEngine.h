#pragma once

#include "engine/GridMode_SamplerVoice.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <array>

/** The grid-mode synthesiser: one voice and one sound per grid track, choke groups between
    tracks. Built, prepared and given its slices in this edition; never rendered. */
class GridMode_SamplerEngine : public juce::Synthesiser,
                               public juce::AudioProcessorValueTreeState::Listener
{
public:
    GridMode_SamplerEngine (MasterData&, juce::dsp::AudioBlock<float>& dryBlock);
    ~GridMode_SamplerEngine() override;

    void prepare (const juce::dsp::ProcessSpec&);
    void setSrcBlk (const juce::dsp::AudioBlock<float>& blk, int slot);
    /** Message thread: the track's sound copies the slot region [start, end) (fractions). */
    void updateTrkSampleAssign (int track, int slot, float start, float end);
    void setDwBlk (juce::dsp::AudioBlock<float> blk);
    void setSendFxBlk (juce::dsp::AudioBlock<float> blk);
    void setValueTreeToCashedVt (juce::ValueTree tree);
    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;
    void parameterChanged (const juce::String&, float) override {}

    GridMode_SamplerVoice* getTrackVoice (int track) const noexcept;
    GridMode_SamplerSound* getTrackSound (int track) const noexcept;

    static constexpr int numTracks = 16;

private:
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    std::array<juce::dsp::AudioBlock<float>, 8> slotBlks {};
    MasterData& md;
    juce::HeapBlock<char> silentData;
    juce::dsp::AudioBlock<float> silentBlk;
    juce::ValueTree cachedTree;
    juce::CachedValue<float> cachedVal;
    juce::dsp::AudioBlock<float> dryBlk;
};
