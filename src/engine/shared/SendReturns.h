#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

/** Runs a mode's send delay and reverb over the send bus (channels 0-1 delay, 2-3 reverb),
    each ducked by the output as dry signal, and adds both returns to the output's first two
    channels. Audio thread; allocation-free. */
template <typename Delay, typename Reverb>
void processSendReturns (Delay& delay, Reverb& reverb, juce::dsp::AudioBlock<float>& sendBlk,
                         juce::AudioBuffer<float>& output, int n)
{
    auto dly = sendBlk.getSubsetChannelBlock (0, 2).getSubBlock (0, (size_t) n);
    auto rvb = sendBlk.getSubsetChannelBlock (2, 2).getSubBlock (0, (size_t) n);
    juce::dsp::AudioBlock<float> dry (output.getArrayOfWritePointers(), (size_t) output.getNumChannels(), 0, (size_t) n);
    delay.processBlock (dly, dry);
    reverb.processBlock (rvb, dry);
    dly.add (rvb);
    for (int c = 0; c < juce::jmin (2, output.getNumChannels()); ++c)
        juce::FloatVectorOperations::add (output.getWritePointer (c), dly.getChannelPointer ((size_t) c), n);
}
