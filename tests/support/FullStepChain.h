#pragma once

#include "engine/Tromblet2_MainEngine.h"
#include "model/MasterData.h"
#include "support/FullStepLoad.h"

#include <array>

namespace vxtest
{
/** Step mode with every stage at work: noise in all eight slots (fixed seed), every step of
    every pattern on with rolls and four-voice poly, every unit effect, both sends and every
    master stage switched on. The benchmark and the golden render play the same setup. */
inline void setUpFullStepChain (MasterData& md, std::array<juce::AudioBuffer<float>, 8>& slotBuffers,
                                SlotBlocks& slots, double sampleRate)
{
    juce::Random rnd (1);
    for (size_t k = 0; k < 8; ++k)
    {
        slotBuffers[k].setSize (2, 5 * (int) sampleRate);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < slotBuffers[k].getNumSamples(); ++i)
                slotBuffers[k].setSample (c, i, rnd.nextFloat() * 2.0f - 1.0f);
        slots[k] = juce::dsp::AudioBlock<float> (slotBuffers[k]);
    }
    configureFullStepLoad (md);
}

/** One block of `out`'s length with the transport playing at 120 BPM from `ppq`, which then
    moves on by the block. */
inline void playBlock (Tromblet2_MainEngine& engine, juce::AudioBuffer<float>& out, juce::MidiBuffer& midi,
                       double& ppq, double sampleRate)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (true);
    info.setPpqPosition (ppq);
    info.setBpm (120.0);
    out.clear();
    midi.clear();
    engine.processBlock (out, midi, juce::Optional<juce::AudioPlayHead::PositionInfo> (info));
    ppq += out.getNumSamples() * 120.0 / (60.0 * sampleRate);
}
} // namespace vxtest
