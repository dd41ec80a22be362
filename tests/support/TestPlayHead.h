#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vxtest
{
/** A host transport at 120 BPM: playing or stopped, at a sample position the test advances. */
struct TestPlayHead : juce::AudioPlayHead
{
    explicit TestPlayHead (double sampleRate) : rate (sampleRate) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (120.0);
        info.setPpqPosition ((double) samples / rate * 2.0);
        return info;
    }

    double rate;
    bool playing = false;
    juce::int64 samples = 0;
};
} // namespace vxtest
