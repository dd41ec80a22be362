#pragma once

#include <juce_dsp/juce_dsp.h>

/** Plays its input backwards through a one-second ring, read by a head that mirrors the
    write head; a window fades the output to 0 wherever the two heads cross. */
class VxReverse
{
public:
    VxReverse() = default;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    /** Block of at most two channels and at most getLength() - 1 samples. */
    void process (const juce::dsp::ProcessContextReplacing<float>& context);

    int getLength() const noexcept { return length; }
    int getWritePos() const noexcept { return writePos; }
    float getInvSampleRate() const noexcept { return invSampleRate; }
    const juce::dsp::AudioBlock<float>& getBuffer() const noexcept { return buffer; }
    float window (float x) const { return windowTable.processSample (x); }

    /** The crossing fade, 0 at 0, 0.5 and 1 and 1 at 0.25 and 0.75. */
    static float windowShape (float x);

    static constexpr int guardSamples = 16;
    // An odd count puts a table point on the mid-ring crossing, where the window must be 0.
    static constexpr int windowPoints = 257;
    static constexpr float minWindowRate = 8000.0f;

private:
    float sampleRate = 44100.0f;
    float invSampleRate = 1.0f / 44100.0f;
    int length = 44100;
    int writePos = 0;
    juce::HeapBlock<char> storage;
    juce::dsp::AudioBlock<float> buffer;
    juce::dsp::LookupTableTransform<float> windowTable;
};
