#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

class MasterData;

/** One grid track's sound: its own copy of the slice assigned to the track, with a few
    zero frames after it. Replaced on the message thread by the slot relink; the grid voice
    never renders in this edition, so no render meets a replacement. */
class GridMode_SamplerSound : public juce::SynthesiserSound
{
public:
    GridMode_SamplerSound (const juce::String& name, const juce::dsp::AudioBlock<float>& source, int rootNote,
                           double attackSecs, double releaseSecs, double maxLengthSecs, double sourceRate);

    bool appliesToNote (int note) override { return note == rootNote; }
    bool appliesToChannel (int) override { return true; }

    /** Message thread: `count` frames of the block from `start` (plus four zero frames). */
    void replaceAudioData (const juce::dsp::AudioBlock<float>& block, int start, int count);
    void replaceAudioData (const juce::dsp::AudioBlock<float>& block) { replaceAudioData (block, 0, (int) block.getNumSamples()); }
    void setSampleRate (double rate) noexcept;

    int getLength() const noexcept { return length; }
    const juce::AudioBuffer<float>& getData() const noexcept { return data; }

    static constexpr int guardFrames = 4;

    const juce::String name;
    double sourceSampleRate;
    int length = 0;
    int attackSamples = 0, releaseSamples = 0;
    double attack, release;
    const int rootNote;
    double maxLengthSec;

private:
    juce::AudioBuffer<float> data;
};

/** The voice of one grid track. In this edition grid mode is never rendered: the voice is
    built, prepared and keeps its track's sample assignment; its rendering is not part of it. */
class GridMode_SamplerVoice : public juce::SynthesiserVoice
{
public:
    GridMode_SamplerVoice (int track, MasterData&);

    void setMidiNote (int note) { noteSet.setBit (note); }
    bool canPlayNoteSound (int note) const noexcept { return noteSet[note]; }
    bool canPlaySound (juce::SynthesiserSound* s) override { return dynamic_cast<GridMode_SamplerSound*> (s) != nullptr; }
    bool isPlayingChannel (int channel) const override { return channel == trkIdx + 1; }
    void startNote (int note, float velocity, juce::SynthesiserSound*, int) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}
    void setCurrentPlaybackSampleRate (double rate) override { juce::SynthesiserVoice::setCurrentPlaybackSampleRate (rate); }

    void prepare (const juce::dsp::ProcessSpec&);
    void newSampleAssigned() { clearCurrentNote(); }
    void trigChoke() noexcept;
    void setSampleLeng (int len) noexcept { halfSampleLeng = len / 2; }
    void setDryBlock (juce::dsp::AudioBlock<float> blk) noexcept { dryBlk = blk; }
    void setSendBlock (juce::dsp::AudioBlock<float> blk) noexcept { sendBlk = blk; }

    float getOutGainTarget() const noexcept { return outGain.getTargetValue(); }

    const int trkIdx;

private:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    MasterData& md;
    juce::BigInteger noteSet;
    juce::dsp::ProcessSpec spec { 1000.0, 16, 2 };
    float samplePeriod = 0.001f;
    int halfSampleLeng = 0;
    Smoother outGain { 1.0f };
    juce::dsp::StateVariableTPTFilter<float> filter;
    juce::dsp::AudioBlock<float> dryBlk, sendBlk;
};
