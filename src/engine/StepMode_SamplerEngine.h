#pragma once

#include "engine/StepMode_SamplerVoice.h"
#include <juce_audio_processors/juce_audio_processors.h>

/** The step-mode synthesiser: five units of four voices; a note-on picks a free voice of its
    unit (mono or poly, at most three voices at full level), lane controllers reach the voices
    that play the addressed step. Audio thread except construction and prepare. */
class StepMode_SamplerEngine : public juce::Synthesiser,
                               public juce::AudioProcessorValueTreeState::Listener
{
public:
    StepMode_SamplerEngine (MasterData&, SlotBlocks& slots, juce::dsp::AudioBlock<float>& workBlock);

    void prepare (const juce::dsp::ProcessSpec&);
    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;
    void handleController (int midiChannel, int controllerNumber, int controllerValue) override;
    void parameterChanged (const juce::String&, float) override {}

    void forceAllNoteoff();
    /** Message thread, under the processor's slot lock: stops the voices playing `slot`. */
    void prepareLoadNewSample (int slot);
    void setSendFxBlk (juce::dsp::AudioBlock<float> blk);
    void setSliceSourceAudioData (SlotBlocks blocks) { slotBlkCopy = blocks; }
    void setSrcBlk (juce::dsp::AudioBlock<float> blk, int slot);
    void setDwBlk (juce::dsp::AudioBlock<float> blk);
    void updateVoiceSamples() noexcept {}
    void reset() noexcept;

    StepMode_SamplerVoice* getStepVoice (int index) const noexcept;

    static constexpr int numUnits = 5;
    static constexpr int voicesPerUnit = 4;

    /** Per unit: local voice indexes in start order, oldest first. Fixed storage, so the
        audio thread never allocates for it. */
    struct VoiceOrder
    {
        std::array<int, voicesPerUnit + 1> items {};
        int size = 0;

        void removeAll (int v) noexcept;
        void append (int v) noexcept { if (size < (int) items.size()) items[(size_t) size++] = v; }
        void removeFirst() noexcept;
    };
    std::array<VoiceOrder, numUnits> voiceOrder {};

protected:
    /** Every voice's source pass, then their filters four at a time, then their outputs in
        voice order: the same result as one voice after another. */
    void renderVoices (juce::AudioBuffer<float>&, int startSample, int numSamples) override;
    using juce::Synthesiser::renderVoices;

private:
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    SlotBlocks slotBlkCopy {};
    MasterData& md;
    juce::dsp::AudioBlock<float> workBlk;
    SlotBlocks& slotBlks;
};
