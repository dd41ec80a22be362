#include "engine/GridMode_SamplerVoice.h"

#include "model/MasterData.h"

GridMode_SamplerSound::GridMode_SamplerSound (const juce::String& n, const juce::dsp::AudioBlock<float>& source, int root,
                                              double attackSecs, double releaseSecs, double maxLengthSecs, double rate)
    : name (n), sourceSampleRate (rate), attack (attackSecs), release (releaseSecs), rootNote (root), maxLengthSec (maxLengthSecs)
{
    const int channels = (int) source.getNumChannels();
    const int count = (int) source.getNumSamples();
    data.setSize (juce::jmax (1, channels), count + 8);
    data.clear();
    for (int c = 0; c < channels; ++c)
        data.copyFrom (c, 0, source.getChannelPointer ((size_t) c), count);
    length = juce::jmin (count, (int) (maxLengthSec * sourceSampleRate));
    setSampleRate (rate);
}

void GridMode_SamplerSound::replaceAudioData (const juce::dsp::AudioBlock<float>& block, int start, int count)
{
    const int channels = (int) block.getNumChannels();
    if (channels == 0)
        return;
    start = juce::jlimit (0, (int) block.getNumSamples(), start);
    count = juce::jlimit (0, (int) block.getNumSamples() - start, count);
    juce::AudioBuffer<float> fresh (channels, count + guardFrames);
    fresh.clear();
    for (int c = 0; c < channels; ++c)
        fresh.copyFrom (c, 0, block.getChannelPointer ((size_t) c) + start, count);
    data = std::move (fresh);
    length = juce::jmin (count, (int) (maxLengthSec * sourceSampleRate));
}

void GridMode_SamplerSound::setSampleRate (double rate) noexcept
{
    sourceSampleRate = rate;
    attackSamples = juce::roundToInt (attack * rate);
    releaseSamples = juce::roundToInt (release * rate);
}

GridMode_SamplerVoice::GridMode_SamplerVoice (int track, MasterData& m) : trkIdx (track), md (m) {}

void GridMode_SamplerVoice::prepare (const juce::dsp::ProcessSpec& s)
{
    juce::SynthesiserVoice::setCurrentPlaybackSampleRate (s.sampleRate);
    if ((s.sampleRate == spec.sampleRate && s.maximumBlockSize == spec.maximumBlockSize && s.numChannels == spec.numChannels)
        || s.sampleRate <= 0.0)
        return;
    spec = s;
    samplePeriod = (float) (1.0 / s.sampleRate);
    outGain.reset ((int) std::floor (0.01 * s.sampleRate));
    outGain.setCurrentAndTargetValue (1.0f);
    filter.prepare ({ s.sampleRate, s.maximumBlockSize, 2 });
    filter.setCutoffFrequency ((float) (0.45 * s.sampleRate));
    filter.setResonance (0.707f);
    filter.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
}

void GridMode_SamplerVoice::startNote (int, float, juce::SynthesiserSound*, int)
{
    outGain.setCurrentAndTargetValue (1.0f);
}

void GridMode_SamplerVoice::stopNote (float, bool allowTailOff)
{
    if (! allowTailOff)
        clearCurrentNote();
}

void GridMode_SamplerVoice::trigChoke() noexcept
{
    if (outGain.getTargetValue() != 0.0f)
        outGain.setTargetValue (0.0f);
}
