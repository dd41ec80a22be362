#pragma once

#include <juce_dsp/juce_dsp.h>

/** LFO phase ramp for one or two channels: channel 0 carries the ramp plus a smoothed phase
    offset, channel 1 leads channel 0 by a smoothed stereo offset. Owned by the send delay,
    the chorus, the flanger and the tremolo/auto-pan. Fields are public so that owners can
    set the ramp time before prepare and glide the stereo offset themselves.
    Audio thread only; process allocates nothing. */
class VxStereoPhasor
{
public:
    using Smoothed = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    VxStereoPhasor() = default;

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    void reset() noexcept;

    void setBpm (float newBpm) noexcept;
    void setSyncedState (float value) noexcept   { synced = value > 0.5f; }
    /** Target increment |hz| / rate, gliding over frequencyRampSeconds. */
    void setFrequency (float hz) noexcept;
    /** Clamped to [0, 0.9999], glides over 10 ms. */
    void setPhaseOffset (float offset) noexcept;
    /** Lead of channel 1 in cycles (not clamped), glides over 10 ms; recorded in stereoOffsetValue. */
    void setStereoOffset (float offset) noexcept;

    /** Fills channel 0 (and channel 1 of a two-channel block) from the block's start sample. */
    bool process (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;

    static constexpr float minSampleRate = 1000.0f;
    static constexpr float minBpm = 10.0f;
    static constexpr float maxPhaseOffset = 0.9999f;
    static constexpr float offsetRampSeconds = 0.01f;

    bool synced = false;
    bool initialized = false;
    Smoothed frequency { 0.1f };
    Smoothed stereoOffset { 0.0f };
    Smoothed phaseOffset { 0.0f };
    float sampleRate = 48000.0f;
    float inverseSampleRate = 1.0f / 48000.0f;
    float samplesPerBeat = 24000.0f;
    float bpm = 120.0f;
    float phase = 0.0f;
    float phaseOffsetValue = 0.0f;
    float stereoOffsetValue = 0.0f;
    float frequencyRampSeconds = 0.0003f;
    alignas (16) float phaseVector[4] {};
    alignas (16) float incrementVector[4] {};
};

/** The same ramp on channel 0 only, without offsets (repeat and reverse engines). */
class VxSmoothPhasor
{
public:
    using Smoothed = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    VxSmoothPhasor() = default;

    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    void reset() noexcept;
    void setBpm (float newBpm) noexcept;
    void setSyncedState (float value) noexcept   { synced = value > 0.5f; }
    void setFrequency (float hz) noexcept;

    bool process (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;

    bool synced = false;
    bool initialized = false;
    Smoothed frequency { 0.1f };
    float sampleRate = 48000.0f;
    float inverseSampleRate = 1.0f / 48000.0f;
    float samplesPerBeat = 24000.0f;
    float bpm = 120.0f;
    float phase = 0.0f;
    float frequencyRampSeconds = 0.0003f;
    alignas (16) float phaseVector[4] {};
    alignas (16) float incrementVector[4] {};
};

/** Maps a phase to a trapezoid window: rise to riseEnd, hold to fallStart, then fall. */
class VxTrapezoid
{
public:
    float processSample (float x) const noexcept;
    /** Channel 0 of output = processSample of channel 0 of input, for the input's length. */
    void processBlock (juce::dsp::AudioBlock<float>& input, juce::dsp::AudioBlock<float>& output) const noexcept;

    float riseEnd = 0.0f;
    float fallStart = 0.0f;
};
