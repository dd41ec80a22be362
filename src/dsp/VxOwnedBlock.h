#pragma once

#include <juce_dsp/juce_dsp.h>

/** A scratch block with its own storage, sized in prepare and only cleared afterwards, so
    the audio thread never allocates. */
struct VxOwnedBlock
{
    void allocate (size_t numChannels, size_t numSamples)
    {
        block = juce::dsp::AudioBlock<float> (memory, numChannels, numSamples);
        block.clear();
    }

    void clear() noexcept                                   { block.clear(); }
    float* channel (size_t ch) const noexcept               { return block.getChannelPointer (ch); }
    juce::dsp::AudioBlock<float> view (size_t numChannels, size_t numSamples) const noexcept
    {
        return block.getSubsetChannelBlock (0, juce::jmin (numChannels, block.getNumChannels()))
                    .getSubBlock (0, juce::jmin (numSamples, block.getNumSamples()));
    }

    juce::HeapBlock<char> memory;
    juce::dsp::AudioBlock<float> block;
};
